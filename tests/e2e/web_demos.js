// web_demos.js: every shipped demo played in the page by headless Chromium, each to its recorded end.
//   node tests/e2e/web_demos.js URL DEMO...   (NODE_PATH holds playwright-core; CHROMIUM the browser;
//   WEB_DEMO_SERIAL=1 plays them one after the other)
// The page runs "-timedemo demos/NAME"; a run passes when the game ends with status 0 and its last
// line is the demo file's own "end ..." line. Prints each demo's speed line; exits 1 on any failure.
"use strict";

const fs = require("fs");
const path = require("path");
const { chromium } = require("playwright-core");
const { game_end } = require(path.join(__dirname, "..", "support", "page_game.js"));

const [url, ...demos] = process.argv.slice(2);
const chromium_path = process.env.CHROMIUM || "/usr/lib/chromium/chromium";
const limit_ms = Number(process.env.WEB_DEMO_LIMIT_MS || 240000);

async function play(browser, demo) {
  const page = await browser.newPage({ viewport: { width: 800, height: 600 } });
  const lines = [];
  page.on("console", (message) => lines.push(message.text()));
  page.on("pageerror", (error) => lines.push("page error: " + error.message));
  const name = path.basename(demo);
  const recorded = fs.readFileSync(demo, "utf8").split("\n").filter((l) => l.startsWith("end ")).map((l) => l.slice("end ".length));
  await page.goto(url + "?args=" + encodeURIComponent("-timedemo demos/" + name));
  const status = await game_end(page, limit_ms);
  await page.close();
  const final = lines.filter((l) => l.startsWith("final: ")).map((l) => l.slice("final: ".length));
  const speed = lines.filter((l) => / frames /.test(l) || /fps/.test(l));
  const ok = status === 0 && recorded.length === 1 && final.length === 1 && final[0] === recorded[0];
  console.log(`${ok ? "ok  " : "FAIL"} ${name}: ${speed.join(" ") || "(no speed line)"}`);
  if (!ok) {
    console.log(`  status ${status}\n  recorded ${recorded[0]}\n  played   ${final[0]}`);
    for (const line of lines.slice(-15)) console.log("  | " + line);
  }
  return ok;
}

(async () => {
  const browser = await chromium.launch({
    executablePath: chromium_path,
    args: ["--no-sandbox", "--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"],
  });
  // Played side by side: each page is its own renderer, and the runs do not depend on speed. With
  // WEB_DEMO_SERIAL=1 one after the other, for speed figures.
  let results = [];
  if (process.env.WEB_DEMO_SERIAL === "1")
    for (const demo of demos) results.push(await play(browser, demo));
  else
    results = await Promise.all(demos.map((demo) => play(browser, demo)));
  await browser.close();
  const failed = results.filter((ok) => !ok).length;
  console.log(failed === 0 ? `all ${demos.length} demos ended as recorded in the browser`
                           : `${failed} of ${demos.length} demos ended differently in the browser`);
  process.exit(failed === 0 ? 0 : 1);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});

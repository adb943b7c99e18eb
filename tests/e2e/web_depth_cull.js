// web_depth_cull.js: in headless Chromium, the browser's bench page draws each level's frame after 20 s
// and its crowd of 3 000 particles twice, culled by the walls' depth (which the web layer works out
// itself) and not: the two pictures must be the same pixel for pixel, and the cull must leave out
// particles somewhere (level 2's start looks down a tube with most of its particles behind walls).
//   node tests/e2e/web_depth_cull.js BENCH_URL   (NODE_PATH holds playwright-core; CHROMIUM the browser)
"use strict";

const { chromium } = require("playwright-core");

const [url] = process.argv.slice(2);

(async () => {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/lib/chromium/chromium",
    args: ["--no-sandbox", "--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"],
  });
  const page = await browser.newPage({ viewport: { width: 800, height: 600 } });
  const lines = [];
  page.on("console", (message) => {
    if (message.text().startsWith("bench same")) lines.push(message.text());
  });
  page.on("pageerror", (error) => lines.push("page error: " + error.message));
  await page.goto(url + "?same");
  await page.waitForFunction(() => window.benchDone === true, null, { timeout: 300000, polling: 250 });
  await browser.close();
  let ok = lines.length === 12;
  let culled = 0;
  for (const line of lines) {
    const found = / (\d+) of \d+ pixels differ, (\d+) and (\d+) particle triangles/.exec(line);
    const same = found !== null && Number(found[1]) === 0;
    if (found && Number(found[3]) < Number(found[2])) ++culled;
    if (!same) ok = false;
    console.log(`${same ? "ok  " : "FAIL"} ${line.slice("bench same ".length)}`);
  }
  if (culled === 0) {
    console.log("FAIL the walls' depth culled no particle on any level");
    ok = false;
  }
  if (lines.length !== 12) console.log(`FAIL ${lines.length} of 12 frames compared`);
  process.exit(ok ? 0 : 1);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});

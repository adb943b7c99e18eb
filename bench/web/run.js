// run.js: plays the browser's bench in headless Chromium (software WebGL, 800 x 600) and prints its lines;
// the held frame of level 3 is saved as a PNG (none is taken when the address asks for a comparison).
//   node bench/web/run.js URL [PICTURE.png]   (NODE_PATH holds playwright-core; CHROMIUM the browser)
"use strict";

const { chromium } = require("playwright-core");

const [url, picture] = process.argv.slice(2);

(async () => {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/lib/chromium/chromium",
    args: ["--no-sandbox", "--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"],
  });
  const page = await browser.newPage({ viewport: { width: 800, height: 600 } });
  let holding = false;
  page.on("console", (message) => {
    const text = message.text();
    if (!text.startsWith("bench")) return;
    console.log(text);
    if (text.startsWith("bench picture")) holding = true;
  });
  page.on("pageerror", (error) => console.log("page error: " + error.message));
  await page.goto(url);
  if (picture) {
    while (!holding) await page.waitForTimeout(200);
    await page.waitForTimeout(500);
    await page.screenshot({ path: picture });
    await page.evaluate(() => { Module.pictureTaken = true; });
  }
  await page.waitForFunction(() => window.benchDone === true, null, { timeout: 600000, polling: 500 });
  await browser.close();
})().catch((error) => {
  console.error(error);
  process.exit(1);
});

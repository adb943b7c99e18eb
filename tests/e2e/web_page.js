// web_page.js: the page as a player meets it in headless Chromium: the game on load with its texts in
// white, a clean console, the mouse, pause on Escape, on the Pause key and on losing the page, the
// window's size, full screen, F10's picture, kept settings, and what the page says to an address it
// refuses, to a browser without WebGL and at the game's end.
//   node tests/e2e/web_page.js URL   (NODE_PATH holds playwright-core; CHROMIUM the browser)
"use strict";

const path = require("path");
const { chromium } = require("playwright-core");
const { read_png, count } = require(path.join(__dirname, "..", "support", "png.js"));
const { change_module } = require(path.join(__dirname, "..", "support", "page_game.js"));

const url = process.argv[2];
const chromium_path = process.env.CHROMIUM || "/usr/lib/chromium/chromium";
let failures = 0;

function check(what, ok, detail) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}${ok || detail === undefined ? "" : ": " + detail}`);
  if (!ok) ++failures;
}

const red = ([r, g, b]) => r > 150 && g < 80 && b < 80;
const green = ([r, g, b]) => g > 150 && r < 80 && b < 80;
const white = ([r, g, b]) => r > 200 && g > 200 && b > 200;

async function frame(page) {
  return read_png(await page.screenshot());
}

// The gauges: the red bar of time and the green one of health, top left.
function gauges(image) {
  return count(image, 0, 0, 140, 22, red) > 100 && count(image, 0, 22, 140, 20, green) > 100;
}

// "game paused", white, centred at the top.
function paused_text(image) {
  return count(image, image.width / 2 - 120, 18, 240, 34, white) > 60;
}

// The level's title, white, twice the size, centred from 56 pixels down.
function title_pixels(image) {
  return count(image, 0, 56, image.width, 30, white);
}

// The opening help's two blocks of white lines, from 115 pixels above the bottom.
function help_pixels(image) {
  return count(image, 0, image.height - 116, image.width, 100, white);
}

// What the page says in its notice, and whether it reads as white on dark; null when it shows none.
async function notice(page) {
  return page.evaluate(() => {
    const box = document.getElementById("notice");
    if (!box || getComputedStyle(box).display === "none") return null;
    const style = getComputedStyle(box);
    return { text: box.innerText, color: style.color, background: style.backgroundColor,
             play: !!box.querySelector("button") };
  });
}


async function until(what, test, ms) {
  const end = Date.now() + ms;
  for (;;) {
    if (await test()) return true;
    if (Date.now() > end) return false;
    await new Promise((done) => setTimeout(done, 200));
  }
}

async function settings_bytes(page) {
  return page.evaluate(() => {
    try {
      return new TextDecoder().decode(FS.readFile("/home/web_user/.config/drennik/settings"));
    } catch (error) {
      return null;
    }
  });
}

(async () => {
  const browser = await chromium.launch({
    executablePath: chromium_path,
    args: ["--no-sandbox", "--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
           "--autoplay-policy=user-gesture-required"],
  });
  const context = await browser.newContext({ viewport: { width: 800, height: 600 }, acceptDownloads: true });
  const page = await context.newPage();
  const lines = [];
  const unclean = [];
  page.on("console", (message) => {
    lines.push(message.text());
    if (message.type() === "error") unclean.push("console error: " + message.text());
  });
  page.on("pageerror", (error) => lines.push("page error: " + error.message));
  page.on("response", (response) => {
    if (response.status() >= 400) unclean.push(`${response.status()} for ${response.url()}`);
  });
  await page.goto(url);

  check("the game starts on load: the gauges are drawn", await until("gauges", async () => gauges(await frame(page)), 20000));
  const opening = await frame(page);
  check("the opening help is drawn in white", help_pixels(opening) > 1500, `${help_pixels(opening)} white pixels`);
  check("the level's title is drawn in white", title_pixels(opening) > 400, `${title_pixels(opening)} white pixels`);
  const level_one_title = title_pixels(opening);
  check("a normal load leaves the console clean: no error line, nothing missing", unclean.length === 0, unclean.join(" | "));
  const keys = await page.evaluate(() => Module.controlsHelp || []);
  check("the help says what Escape does in a page", keys.includes("Escape or Pause to pause and free the mouse.") &&
        !keys.some((line) => /quit/i.test(line)), JSON.stringify(keys));
  const sandbox = await page.evaluate(() => Module.sandboxNote || "");
  check("the sandbox's note says what Escape does in a page", /Escape pauses\./.test(sandbox) && !/quit/i.test(sandbox),
        sandbox);
  check("the help names no key a page lacks", !keys.some((line) => /F11/.test(line)) &&
        keys.some((line) => /F10/.test(line)) && keys.some((line) => /'l'/.test(line)), JSON.stringify(keys));
  check("no game paused before anything happens", !paused_text(await frame(page)));

  await page.mouse.click(400, 300);
  check("the first click grabs the mouse",
        await until("lock", () => page.evaluate(() => document.pointerLockElement === Module.canvas), 3000));
  check("the first click lets the sound play",
        await until("sound", () => page.evaluate(() => typeof SDL !== "undefined" && !!SDL.audioContext &&
                                                       SDL.audioContext.state === "running"), 3000),
        await page.evaluate(() => typeof SDL !== "undefined" && SDL.audioContext && SDL.audioContext.state));

  await page.keyboard.press("Escape");
  check("Escape lets the mouse go",
        await until("unlock", () => page.evaluate(() => document.pointerLockElement === null), 3000));
  check("Escape pauses the game", await until("pause", async () => paused_text(await frame(page)), 3000));
  check("Escape does not end the game", (await page.evaluate(() => window.drennikStatus)) === undefined);

  await page.mouse.click(400, 300);
  check("a click resumes", await until("resume", async () => !paused_text(await frame(page)), 3000));

  await page.keyboard.press("Pause");
  check("the Pause key pauses the game", await until("pause", async () => paused_text(await frame(page)), 3000));
  await page.keyboard.press("Pause");
  check("the Pause key again goes on", await until("resume", async () => !paused_text(await frame(page)), 3000));

  // 'r' turns the mouse round and keeps the setting; it is there again after a reload.
  await page.waitForTimeout(1500);
  check("still playing a while after the click", !paused_text(await frame(page)));
  const before = await settings_bytes(page);
  await page.keyboard.down("r");
  await page.waitForTimeout(200);
  await page.keyboard.up("r");
  check("'r' writes the settings file",
        await until("written", async () => (await settings_bytes(page)) !== before, 8000));
  const kept = await settings_bytes(page);
  await page.waitForTimeout(2500);
  await page.reload();
  await until("gauges", async () => gauges(await frame(page)), 20000);
  check("the settings survive a reload", (await settings_bytes(page)) === kept && kept !== null, `${kept} / ${await settings_bytes(page)}`);

  await page.setViewportSize({ width: 1000, height: 700 });
  check("the canvas follows the window's size",
        await until("size", () => page.evaluate(() => Module.canvas.width === 1000 && Module.canvas.height === 700), 3000),
        JSON.stringify(await page.evaluate(() => [Module.canvas.width, Module.canvas.height])));
  check("the resized frame still shows the gauges", gauges(await frame(page)));

  const download = page.waitForEvent("download", { timeout: 5000 }).catch(() => null);
  await page.keyboard.press("F10");
  const picture = await download;
  check("F10 offers the frame as a PNG", picture !== null && /^drennik_screenshot_\d+\.png$/.test(picture.suggestedFilename()),
        picture && picture.suggestedFilename());
  if (picture) {
    const saved = path.join(require("os").tmpdir(), "drennik-web-" + process.pid + ".png");
    await picture.saveAs(saved);
    const image = read_png(require("fs").readFileSync(saved));
    require("fs").unlinkSync(saved);
    check("the PNG is the frame at the canvas's size, gauges and all",
          image.width === 1000 && image.height === 700 && gauges(image), `${image.width} x ${image.height}`);
  }
  check("the page ran on after F10", (await page.evaluate(() => window.drennikStatus)) === undefined);

  // Held for a frame, as a player holds a key: the game asks for full screen while it is down.
  await page.keyboard.down("f");
  await page.waitForTimeout(300);
  await page.keyboard.up("f");
  check("'f' asks the browser for full screen",
        await until("full screen", () => page.evaluate(() => document.fullscreenElement !== null), 3000));
  await page.evaluate(() => document.fullscreenElement && document.exitFullscreen());

  // Another tab in front: this one is hidden and has lost the focus (last: keys sent to a page brought
  // back to the front of a headless browser do not arrive).
  const other = await context.newPage();
  await other.goto("about:blank");
  await other.bringToFront();
  await page.evaluate(() => window.dispatchEvent(new Event("blur")));
  check("losing the page pauses the game", await until("pause", async () => paused_text(await frame(page)), 3000));
  await other.close();
  await page.bringToFront();
  await page.evaluate(() => window.dispatchEvent(new Event("focus")));
  check("paused until the player clicks, back on the page", paused_text(await frame(page)));
  await page.mouse.click(400, 300);
  check("the click on the page resumes", await until("resume", async () => !paused_text(await frame(page)), 3000));

  // A run recorded in the page keeps the desktop's key numbers (SDL 1.2's: the up arrow is 273, where
  // the browser's SDL says 1106), so that it plays on the desktop.
  const recorder = await context.newPage();
  recorder.on("pageerror", (error) => lines.push("page error: " + error.message));
  // Given by the test: the address may not write.
  await change_module(recorder, (value, args) => {
    value.arguments = args.concat(value.arguments);
  }, ["-record", "/keys.demo"]);
  await recorder.goto(url);
  await until("gauges", async () => gauges(await frame(recorder)), 20000);
  await recorder.mouse.click(400, 300);
  for (const key of ["ArrowUp", "ArrowLeft", "F1", "a", "Space", "Pause", "Pause"]) {
    await recorder.keyboard.down(key);
    await recorder.waitForTimeout(100);
    await recorder.keyboard.up(key);
  }
  // The recording reaches its part file a second at a time.
  await recorder.waitForTimeout(2500);
  const run = await recorder.evaluate(() => {
    try {
      return FS.readFile("/keys.demo.part", { encoding: "utf8" });
    } catch (error) {
      return "";
    }
  });
  const pressed = run.split("\n").filter((line) => line.startsWith("K ")).map((line) => Number(line.split(" ")[1]));
  check("a run recorded in the page keeps the desktop's key numbers",
        JSON.stringify(pressed) === JSON.stringify([273, 276, 282, 97, 32, 19, 19]), JSON.stringify(pressed));
  await recorder.close();

  // A level from the address, as a player shares a link to it; a bad one refused with its reason.
  const third = await context.newPage();
  await third.goto(url + "#level=3");
  check("#level=3 starts the game", await until("gauges", async () => gauges(await frame(third)), 20000));
  const third_title = title_pixels(await frame(third));
  check("#level=3 starts on another level than the first (another title)", third_title > 400 && third_title !== level_one_title,
        `${third_title} white pixels in the title against ${level_one_title}`);
  check("#level=3 shows no notice", (await notice(third)) === null);
  await third.close();

  // A level file of one's own, opened on the page: kept in the browser under a safe name, played from the
  // address that names it, there again on the next visit; one dropped on the page the same; a damaged
  // one refused in the page with the game's reason. A context of its own: no other page's storage.
  const own_context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  const own = await own_context.newPage();
  await own.goto(url);
  check("the page offers to open a level file",
        await until("picker", () => own.evaluate(() => getComputedStyle(document.getElementById("open")).display !== "none"), 20000));
  await own.setInputFiles("#levelfile", { name: "my level (1).lvl", mimeType: "text/plain",
                                           buffer: Buffer.from("depth 3\nsolid 0 0 0 8 1 8\nstart 40 40 5\n") });
  check("an opened level file is played from the address that names it, under a safe name",
        await until("address", async () => own.url().endsWith("#file=my_level__1_.lvl"), 10000), own.url());
  check("the opened level file plays", await until("gauges", async () => gauges(await frame(own)), 20000));
  const own_title = title_pixels(await frame(own));
  check("the opened level shows a title of its own", own_title > 400 && own_title !== level_one_title,
        `${own_title} white pixels against level 1's ${level_one_title}`);
  check("the opened level is kept in the browser's files",
        await own.evaluate(() => FS.analyzePath("/home/web_user/levels/my_level__1_.lvl").exists));
  await own.close();
  const again = await own_context.newPage();
  await again.goto(url + "#file=my_level__1_.lvl");
  check("the next visit plays the kept level", await until("gauges", async () => gauges(await frame(again)), 20000) &&
        (await notice(again)) === null);
  await again.evaluate(() => {
    const dropped = new DataTransfer();
    dropped.items.add(new File(["depth 3\nsolid 0 0 0 9 1 1\n"], "bad.lvl"));
    window.dispatchEvent(new DragEvent("drop", { dataTransfer: dropped, bubbles: true, cancelable: true }));
  });
  // The page reloads at the file's address on the way: a look while it does finds nothing yet.
  const settled = async () => (await notice(again).catch(() => null)) !== null;
  await until("notice", settled, 20000);
  const damaged = await notice(again);
  check("a dropped level file that is damaged is refused in the page with its reason",
        damaged !== null && damaged.text.includes("Level /home/web_user/levels/bad.lvl: damaged: line 2: box outside the grid of 8 cells or empty"),
        damaged && damaged.text);
  await again.close();
  await own_context.close();

  // Addresses the page refuses, each saying why in the page, readable, with a way to play.
  const refusals = [
    ["?args=" + encodeURIComponent("-width 99999"), ["Size out of range for -width 99999", "Usage:"]],
    ["?args=" + encodeURIComponent("-help"), ["Usage:", "-playdemo file"]],
    ["?args=" + encodeURIComponent("-playdemo demos/none.demo"), ["none.demo"]],
    ["?args=" + encodeURIComponent("-nonsense"), ["Unrecognized argument -nonsense", "Usage:"]],
    ["?args=" + encodeURIComponent("-record /kept.demo"), ["The page does not take -record from its address"]],
    ["?args=" + encodeURIComponent("-sensitivity 50"), ["The page does not take -sensitivity from its address"]],
    ["#level=9", ["No such level: 9. The levels are 1 to 6, as in #level=3."]],
    ["#level=first", ["No such level: \"first\". A level is a number from 1 to 6, as in #level=3."]],
  ];
  for (const [address, wanted] of refusals) {
    const refused = await context.newPage();
    const errors = [];
    refused.on("pageerror", (error) => errors.push(error.message));
    await refused.goto(url + address);
    await until("notice", async () => (await notice(refused)) !== null, 20000);
    const said = await notice(refused);
    check(`${decodeURIComponent(address)}: the page says why`, said !== null && wanted.every((w) => said.text.includes(w)),
          said && said.text);
    check(`${decodeURIComponent(address)}: readable, white on dark, with a way to play`,
          said !== null && said.color === "rgb(255, 255, 255)" && /rgba?\(0, 0, 0/.test(said.background) && said.play,
          said && `${said.color} on ${said.background}`);
    check(`${decodeURIComponent(address)}: no script error`, errors.length === 0, errors.join(" | "));
    if (address.includes("record")) {
      const written = await refused.evaluate(() => typeof FS !== "undefined");
      check("-record from the address: the game never starts, so nothing is written", !written);
    }
    await refused.close();
  }

  // The window's size wins over the address's.
  const sized = await context.newPage();
  await sized.setViewportSize({ width: 900, height: 640 });
  await sized.goto(url + "?args=" + encodeURIComponent("-width 0 -height 0"));
  check("with -width 0 -height 0 the canvas follows the window",
        await until("size", () => sized.evaluate(() => Module.canvas && Module.canvas.width === 900 &&
                                                       Module.canvas.height === 640), 20000),
        JSON.stringify(await sized.evaluate(() => Module.canvas && [Module.canvas.width, Module.canvas.height])));
  await sized.close();

  // The last level's run played to its end is the game's end: the page offers another game.
  const last = await context.newPage();
  await last.goto(url + "?args=" + encodeURIComponent("-timedemo demos/level_so.demo"));
  await until("end", () => last.evaluate(() => window.drennikStatus !== undefined), 120000);
  const closing = await notice(last);
  check("at the game's end the page says so and offers playing again",
        closing !== null && closing.text.includes("drennik has ended") && closing.play, closing && closing.text);
  if (closing && closing.play) {
    await last.click("#notice button");
    check("'Play again' starts a new game", await until("gauges", async () => gauges(await frame(last)), 20000));
  }
  await last.close();

  const errors = lines.filter((line) => line.startsWith("page error") || line.startsWith("GL_ERROR"));
  check("no page or GL errors", errors.length === 0, errors.join(" | "));
  await browser.close();

  // A browser that gives the page no WebGL: one plain sentence in the page, no script error.
  const blind = await chromium.launch({ executablePath: chromium_path, args: ["--no-sandbox", "--disable-3d-apis"] });
  const without = await blind.newPage();
  const blind_errors = [];
  without.on("pageerror", (error) => blind_errors.push(error.message));
  without.on("console", (message) => {
    if (message.type() === "error") blind_errors.push(message.text());
  });
  await without.goto(url);
  await until("notice", async () => (await notice(without)) !== null, 10000);
  const blind_notice = await notice(without);
  check("without WebGL the page says it cannot draw the game and what to try",
        blind_notice !== null && blind_notice.text.includes("This browser cannot draw drennik") &&
        blind_notice.text.includes("hardware acceleration"), blind_notice && blind_notice.text);
  check("without WebGL no script error", blind_errors.length === 0, blind_errors.join(" | "));
  await blind.close();
  if (failures > 0) for (const line of lines.slice(-20)) console.log("  | " + line);
  console.log(failures === 0 ? "the page behaves" : `${failures} checks of the page failed`);
  process.exit(failures === 0 ? 0 : 1);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});

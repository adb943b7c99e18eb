// web_same_picture.js: the page draws what the desktop draws. Runs made from the shipped demos are
// played with -timedemo in headless Chromium and by the desktop game (under the X server of $DISPLAY,
// the frames kept by tests/support/frame_grab.c), and chosen frames are compared pixel by pixel:
//   - on every level, 1, 3, 10 and 20 s of the probe turning at the level's start (the help, the title
//     and the sparks as they brighten and fade);
//   - each demo flown to its end and on for 3 s (the level cleared, the game finished);
//   - the first level's time run out (the game over).
// A frame passes when few of its pixels differ (the rasterisers differ at edges), its sparks are as
// bright as the desktop's and its texts as white. Prints a line per frame; exits 1 on any failure.
//   node tests/e2e/web_same_picture.js URL GAME GRAB_SHIM DATA_DIR OUT_DIR DEMO...
//   (NODE_PATH holds playwright-core; CHROMIUM the browser; OUT_DIR keeps the frames that failed)
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawn, spawnSync } = require("child_process");
const { chromium } = require("playwright-core");
const { change_module, game_end } = require(path.join(__dirname, "..", "support", "page_game.js"));

const [url, ...given] = process.argv.slice(2);
const [game, shim, data_dir, out_dir] = given.slice(0, 4).map((p) => path.resolve(p));
// The game puts a level's file name right after the data folder's.
const data_folder = data_dir + "/";
const demos = given.slice(4);
const limit_ms = Number(process.env.WEB_DEMO_LIMIT_MS || 300000);
// A pixel differs where a channel is off by more than this (of 255).
const pixel_tolerance = 24;
// At most this share of a frame's pixels may differ: edges of sparks and letters, a pixel either way.
const most_differing = 0.02;
// The lit pixels' brightness, page against desktop, within this fraction.
const brightness_tolerance = 0.1;
// White pixels (the texts) as many in the page as on the desktop, within this fraction or count: the
// help's line for Escape is longer in the page.
const white_tolerance = 0.1;
const white_slack = 60;

const tick_ms = 16;
const frames_a_second = 1000 / tick_ms;

// The demo's text as lines: its header (words longer than a letter), the events of its first pass
// (the click that grabs the mouse), and the rest.
function parts(text) {
  const lines = text.split("\n").filter((line) => line.length > 0);
  const header = [];
  let i = 0;
  for (; i < lines.length && lines[i].split(" ")[0].length > 1; ++i) header.push(lines[i]);
  const first_events = [];
  for (; i < lines.length && !lines[i].startsWith("f "); ++i) first_events.push(lines[i]);
  return { header, first_events, lines, level: Number((header.find((l) => l.startsWith("level ")) || "level 0").slice(6)) };
}

function frame_line(tick, clock) {
  return `f ${tick} ${clock} 0`;
}

// Six presses of a key the game has no use for bring the help up, whether it was up or not (whether
// the opening help is still up at a playback's first frame depends on how long start-up took).
const help_up = Array.from({ length: 6 }, () => ["K 122 0 122", "k 122 0 122"]).flat();

// The probe at the level's start, turning slowly for 21 s, the help called up once the click has
// grabbed the mouse; a cut run (no end line) plays to its cut.
function still_run(demo) {
  const out = [...demo.header, ...demo.first_events];
  const frames = 21 * frames_a_second;
  for (let k = 1; k <= frames; ++k) {
    if (k === 2) out.push(...help_up);
    out.push("m 0 400 300 2 0");
    out.push(frame_line(tick_ms, k * tick_ms));
  }
  return out.join("\n") + "\n";
}

// The demo as recorded up to its last frame, then 3 s more of frames with nothing held; the help is
// called up in its first pass (on an end screen a key would move on) and lasts beyond its end.
function ended_run(demo) {
  const out = [];
  let clock = 0;
  let frames = 0;
  for (const line of demo.lines) {
    if (line.startsWith("end ") || line === "q") continue;
    if (line.startsWith("f ")) {
      if (frames === 0) out.push(...help_up);
      clock = Number(line.split(" ")[2]);
      ++frames;
    }
    out.push(line);
  }
  for (let k = 1; k <= 3 * frames_a_second; ++k) out.push(frame_line(tick_ms, clock + k * tick_ms));
  return { text: out.join("\n") + "\n", frames };
}

// A second of play, then one tick longer than any level's time: the game is over.
function over_run(demo) {
  const out = [...demo.header, ...demo.first_events];
  let clock = 0;
  for (let k = 1; k <= 3 * frames_a_second; ++k) {
    const tick = k === frames_a_second ? 1000000 : tick_ms;
    clock += tick;
    out.push(frame_line(tick, clock));
  }
  return out.join("\n") + "\n";
}

function runs() {
  const made = [];
  const parsed = demos.map((file) => ({ file, ...parts(fs.readFileSync(file, "utf8")) }));
  for (const demo of parsed) {
    const s = frames_a_second;
    made.push({
      name: `level${demo.level}_still`,
      text: still_run(demo),
      frames: { "1 s": Math.round(s), "3 s": Math.round(3 * s), "10 s": Math.round(10 * s), "20 s": Math.round(20 * s) },
    });
    const ended = ended_run(demo);
    made.push({
      name: `level${demo.level}_ended`,
      text: ended.text,
      frames: { "the end +1 s": ended.frames + Math.round(s), "the end +3 s": ended.frames + Math.round(3 * s) - 1 },
    });
  }
  const first = parsed.find((demo) => demo.level === 1) || parsed[0];
  if (first) made.push({ name: "level1_over", text: over_run(first), frames: { "game over +1 s": Math.round(2 * frames_a_second) } });
  return made;
}

// Frames of one run in the page: each chosen frame read from the canvas right after its pass.
async function in_page(browser, run, file) {
  const page = await browser.newPage({ viewport: { width: 800, height: 600 } });
  const lines = [];
  page.on("console", (message) => lines.push(message.text()));
  page.on("pageerror", (error) => lines.push("page error: " + error.message));
  await change_module(page, (value, { text, wanted }) => {
    const before = value.preRun || [];
    value.preRun = [() => FS.writeFile("/run.demo", text)].concat(before);
    const after = value.postMainLoop;
    let frames = 0;
    window.grabbed = {};
    value.postMainLoop = () => {
      if (after) after();
      ++frames;
      if (!wanted.includes(frames)) return;
      const canvas = value.canvas;
      const gl = canvas.getContext("webgl") || canvas.getContext("experimental-webgl");
      const pixels = new Uint8Array(canvas.width * canvas.height * 4);
      gl.readPixels(0, 0, canvas.width, canvas.height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      let binary = "";
      for (let i = 0; i < pixels.length; i += 0x8000) binary += String.fromCharCode.apply(null, pixels.subarray(i, i + 0x8000));
      window.grabbed[frames] = { width: canvas.width, height: canvas.height, data: btoa(binary) };
    };
  }, { text: run.text, wanted: Object.values(run.frames) });
  await page.goto(url + "?args=" + encodeURIComponent("-timedemo /run.demo"));
  const status = await game_end(page, limit_ms);
  const frames = {};
  for (const number of Object.values(run.frames)) {
    const kept = await page.evaluate((n) => window.grabbed && window.grabbed[n], number);
    if (kept) frames[number] = { width: kept.width, height: kept.height, data: Buffer.from(kept.data, "base64") };
  }
  await page.close();
  return { status, frames, final: lines.filter((l) => l.startsWith("final: ")), lines };
}

// Frames of one run by the desktop game; its first swap is the loading line, before the loop's.
function on_desktop(run, file, dir) {
  const wanted = Object.values(run.frames).map((n) => n + 1);
  return new Promise((done) => {
    const child = spawn(game, ["-noaudio", "-width", "800", "-height", "600", "-dir", data_folder, "-timedemo", file], {
      cwd: dir,
      env: { ...process.env, LD_PRELOAD: shim, DRENNIK_GRAB_FRAMES: wanted.join(" "), DRENNIK_GRAB_DIR: dir,
             SDL_AUDIODRIVER: "dummy", XDG_CONFIG_HOME: path.join(dir, "config"), XDG_DATA_HOME: path.join(dir, "data") },
      stdio: ["ignore", "pipe", "pipe"],
    });
    let out = "";
    child.stdout.on("data", (chunk) => (out += chunk));
    child.stderr.on("data", (chunk) => (out += chunk));
    child.on("close", (status) => {
      const frames = {};
      for (const number of Object.values(run.frames)) {
        const file = path.join(dir, `frame-${number + 1}.rgba`);
        if (!fs.existsSync(file)) continue;
        const bytes = fs.readFileSync(file);
        const newline = bytes.indexOf(10);
        const [width, height] = bytes.toString("latin1", 0, newline).split(" ").map(Number);
        frames[number] = { width, height, data: bytes.subarray(newline + 1) };
      }
      const lines = out.split("\n");
      done({ status, frames, final: lines.filter((l) => l.startsWith("final: ")), lines });
    });
  });
}

// How far apart two frames are: the share of pixels differing, the largest difference, the mean
// brightest channel of the pixels lit in either, and the white pixels of each.
function compare(page, desktop) {
  let differing = 0, largest = 0, lit = 0, page_sum = 0, desktop_sum = 0, page_white = 0, desktop_white = 0;
  const pixels = page.width * page.height;
  for (let i = 0; i < pixels * 4; i += 4) {
    const a = page.data, b = desktop.data;
    const difference = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
    if (difference > pixel_tolerance) ++differing;
    largest = Math.max(largest, difference);
    const pa = Math.max(a[i], a[i + 1], a[i + 2]), pb = Math.max(b[i], b[i + 1], b[i + 2]);
    if (Math.min(a[i], a[i + 1], a[i + 2]) > 200) ++page_white;
    if (Math.min(b[i], b[i + 1], b[i + 2]) > 200) ++desktop_white;
    if (pa >= 32 || pb >= 32) {
      ++lit;
      page_sum += pa;
      desktop_sum += pb;
    }
  }
  return { share: differing / pixels, largest, lit, page_mean: lit ? page_sum / lit : 0,
           desktop_mean: lit ? desktop_sum / lit : 0, page_white, desktop_white };
}

// A failed frame kept as a picture: the page's on the left, the desktop's on the right.
function keep(page, desktop, name) {
  fs.mkdirSync(out_dir, { recursive: true });
  const raw = [page, desktop].map((frame, i) => {
    const file = path.join(out_dir, `${name}-${i}.rgba`);
    fs.writeFileSync(file, frame.data);
    return file;
  });
  spawnSync("convert", ["-size", `${page.width}x${page.height}`, "-depth", "8", ...raw.map((f) => "rgba:" + f),
                        "-flip", "-alpha", "off", "+append", path.join(out_dir, name + ".png")]);
  raw.forEach((file) => fs.unlinkSync(file));
}

(async () => {
  const made = runs();
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "drennik_same_picture_"));
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/lib/chromium/chromium",
    args: ["--no-sandbox", "--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"],
  });
  let failures = 0;
  const fail = (what) => {
    console.log("FAIL " + what);
    ++failures;
  };
  // A few at a time: each page and each game is its own process, and none depends on speed.
  const results = [];
  for (let i = 0; i < made.length; i += 4) {
    const batch = made.slice(i, i + 4);
    results.push(...(await Promise.all(batch.map(async (run) => {
      const dir = path.join(scratch, run.name);
      fs.mkdirSync(dir);
      const file = path.join(dir, "run.demo");
      fs.writeFileSync(file, run.text);
      const [page, desktop] = await Promise.all([in_page(browser, run, file), on_desktop(run, file, dir)]);
      return { run, page, desktop };
    }))));
  }
  await browser.close();
  for (const { run, page, desktop } of results) {
    if (page.status !== desktop.status)
      fail(`${run.name}: the page ended with status ${page.status}, the desktop with ${desktop.status}\n  | ` +
           page.lines.slice(-8).join("\n  | "));
    if (JSON.stringify(page.final) !== JSON.stringify(desktop.final))
      fail(`${run.name}: the page ended at ${page.final}, the desktop at ${desktop.final}`);
    for (const [when, number] of Object.entries(run.frames)) {
      const a = page.frames[number], b = desktop.frames[number];
      const what = `${run.name} at ${when} (frame ${number})`;
      if (!a || !b) {
        fail(`${what}: no frame from the ${a ? "desktop" : "page"}`);
        continue;
      }
      if (a.width !== b.width || a.height !== b.height) {
        fail(`${what}: the page's frame is ${a.width} x ${a.height}, the desktop's ${b.width} x ${b.height}`);
        continue;
      }
      const c = compare(a, b);
      const line = `${what}: ${(100 * c.share).toFixed(2)} % of pixels differ, by at most ${c.largest}; ` +
                   `lit ${c.lit}, brightness ${c.page_mean.toFixed(1)} in the page, ${c.desktop_mean.toFixed(1)} on the desktop; ` +
                   `white ${c.page_white} and ${c.desktop_white}`;
      const bright = Math.abs(c.page_mean - c.desktop_mean) <= brightness_tolerance * c.desktop_mean;
      const white = Math.abs(c.page_white - c.desktop_white) <= Math.max(white_slack, white_tolerance * c.desktop_white);
      const ok = c.share <= most_differing && bright && white && c.lit > 0;
      if (ok) {
        console.log("ok   " + line);
      } else {
        fail(line + (c.lit === 0 ? " (nothing lit)" : ""));
        keep(a, b, `${run.name}_${number}`);
      }
    }
  }
  fs.rmSync(scratch, { recursive: true, force: true });
  console.log(failures === 0 ? `the page's frames are the desktop's (${results.length} runs)`
                             : `${failures} checks of the page's frames failed (each beside the desktop's in ${out_dir})`);
  process.exit(failures === 0 ? 0 : 1);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});

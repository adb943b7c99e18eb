// drennik-page.js: what the page does around the game: its command line and level from the address, the
// window's size, the player's files kept in the browser, level files of one's own opened or dropped on
// the page, sound and the mouse on the first click, F10's picture, and what the page says when the game
// cannot start or has ended.
"use strict";

(function () {
  const canvas = document.getElementById("canvas");
  const status = document.getElementById("status");
  const notice = document.getElementById("notice");
  // Where the game keeps settings and best times ($HOME), kept in IndexedDB across reloads.
  const home = "/home/web_user";
  // Level files opened on the page, kept there for the next visit; #file=NAME plays one.
  const levels = home + "/levels";
  // A larger file holds no level (the game says so too): it is never stored.
  const largest_level = 4 << 20;
  // Options that write files: a link someone else made must not write into the player's storage.
  const writing_options = { "-record": "it writes a recorded run", "-sensitivity": "it writes the settings" };
  let saving = false;
  // What the game wrote on its error stream: the page shows it if the game ends.
  const said = [];

  // The page's own sentences and the game's last lines, readable over the canvas, with a way on.
  function tell(lines, offer_play) {
    notice.textContent = "";
    for (const line of lines) {
      const p = document.createElement("p");
      p.textContent = line;
      notice.appendChild(p);
    }
    if (offer_play) {
      const play = document.createElement("button");
      play.textContent = "Play again";
      play.addEventListener("click", () => {
        window.location.href = window.location.pathname;
      });
      notice.appendChild(play);
    }
    notice.style.display = "block";
    status.style.display = "none";
  }

  // The name a level file is kept under: letters, digits, '.', '-' and '_' only, never a folder's, so
  // no name from a file or an address reaches outside the kept levels.
  function kept_name(name) {
    const kept = String(name).replace(/[^A-Za-z0-9._-]/g, "_").replace(/^\.+/, "_").slice(0, 100);
    return kept.length > 0 ? kept : "level";
  }

  // ?args=-timedemo%20demos/level_easy1.demo: a command line, without the options that write;
  // #level=3: the level to start on; #file=mine.lvl: a level file kept on the page, played as
  // `drennik FILE` plays it. The window's size always comes last, so the canvas follows it.
  function from_address() {
    const query = new URLSearchParams(window.location.search);
    const args = query.has("args") ? query.get("args").split(" ").filter((a) => a.length > 0) : [];
    const refused = args.filter((a) => a in writing_options)
                        .map((a) => `The page does not take ${a} from its address: ${writing_options[a]}, and a ` +
                                    "link should not write into your saved files.");
    const hash = new URLSearchParams(window.location.hash.slice(1));
    const file = hash.has("file") ? [levels + "/" + kept_name(hash.get("file"))] : [];
    return {
      args: args.concat(file, ["-width", String(window.innerWidth), "-height", String(window.innerHeight)]),
      level: hash.has("level") ? hash.get("level") : null,
      refused,
    };
  }

  function webgl_works() {
    try {
      const probe = document.createElement("canvas");
      return !!(probe.getContext("webgl") || probe.getContext("experimental-webgl"));
    } catch (error) {
      return false;
    }
  }

  // A level file picked or dropped: kept under its name, then played from the address that names it,
  // now and on a later visit.
  function open_level(file) {
    if (!file || typeof FS === "undefined") return;
    if (file.size > largest_level) {
      tell([`${file.name}: too large for a level (${file.size} bytes, at most ${largest_level}).`], true);
      return;
    }
    const name = kept_name(file.name);
    file.arrayBuffer().then((buffer) => {
      try {
        FS.mkdirTree(levels);
        FS.writeFile(levels + "/" + name, new Uint8Array(buffer));
      } catch (error) {
        tell([`${file.name} could not be kept: ${error}`], true);
        return;
      }
      saving = true;
      FS.syncfs(false, () => {
        window.location.hash = "file=" + encodeURIComponent(name);
        window.location.reload();
      });
    });
  }

  function offer_levels() {
    const open = document.getElementById("open");
    const picker = document.getElementById("levelfile");
    open.addEventListener("click", () => picker.click());
    picker.addEventListener("change", () => open_level(picker.files[0]));
    window.addEventListener("dragover", (event) => event.preventDefault());
    window.addEventListener("drop", (event) => {
      event.preventDefault();
      if (event.dataTransfer && event.dataTransfer.files.length > 0) open_level(event.dataTransfer.files[0]);
    });
    open.style.display = "block";
  }

  function keep() {
    if (saving || typeof FS === "undefined") return;
    saving = true;
    FS.syncfs(false, () => { saving = false; });
  }

  function picture() {
    canvas.toBlob((blob) => {
      const link = document.createElement("a");
      link.href = URL.createObjectURL(blob);
      link.download = "drennik_screenshot_" + Math.floor(Date.now() / 1000) + ".png";
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    }, "image/png");
  }

  // The GL emulation's notices about itself at start-up: not the game's, and no error of the page.
  const emulation_notice = /^(WARNING: using emscripten GL|WARNING: using emscripten GL immediate mode)/;

  const address = from_address();
  if (!webgl_works()) {
    tell(["This browser cannot draw drennik: it gives the page no WebGL.",
          "Turn on hardware acceleration in the browser's settings, or try another browser."], false);
    return;
  }
  if (address.refused.length > 0) {
    tell(address.refused, true);
    return;
  }

  let picture_due = false;
  window.addEventListener("keydown", (event) => {
    // F10 is the page's own (a PNG of the next frame); F11, the frame recorder, has no place here.
    if (event.key === "F10" || event.key === "F11") {
      if (event.key === "F10") picture_due = true;
      event.preventDefault();
      event.stopImmediatePropagation();
    }
  }, true);
  ["keyup", "keypress"].forEach((type) => window.addEventListener(type, (event) => {
    if (event.key === "F10" || event.key === "F11") {
      event.preventDefault();
      event.stopImmediatePropagation();
    }
  }, true));

  // Browsers hold sound back until the player does something on the page.
  canvas.addEventListener("mousedown", () => {
    canvas.focus();
    if (typeof SDL !== "undefined" && SDL.audioContext && SDL.audioContext.state === "suspended")
      SDL.audioContext.resume();
  });

  let ended = false;
  window.Module = {
    canvas: canvas,
    arguments: address.args,
    // Read by the game's entry: the level the address asks for, checked there.
    startLevel: address.level,
    // The game asks for the pointer on a click; the browser gives it only then.
    elementPointerLock: true,
    print: (text) => console.log(text),
    printErr: (text) => {
      if (emulation_notice.test(text)) return console.debug(text);
      said.push(text);
      console.warn(text);
    },
    // The loader's progress; once the game has ended its lines stay.
    setStatus: (text) => {
      if (ended) return;
      status.textContent = text;
      status.style.display = text ? "block" : "none";
    },
    preRun: [() => {
      FS.mount(IDBFS, {}, home);
      addRunDependency("player-files");
      FS.syncfs(true, (error) => {
        if (error) console.warn("the player's files could not be read: " + error);
        removeRunDependency("player-files");
      });
    }],
    postRun: [() => {
      // Full screen keeps the pointer as it is: locking it on the way in, outside a click, is refused.
      const full_screen = Module.requestFullscreen;
      Module.requestFullscreen = (lock_pointer, resize_canvas) => full_screen(false, resize_canvas);
      setInterval(keep, 2000);
      document.addEventListener("visibilitychange", keep);
      window.addEventListener("pagehide", keep);
      offer_levels();
    }],
    postMainLoop: () => {
      if (!picture_due) return;
      picture_due = false;
      picture();
    },
    // The run's status once the game ends (a demo's check among them): the page says how it ended,
    // with the game's own lines when it refused to start, and offers another game.
    onGameEnd: (code) => {
      keep();
      ended = true;
      window.drennikStatus = code;
      if (document.pointerLockElement) document.exitPointerLock();
      const closing = code === 0 ? "drennik has ended. Thank you for playing."
                                 : `drennik stopped (status ${code}).`;
      tell(said.slice(-12).concat([closing]), true);
    },
  };

  const game = document.createElement("script");
  game.src = "drennik.js";
  game.async = true;
  document.body.appendChild(game);
})();

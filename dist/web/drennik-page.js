// drennik-page.js: what the page does around the game: its command line from the address, the window's
// size, the player's files kept in the browser, sound and the mouse on the first click, F10's picture.
"use strict";

(function () {
  const canvas = document.getElementById("canvas");
  const status = document.getElementById("status");
  // ?args=-timedemo%20demos/level_easy1.demo runs the game with that command line.
  const query = new URLSearchParams(window.location.search);
  const args = query.has("args") ? query.get("args").split(" ").filter((a) => a.length > 0)
                                 : ["-width", String(window.innerWidth), "-height", String(window.innerHeight)];
  // Where the game keeps settings and best times ($HOME), kept in IndexedDB across reloads.
  const home = "/home/web_user";
  let saving = false;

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

  window.Module = {
    canvas: canvas,
    arguments: args,
    // The game asks for the pointer on a click; the browser gives it only then.
    elementPointerLock: true,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    setStatus: (text) => { status.textContent = text; status.style.display = text ? "block" : "none"; },
    preRun: [() => {
      FS.mount(IDBFS, {}, home);
      addRunDependency("player-files");
      FS.syncfs(true, (error) => {
        if (error) console.error("the player's files could not be read: " + error);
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
    }],
    postMainLoop: () => {
      if (!picture_due) return;
      picture_due = false;
      picture();
    },
    // The run's status once the game ends (a demo's check among them); the page shows it.
    onGameEnd: (code) => {
      keep();
      window.drennikStatus = code;
      status.textContent = "drennik ended (status " + code + "). Reload the page to play again.";
      status.style.display = "block";
    },
  };
})();

// page_game.js: what the page tests do with the game in a page: change its Module before the game's
// script reads it, and wait for the game to end.
"use strict";

// Runs change(Module, arg) in the page as soon as the page's script has made its Module, before the
// game's script starts (the test gives arguments or hooks there, not the address). change must not
// use anything from the test's own scope: it runs in the page.
async function change_module(page, change, arg) {
  const trap = (apply, given) => {
    let module;
    Object.defineProperty(window, "Module", {
      configurable: true,
      get: () => module,
      set: (value) => {
        // The game's script sets it again to the same object.
        if (value === module) return;
        module = value;
        apply(value, given);
      },
    });
  };
  await page.addInitScript(`(${trap.toString()})(${change.toString()}, ${JSON.stringify(arg)});`);
}

// The status the game ended with (handed to the page's onGameEnd), or a line saying it did not end.
async function game_end(page, limit_ms) {
  try {
    await page.waitForFunction(() => window.drennikStatus !== undefined, null, { timeout: limit_ms, polling: 250 });
    return await page.evaluate(() => window.drennikStatus);
  } catch (error) {
    return "no end within " + limit_ms / 1000 + " s";
  }
}

module.exports = { change_module, game_end };

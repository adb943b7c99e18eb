// page_end.js: waits for the game in a page to end, for the page tests that play a run to its end.
"use strict";

// The status the game ended with (handed to the page's onGameEnd), or a line saying it did not end.
async function game_end(page, limit_ms) {
  try {
    await page.waitForFunction(() => window.drennikStatus !== undefined, null, { timeout: limit_ms, polling: 250 });
    return await page.evaluate(() => window.drennikStatus);
  } catch (error) {
    return "no end within " + limit_ms / 1000 + " s";
  }
}

module.exports = { game_end };

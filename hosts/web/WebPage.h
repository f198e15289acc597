#pragma once
// What the page's script (page_library.js) does for the wasm side.

extern "C" {
// The store's file changed: copy its folder to IndexedDB (one copy at a time; a commit during a copy
// starts another after it).
void rf_page_store_committed();
// The game could not start: the page shows the text in place of the canvas.
void rf_page_fatal(const char* message);
// The game stopped while running, because it cannot go on: the page shows the text in place of the canvas.
void rf_page_game_stopped(const char* message);
}

// The page functions the wasm side calls (hosts/web/WebPage.h). The work is done by the page's script
// (page/loader.js), which owns the store's folder and the page's messages.
mergeInto(LibraryManager.library, {
  rf_page_store_committed__proxy: 'async',
  rf_page_store_committed: function() {
    if (Module['rfStoreCommitted']) Module['rfStoreCommitted']();
  },
  rf_page_fatal__proxy: 'async',
  rf_page_fatal: function(message) {
    if (Module['rfFatal']) Module['rfFatal'](UTF8ToString(message));
  },
  rf_page_game_stopped__proxy: 'async',
  rf_page_game_stopped: function(message) {
    if (Module['rfGameStopped']) Module['rfGameStopped'](UTF8ToString(message));
  },
});

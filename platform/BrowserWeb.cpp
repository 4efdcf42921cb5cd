// The page's side of the browser: the renderer choice, storage in IndexedDB and downloads, and
// notices on the page; the script they call is the page's own (dist/web/page.js).
#include "platform/Browser.h"

#include <SDL.h>
#include <emscripten.h>

void PrepareBrowserDisplay() { SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT); }

void PersistBrowserStorage(const std::string& path) {
  EM_ASM({ if (Module.vantorStorageChanged) Module.vantorStorageChanged(UTF8ToString($0)); }, path.c_str());
}

void MarkPage(const std::string& name) {
  EM_ASM({ document.body.setAttribute("data-" + UTF8ToString($0), ""); }, name.c_str());
}

void ShowPageNotice(const std::string& text) {
  EM_ASM({ if (Module.vantorNotice) Module.vantorNotice(UTF8ToString($0)); }, text.c_str());
}

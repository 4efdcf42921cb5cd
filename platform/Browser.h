// What the page asks of the browser beyond SDL; only the page's main calls these
// (platform/BrowserWeb.cpp: the web build has them, the desktop's has no caller).
#pragma once
#include <string>

// Before the application starts: the picture is presented through SDL's software renderer, into
// the page's 2D canvas, so the canvas holds exactly the game's pixels.
void PrepareBrowserDisplay();
// The storage hook's answer: the player's folder lives in the browser's IndexedDB, copied there
// after each change (a change that comes while one is being copied is copied after it); a
// screenshot is also offered as a download.
void PersistBrowserStorage(const std::string& path);
// Marks the page for its script and whoever drives it: sets data-NAME on the page's body.
void MarkPage(const std::string& name);
// Shows a line on the page under the picture (a replay that could not be played).
void ShowPageNotice(const std::string& text);

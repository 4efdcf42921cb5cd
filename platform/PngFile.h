// Writing a picture as a PNG file (F12's screenshots).
#pragma once
#include <string>

class TDirectDrawSurface;

// Called by the screenshot taker when F12 is delivered. Writes the surface's 640 x 480 picture as
// 24-bit PNG to a temporary file beside `path` and renames it into place, so no half-written file
// stays behind. Returns an empty text on success, otherwise why it failed (the temporary file is
// gone then).
std::string SavePicturePng(const TDirectDrawSurface& surface, const std::string& path);

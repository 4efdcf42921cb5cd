// Text broken into rows that fit a width in pixels, for the panels and columns that draw lines
// longer than their room.
#pragma once
#include <string>
#include <vector>

class TDXDraw;

// The pieces of `text` that fit `width` pixels in the canvas's current font: broken at a space
// where one fits, anywhere else (a pasted address has none), never inside a UTF-8 character.
std::vector<std::string> FittedLines(TDXDraw& draw, std::string text, int width);

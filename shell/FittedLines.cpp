// Text broken into rows that fit a width, measured in the canvas's font.
#include "shell/FittedLines.h"

#include "platform/DXDraw.h"

std::vector<std::string> FittedLines(TDXDraw& draw, std::string text, int width) {
  std::vector<std::string> lines;
  while (text.size() > 1 && draw.TextWidth(text) > width) {
    // The longest start that fits, at least one byte so that every turn moves on.
    std::size_t fits = 1, over = text.size();
    while (over - fits > 1) {
      const std::size_t middle = fits + (over - fits) / 2;
      (draw.TextWidth(text.substr(0, middle)) <= width ? fits : over) = middle;
    }
    while (fits > 1 && (static_cast<unsigned char>(text[fits]) & 0xC0) == 0x80) --fits;
    const std::size_t space = text.rfind(' ', fits);
    const bool atSpace = space != std::string::npos && space > 0;
    lines.push_back(text.substr(0, atSpace ? space : fits));
    text.erase(0, atSpace ? space + 1 : fits);
  }
  lines.push_back(text);
  return lines;
}

// UTF-8 and Windows' UTF-16 text, for the wide-character API (Windows files only).
#pragma once
#include <string>

std::wstring WideText(const std::string& utf8);
std::string Utf8Text(const std::wstring& wide);

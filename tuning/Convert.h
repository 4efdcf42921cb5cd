// Text to value conversions shared by the settings files and the console.
#pragma once
#include <cstdint>
#include <string>

// Optional leading blanks, optional sign, decimal digits; or "$", "x", "X", "0x", "0X" and hex
// digits read as a 32-bit pattern. Nothing may follow. Raises EConvertError
// "'%s' is not a valid integer value".
int32_t StrToInt(const std::string& text);
// A number (blanks around, sign, fraction, exponent): zero false, else true; otherwise "True" or
// "False" in any case. Raises EConvertError "'%s' is not a valid boolean value".
bool StrToBool(const std::string& text);
// Plain decimal, "-" before negatives.
std::string IntToStr(int32_t value);
// Lower-cases the letters A to Z only.
std::string LowerCaseAscii(const std::string& text);

// Integer and yes/no conversions of settings lines and console values.
#include <gtest/gtest.h>

#include <climits>

#include "base/Errors.h"
#include "tuning/Convert.h"

namespace {

struct IntCase {
  const char* Text;
  int32_t Value;
};

TEST(StrToInt, ReadsDecimalAndHexForms) {
  // Hexadecimal covers all 32 bits and wraps into the sign: $FFFFFFFF is -1. Leading zeros do not
  // count towards the width, so the ten digits of $000000001E still fit.
  const IntCase cases[] = {
      {"30", 30},          {"   30", 30},         {"+30", 30},          {"030", 30},
      {"-30", -30},        {"-0", 0},            {"$1E", 30},          {"$1e", 30},
      {"x1E", 30},         {"X1e", 30},          {"0x1e", 30},         {"0X1E", 30},
      {"  $1E", 30},       {"-2147483648", INT32_MIN},                 {"2147483647", INT32_MAX},
      {"$FFFFFFFF", -1},   {"$80000000", INT32_MIN},                   {"$000000001E", 30},
      {"0", 0},
  };
  for (const IntCase& c : cases) EXPECT_EQ(StrToInt(c.Text), c.Value) << '"' << c.Text << '"';
}

TEST(StrToInt, RefusesEverythingElseNamingTheText) {
  // Spaces may lead but not trail, a tab is no space, hexadecimal takes no sign, and a value
  // beyond 32 bits is refused, not cut off.
  const char* refused[] = {"30 ",  "",    " ",   "+",   "-",    "3 0",        "\t30",
                           "2147483648", "-2147483649", "99999999999",     "$",  "0x",
                           "$1FFFFFFFF", "-$1E", "+0x1E", "$1G", "1e3", "30.0", "0x 1"};
  for (const char* text : refused) {
    try {
      StrToInt(text);
      // Reached only when nothing was thrown; the message must quote the text untrimmed, blanks
      // included.
      ADD_FAILURE() << '"' << text << "\" converted";
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.what(), "'" + std::string(text) + "' is not a valid integer value");
    }
  }
}

TEST(IntToStr, PlainDecimal) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(60), "60");
  EXPECT_EQ(IntToStr(-7), "-7");
  // The lowest value has no positive counterpart in 32 bits, so it cannot be converted by negating
  // it first.
  EXPECT_EQ(IntToStr(INT32_MIN), "-2147483648");
}

TEST(StrToBool, NumbersAreZeroOrNot) {
  // Numbers are read with fraction and exponent, then compared with zero: 0e99 is false, 0.001
  // true. Spaces may stand on both sides, unlike in StrToInt.
  const std::pair<const char*, bool> cases[] = {
      {"1", true},     {"0", false},      {" 0 ", false},    {"-2", true},   {"+0", false},
      {"0.0", false},  {"0.001", true},   {".5", true},      {"5.", true},   {"-2.5e3", true},
      {"0e99", false}, {"1E-2", true},    {"  7.25  ", true}, {"00", false},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(StrToBool(text), value) << '"' << text << '"';
}

TEST(StrToBool, WordsInAnyCase) {
  EXPECT_TRUE(StrToBool("true"));
  EXPECT_TRUE(StrToBool("TRUE"));
  EXPECT_FALSE(StrToBool("False"));
  EXPECT_FALSE(StrToBool("fAlSe"));
}

TEST(StrToBool, RefusesOtherTextNamingIt) {
  // Words get no such leeway, so "True " fails. A number needs a digit before any exponent and one
  // after it, and hexadecimal is not read.
  const char* refused[] = {"yes", "", " ", "1e", "e5", ".", "-", "True ", "1 0", "0x1", "on"};
  for (const char* text : refused) {
    try {
      StrToBool(text);
      ADD_FAILURE() << '"' << text << "\" converted";
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.what(), "'" + std::string(text) + "' is not a valid boolean value");
    }
  }
}

TEST(LowerCaseAscii, OnlyLettersAToZ) {
  EXPECT_EQ(LowerCaseAscii("Game LOGIC"), "game logic");
  // The last two bytes are a capital A with two dots in UTF-8; they must pass through unchanged,
  // or the text would be damaged.
  EXPECT_EQ(LowerCaseAscii("X-WING 7 \xC3\x84"), "x-wing 7 \xC3\x84");
}

}  // namespace

/*
 * Tests the two parsers that turn a parameter's text into four ranges or four floats, with pieces
 * separated by "|". On failure they return an empty result and put the reason into the error
 * string, naming the parameter id and, for a bad piece, its position counted from 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/param_value.h"

using namespace Vaskel;

namespace {

TEST(ParamValue, CorrectRatesNeedFourRangesOfTwoNumbers) {
  std::string error;
  auto rates = ParamValue::ParseCorrectRates(1, "0.25-0.38|0.28-0.42|0.25-0.40|0.30-0.45", error);
  ASSERT_TRUE(rates) << error;
  EXPECT_FLOAT_EQ((*rates)[0].low, 0.25f);
  EXPECT_FLOAT_EQ((*rates)[3].high, 0.45f);

  struct Case {
    std::string_view text, expected;
  };
  // The expected text may be just a part of the message. Empty text still counts as one empty
  // piece, hence 1 range and not 0.
  const Case bad[] = {
      {"0.25-0.38|0.28-0.42|0.25-0.40", "parameter 1: \"0.25-0.38|0.28-0.42|0.25-0.40\" has 3 range(s)"},
      {"0.25-0.38|0.28|0.25-0.40|0.30-0.45", "parameter 1: range 2 \"0.28\" is not two numbers"},
      {"0.25-0.38|0.28-0.42|0,25-0.40|0.30-0.45", "parameter 1: range 3 \"0,25-0.40\""},
      {"0.25-0.38-0.5|0.28-0.42|0.25-0.40|0.30-0.45", "parameter 1: range 1"},
      {"", "has 1 range(s)"},
  };
  for (auto [text, expected] : bad) {
    SCOPED_TRACE(text);
    // Emptied so that the previous case's message cannot satisfy the search.
    error.clear();
    EXPECT_FALSE(ParamValue::ParseCorrectRates(1, text, error));
    EXPECT_NE(error.find(expected), std::string::npos) << error;
  }
}

TEST(ParamValue, ModeFloatsNeedFourNumbers) {
  std::string error;
  auto speeds = ParamValue::ParseModeFloats(2, "3|3|2.5|2", error);
  ASSERT_TRUE(speeds) << error;
  EXPECT_FLOAT_EQ((*speeds)[0], 3.0f);
  EXPECT_FLOAT_EQ((*speeds)[2], 2.5f);
  EXPECT_FALSE(ParamValue::ParseModeFloats(2, "3|3|2.5", error));
  EXPECT_NE(error.find("parameter 2: \"3|3|2.5\" has 3 value(s)"), std::string::npos) << error;
  EXPECT_FALSE(ParamValue::ParseModeFloats(2, "3|3|2,5|2", error));
  EXPECT_NE(error.find("parameter 2: value 3 \"2,5\" is not a number"), std::string::npos) << error;
}

}  // namespace

/*
 * Checks the calendar helpers that turn dates into day numbers counted from 1 January 1600 and
 * back, the strict dd.mm.yyyy parser, the picture formatter for numbers, and conversion between
 * UTF-8 and Windows-1252. The cases pin the edges: day 0, the last day of 9999, invalid leap days,
 * numbers too wide for their picture.
 */
#include "catalogue/catalogue_text.h"

#include "gtest/gtest.h"

namespace korvelant::catalogue {
namespace {

TEST(DayNumbers, CountFromTheFirstOfJanuary1600) {
  EXPECT_EQ(DayNumberOf(1600, 1, 1), 0);
  EXPECT_EQ(DayNumberOf(2008, 10, 3), 149295);
  // 400 Gregorian years are 146097 days, so 1 January 2000 is day 146097 and 29 February, 59 days
  // later, is 146156.
  EXPECT_EQ(DayNumberOf(2000, 2, 29), 146156);
  EXPECT_EQ(DateText(149295), "03.10.2008");
  EXPECT_EQ(DateText(0), "01.01.1600");
  EXPECT_EQ(YearOf(150175), 2011);
}

TEST(DayNumbers, OutsideTheCalendarRangeAreRefused) {
  EXPECT_EQ(DateText(-1), std::nullopt);
  EXPECT_EQ(DateText(3068036), "31.12.9999");
  // 3068036 is 31.12.9999; the day after lies outside the four-digit calendar.
  EXPECT_EQ(DateText(3068037), std::nullopt);
  EXPECT_EQ(DateText(INT32_MAX), std::nullopt);
  EXPECT_EQ(YearOf(INT32_MIN), std::nullopt);
  EXPECT_EQ(DayNumberOf(1599, 12, 31), std::nullopt);
  EXPECT_EQ(DayNumberOf(2009, 2, 29), std::nullopt);
}

TEST(ParseDateText, AcceptsExactlyDayMonthYear) {
  EXPECT_EQ(ParseDateText("03.10.2008"), 149295);
  // Refused in turn: a one-digit day, a two-digit year, a day the month lacks, other separators, a
  // trailing blank, letters, empty text, day zero and month 13.
  for (const char* bad : {"3.10.2008", "03.10.08", "31.02.2009", "03-10-2008", "03.10.2008 ",
                          "aa.bb.cccc", "", "00.01.2009", "01.13.2009"}) {
    EXPECT_EQ(ParseDateText(bad), std::nullopt) << '"' << bad << '"';
  }
}

TEST(FormatByPicture, FillsDigitPositionsFromTheRight) {
  struct Case {
    int64_t number;
    const char* picture;
    const char* text;
  };
  // '@' positions are zero-filled and '#' positions blank-filled from the right; a number too wide
  // for the picture, or a negative one, fills every position with '*'.
  const Case cases[] = {
      {7, "@@@", "007"}, {7, "@@", "07"}, {7, "#####", "    7"}, {1000, "@@@", "***"},
      {0, "@@", "00"},   {0, "##", " 0"}, {42, "@@", "42"},      {-1, "@@", "**"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatByPicture(c.number, c.picture), c.text) << c.number << " " << c.picture;
  }
}

TEST(CodePage, ConvertsBetweenUtf8AndWindows1252) {
  EXPECT_EQ(Utf8To1252("Th\xC3\xBCringen \xE2\x82\xAC"), "Th\xFCringen \x80");
  EXPECT_EQ(Cp1252ToUtf8("K\xF6ln \x80 \x84"), "K\xC3\xB6ln \xE2\x82\xAC \xE2\x80\x9E");
  // Undefined Windows-1252 codes still give valid UTF-8.
  EXPECT_EQ(Cp1252ToUtf8("\x81"), "\xEF\xBF\xBD");
  // Characters Windows-1252 cannot hold, and broken sequences, become '?'.
  EXPECT_EQ(Utf8To1252("\xE4\xB8\xAD"), "?");
  EXPECT_EQ(Utf8To1252("a\xC3"), "a?");
  EXPECT_EQ(Utf8To1252("\xC3("), "?(");
}

}  // namespace
}  // namespace korvelant::catalogue

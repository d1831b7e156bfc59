/*
 * Checks the date and time text functions. Day numbers count from 1 January 1600 as day 0 and are
 * accepted up to 9999. DateText and TimeText write a value by picture, and ParseDateText and
 * ParseTimeText read it back. CompleteDate and CompleteTime expand short typed input into a full
 * picture. Two-digit years go to 20yy below 50 and to 19yy from 50 on by default. The last test
 * ties completion to parsing, in the order the entry cycle uses them.
 */
#include "base/date_time.h"

#include <gtest/gtest.h>

#include <string>

#include "base/clock.h"

namespace korvelant {
namespace {

// Records a failure for an invalid date and returns -1, so the comparison that uses it also fails
// instead of reading an empty optional.
int32_t Day(int y, unsigned m, unsigned d) {
  std::optional<int32_t> day = DayNumberOf(y, m, d);
  EXPECT_TRUE(day.has_value()) << y << "-" << m << "-" << d;
  return day.value_or(-1);
}

TEST(DayNumber, CountsDaysFrom1January1600) {
  EXPECT_EQ(Day(1600, 1, 1), 0);
  EXPECT_EQ(Day(1600, 1, 2), 1);
  EXPECT_EQ(Day(1601, 1, 1), 366);                   // 1600 is a leap year
  EXPECT_EQ(Day(1900, 3, 1) - Day(1900, 2, 28), 1);  // 1900 is not
  EXPECT_EQ(Day(2000, 3, 1) - Day(2000, 2, 28), 2);  // 2000 is
  // The test fixes 1 January 1970 at day 135140.
  EXPECT_EQ(Day(1970, 1, 1), 135140);
  EXPECT_EQ(DayNumberOf(2009, 2, 29), std::nullopt);
  EXPECT_EQ(DayNumberOf(2009, 13, 1), std::nullopt);
  EXPECT_EQ(DayNumberOf(2009, 257, 1), std::nullopt);  // must not wrap to January
  EXPECT_EQ(DayNumberOf(2009, 1, 257), std::nullopt);
  // Dates outside 1600 to 9999 have no day number.
  EXPECT_EQ(DayNumberOf(1599, 12, 31), std::nullopt);
  EXPECT_EQ(DayNumberOf(10000, 1, 1), std::nullopt);
  // DateOf turns a day number back into the year, month and day it came from.
  auto ymd = DateOf(Day(2009, 3, 12));
  EXPECT_EQ(ymd, std::chrono::year{2009} / 3 / 12);
}

TEST(DateText, WritesThePicturesOfTheModule) {
  int32_t day = Day(2009, 3, 12);
  struct Case {
    const char* picture;
    const char* text;
  };
  const Case cases[] = {
      {"dd.mm.yyyy", "12.03.2009"}, {"dd.mm.yy", "12.03.09"}, {"ddmmyy", "120309"},
      {"yymmdd", "090312"},         {"yyyymmdd", "20090312"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DateText(day, c.picture), c.text) << c.picture;
  EXPECT_EQ(DateText(Day(1999, 12, 1), "dd.mm.yy"), "01.12.99");
  // Not set, or damaged beyond every date the texts can show: blanks of the picture's length.
  EXPECT_EQ(DateText(0, "dd.mm.yyyy"), "          ");
  EXPECT_EQ(DateText(-1, "ddmmyy"), "      ");
  EXPECT_EQ(DateText(2147483647, "yyyymmdd"), "        ");
  // The last valid day is still written out.
  EXPECT_EQ(DateText(Day(9999, 12, 31), "yyyymmdd"), "99991231");
}

TEST(ParseDateText, ReadsByPicture) {
  struct Case {
    const char* text;
    const char* picture;
    int32_t day;
  };
  const int32_t d = Day(2009, 3, 12);
  // Surrounding spaces are trimmed, one-digit fields are accepted between separators, and a
  // two-digit year is accepted even under a four-digit picture. 49 gives 2049 and 50 gives 1950.
  const Case cases[] = {
      {"12.03.2009", "dd.mm.yyyy", d},
      {" 12.03.2009 ", "dd.mm.yyyy", d},
      {"12.3.2009", "dd.mm.yyyy", d},
      {"12.03.09", "dd.mm.yyyy", d},  // a two-digit year below the limit is 20yy
      {"12.03.99", "dd.mm.yyyy", Day(1999, 3, 12)},
      {"12.03.49", "dd.mm.yy", Day(2049, 3, 12)},
      {"12.03.50", "dd.mm.yy", Day(1950, 3, 12)},
      {"120309", "ddmmyy", d},
      {"090312", "yymmdd", d},
      {"20090312", "yyyymmdd", d},
      // Not dates.
      {"", "dd.mm.yyyy", -1},
      {"31.02.2009", "dd.mm.yyyy", -1},
      {"12.13.2009", "dd.mm.yyyy", -1},
      {"00.03.2009", "dd.mm.yyyy", -1},
      {"12.03.209", "dd.mm.yyyy", -1},
      {"12-03-2009", "dd.mm.yyyy", -1},
      {"12.03.2009x", "dd.mm.yyyy", -1},
      {"1a.03.2009", "dd.mm.yyyy", -1},
      {"12039", "ddmmyy", -1},
      {"2009031", "yyyymmdd", -1},
      {"12.03.1500", "dd.mm.yyyy", -1},
  };
  for (const auto& c : cases) {
    std::optional<int32_t> day = ParseDateText(c.text, c.picture);
    EXPECT_EQ(day.value_or(-1), c.day) << '"' << c.text << "\" by " << c.picture;
  }
  // The third argument moves the limit: with 80, "70" is below it and becomes 2070.
  EXPECT_EQ(ParseDateText("12.03.70", "dd.mm.yyyy", 80), Day(2070, 3, 12));
  // Input that is far too long is rejected rather than read.
  EXPECT_EQ(ParseDateText(std::string(300, '1'), "dd.mm.yyyy"), std::nullopt);
}

TEST(TimeText, WritesAndReadsTimePictures) {
  const int32_t t = 9 * 3600 + 30 * 60 + 5;
  EXPECT_EQ(TimeText(t, "hh:mm:ss"), "09:30:05");
  EXPECT_EQ(TimeText(t, "hh:mm"), "09:30");
  EXPECT_EQ(TimeText(t, "hhmm"), "0930");
  EXPECT_EQ(TimeText(0, "hh:mm"), "00:00");
  EXPECT_EQ(TimeText(86399, "hh:mm:ss"), "23:59:59");
  // Only values from 0 to 86399 are written. Anything else gives blanks of the picture's length.
  EXPECT_EQ(TimeText(-1, "hh:mm"), "     ");
  EXPECT_EQ(TimeText(86400, "hhmm"), "    ");

  EXPECT_EQ(ParseTimeText("09:30:05", "hh:mm:ss"), t);
  EXPECT_EQ(ParseTimeText("09:30", "hh:mm"), 9 * 3600 + 30 * 60);
  EXPECT_EQ(ParseTimeText("9:30", "hh:mm"), 9 * 3600 + 30 * 60);
  EXPECT_EQ(ParseTimeText("0930", "hhmm"), 9 * 3600 + 30 * 60);
  EXPECT_EQ(ParseTimeText("00:00:00", "hh:mm:ss"), 0);
  // Hour 24 and minute 60 are rejected, as is text with fewer fields than the picture or with an
  // empty field.
  EXPECT_EQ(ParseTimeText("24:00", "hh:mm"), std::nullopt);
  EXPECT_EQ(ParseTimeText("12:60", "hh:mm"), std::nullopt);
  EXPECT_EQ(ParseTimeText("09:30", "hh:mm:ss"), std::nullopt);
  EXPECT_EQ(ParseTimeText("09::30", "hh:mm"), std::nullopt);
  EXPECT_EQ(ParseTimeText("", "hh:mm"), std::nullopt);
}

TEST(CompleteDate, EachRuleOfTheCompletionTable) {
  struct Case {
    const char* typed;
    const char* completed;
  };
  // Rules are chosen by length and by where the first "." stands. Day and month are padded to two
  // digits, and the year comes from the given current year or from a typed two-digit year. "12399"
  // has five characters and no ".", so it becomes 12.03 with 99, and 99 is at least 50, so 1999.
  const Case cases[] = {
      {"13", "01.03.2009"},     // length 2
      {"1.3", "01.03.2009"},    // 3 with "."
      {"123", "12.03.2009"},    // 3 without
      {"1203", "12.03.2009"},   // 4 without "."
      {"1.03", "01.03.2009"},   // 4, "." second
      {"12.3", "12.03.2009"},   // 4, "." elsewhere
      {"12309", "12.03.2009"},  // 5 without "."
      {"12399", "12.03.1999"},
      {"12.03", "12.03.2009"},       // 5 with "."
      {"12.03.", "12.03.2009"},      // 6, "." third
      {"1.3.09", "01.03.2009"},      // 6, "." second
      {"120309", "12.03.2009"},      // 6 otherwise
      {"12.3.09", "12.03.2009"},     // 7, "." third
      {"1.03.09", "01.03.2009"},     // 7, "." second
      {"12032009", "12.03.2009"},    // 8 without "."
      {"12.03.99", "12.03.1999"},    // 8 with "."
      {"12.03.2009", "12.03.2009"},  // no rule: unchanged
      {"1", "1"},
      {"", ""},
      {"  13\t", "01.03.2009"},  // trimmed first
      {"1.3.49", "01.03.2049"},
      {"1.3.50", "01.03.1950"},
      {"123.4567", "123.451967"},  // characters are taken by position, whatever they are
      {"1234.67", "1234.67"},      // 7 with the first "." elsewhere: no rule
      {"ab", "0a.0b.2009"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompleteDate(c.typed, 2009), c.completed) << '"' << c.typed << '"';
  }
  std::string long_text(300, '1');
  // A 300-character text matches no rule and comes back unchanged.
  EXPECT_EQ(CompleteDate(long_text, 2009), long_text);
}

TEST(CompleteDate, TakesTheCenturyFromTheCurrentYear) {
  // With 2109 as the current year, 49 joins that century as 2149, while 50 still gives 1950.
  EXPECT_EQ(CompleteDate("1.3.49", 2109), "01.03.2149");
  EXPECT_EQ(CompleteDate("1.3.50", 2109), "01.03.1950");
  EXPECT_EQ(CompleteDate("13", 1999), "01.03.1999");
  FixedClock clock = FixedClock::At(2024, 12, 31, 23, 30, 0, std::chrono::hours{1});
  ScopedClock installed(&clock);
  // 23:30 UTC on New Year's Eve is already 2025 in local time.
  EXPECT_EQ(CompleteDate(" 13 "), "01.03.2025");
}

TEST(CompleteTime, EachRuleOfTheCompletionTable) {
  struct Case {
    const char* typed;
    const char* completed;
  };
  // Four digits, three digits, or hours and minutes split by "." or ":" become hh:mm. Anything
  // else, including a single digit or a one-digit minute, is returned as typed.
  const Case cases[] = {
      {"0930", "09:30"},  {"9:30", "09:30"},        {"9.30", "09:30"}, {"930", "09:30"},
      {"09:30", "09:30"}, {" 930 ", "09:30"},       {"9", "9"},        {"", ""},
      {"9:3", "9:3"},     {"09:30:00", "09:30:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompleteTime(c.typed), c.completed) << '"' << c.typed << '"';
  }
}

// What the entry cycle does with a typed date: complete, then read as "dd.mm.yyyy".
TEST(CompleteDate, CompletedTextsReadAsDates) {
  // Every one of these forms completes to 01.03.2009 and so reads as the same day.
  for (const char* typed : {"13", "1.3", "0103", "1.3.09", "01032009", "1.03.09"}) {
    EXPECT_EQ(ParseDateText(CompleteDate(typed, 2009), "dd.mm.yyyy"), Day(2009, 3, 1)) << typed;
  }
}

}  // namespace
}  // namespace korvelant

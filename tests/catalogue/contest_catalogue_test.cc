// The rules of the build that depend on its inputs: own-station values, the year in the contest
// name, today's date, codes without an entry. The values of every entry and class are checked
// against the expected listings in catalogue_entries_test.cc.
#include "catalogue/contest_catalogue.h"

#include <string>

#include "catalogue/edition_appearance.h"
#include "gtest/gtest.h"
#include "base/code_page.h"
#include "base/date_time.h"

namespace korvelant {
namespace {

int32_t Day(const char* text) {
  return *ParseDateText(text, "dd.mm.yyyy");
}

CatalogueInputs StationInputs() {
  CatalogueInputs in;
  in.StartDate = Day("15.06.2010");
  in.Today = Day("02.03.2011");
  in.OwnDok = "I01";
  in.OwnPostcode = "26123";
  in.OwnLdk = "WST";
  in.ExtraNumber = 7;
  in.ClubCode = "NV123";
  in.OwnLocator = "JO43XD";
  return in;
}

TEST(CodesWithoutEntry, GiveOnlyTheDefaultOutputKinds) {
  ContestDefinition expected;
  expected.OutputKinds = ByteSet{1, 2, 3, 4, 5, 6, 7};
  for (char code : {'M', 'W', 'X', '\0', 'x', '0', '#'}) {
    SCOPED_TRACE(static_cast<int>(code));
    CatalogueBuild b = BuildContestDefinition(code, 1, StationInputs());
    EXPECT_EQ(b.Definition, expected);
    EXPECT_FALSE(b.UsesEvaluationRecord);
    EXPECT_EQ(b.Message, "");
    EXPECT_FALSE(HasCatalogueEntry(code));
    EXPECT_FALSE(CanOpenContestType(code));
  }
  EXPECT_TRUE(CanOpenContestType(kEditionCode));
}

TEST(ContestNameWithYear, TakesTheYearOfTheStartDate) {
  CatalogueInputs in = StationInputs();
  in.StartDate = Day("31.12.2009");
  EXPECT_EQ(BuildContestDefinition('V', 1, in).Definition.ContestName, "MVP-Contest 2009");
  // Changing the start date and building again changes the year.
  in.StartDate = Day("01.01.2012");
  EXPECT_EQ(BuildContestDefinition('V', 1, in).Definition.ContestName, "MVP-Contest 2012");
  // A name without "+ year" never carries one.
  EXPECT_EQ(BuildContestDefinition('E', 1, in).Definition.ContestName,
            "Europatag der Schulstationen");
}

TEST(ContestNameWithYear, UsesTodayWhileTheStartDateIsNotSet) {
  struct Case {
    int32_t start_date;
    int32_t today;
    const char* name;
  };
  const Case cases[] = {
      {0, Day("02.03.2011"), "DTC-Contest 2011"},
      {-5, Day("02.03.2011"), "DTC-Contest 2011"},
      // A stored date beyond 9999 is damaged; it never becomes a five-digit year.
      {Day("31.12.9999") + 1, Day("02.03.2011"), "DTC-Contest 2011"},
      {0, 0, "DTC-Contest"},
  };
  for (const Case& c : cases) {
    CatalogueInputs in = StationInputs();
    in.StartDate = c.start_date;
    in.Today = c.today;
    EXPECT_EQ(BuildContestDefinition('D', 1, in).Definition.ContestName, c.name)
        << "start date " << c.start_date;
  }
}

TEST(ContestNameWithYear, NeverLongerThan52Characters) {
  CatalogueInputs in = StationInputs();
  in.StartDate = Day("31.12.9999");
  for (char code : CatalogueCodes()) {
    EXPECT_LE(BuildContestDefinition(code, 1, in).Definition.ContestName.size(),
              kContestNameWithYearLength)
        << code;
  }
}

TEST(NordicActivityContest, DefaultDatesAreToday) {
  CatalogueInputs in = StationInputs();
  in.Today = Day("29.02.2000");
  const ContestDefinition d = BuildContestDefinition('N', 1, in).Definition;
  EXPECT_EQ(d.DefaultStartDate, "29.02.2000");
  EXPECT_EQ(d.DefaultEndDate, "29.02.2000");
  EXPECT_EQ(d.DefaultStartTime, "17:00:00");
  EXPECT_EQ(d.DefaultEndTime, "21:00:00");
  // Without a known date the dates stay empty ("not set" for the contest record).
  in.Today = 0;
  EXPECT_EQ(BuildContestDefinition('N', 1, in).Definition.DefaultStartDate, "");
}

// The sent exchange values taken from the own-station data.
struct SentCase {
  const char* name;
  char code;
  uint8_t class_number;
  int32_t extra_number;
  const char* club_code;
  const char* postcode;
  const char* locator;
  std::array<const char*, 3> expected;
};

class SentValues : public ::testing::TestWithParam<SentCase> {};

TEST_P(SentValues, AreFilledFromTheOwnStationData) {
  const SentCase& c = GetParam();
  CatalogueInputs in = StationInputs();
  in.ExtraNumber = c.extra_number;
  in.ClubCode = c.club_code;
  in.OwnPostcode = c.postcode;
  in.OwnLocator = c.locator;
  const auto& v = BuildContestDefinition(c.code, c.class_number, in).Definition.SentExchangeValues;
  EXPECT_EQ(v[0], c.expected[0]);
  EXPECT_EQ(v[1], c.expected[1]);
  EXPECT_EQ(v[2], c.expected[2]);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, SentValues,
    ::testing::Values(
        // 'P': two characters by the picture "@@", "XX" while nothing was entered.
        SentCase{"P_nothing_entered", 'P', 1, -1, "", "26123", "JO43XD", {"XX", "", ""}},
        SentCase{"P_zero", 'P', 1, 0, "", "26123", "JO43XD", {"00", "", ""}},
        SentCase{"P_one_digit", 'P', 1, 5, "", "26123", "JO43XD", {"05", "", ""}},
        SentCase{"P_two_digits", 'P', 1, 42, "", "26123", "JO43XD", {"42", "", ""}},
        SentCase{"P_too_many_digits", 'P', 1, 123, "", "26123", "JO43XD", {"**", "", ""}},
        // '6': the number, "NM" (no member) unless it is positive.
        SentCase{"HSC_nothing_entered", '6', 1, -1, "", "26123", "JO43XD", {"NM", "", ""}},
        SentCase{"HSC_zero", '6', 1, 0, "", "26123", "JO43XD", {"NM", "", ""}},
        SentCase{"HSC_member", '6', 1, 1234, "", "26123", "JO43XD", {"1234", "", ""}},
        // Elsewhere the number is written without blanks, and only when it is positive.
        SentCase{"QCWA_member", 'k', 1, 35, "", "26123", "JO43XD", {"", "35", ""}},
        SentCase{"QCWA_nothing", 'k', 1, -1, "", "26123", "JO43XD", {"", "", ""}},
        SentCase{"AGCW_zero", 'f', 1, 0, "", "26123", "JO43XD", {"", "", ""}},
        SentCase{"RTC_ldk_and_number", '4', 1, 99, "", "26123", "JO43XD", {"WST", "99", ""}},
        SentCase{"Naval_club_code", 'i', 1, -1, "N-17", "26123", "JO43XD", {"N-17", "", ""}},
        // Parts of the postcode and the locator; shorter texts are taken as they are.
        SentCase{"Funkertag_postcode", '5', 1, -1, "", "26123", "JO43XD", {"26", "", ""}},
        SentCase{"Funkertag_short_postcode", '5', 1, -1, "", "2", "JO43XD", {"2", "", ""}},
        SentCase{"WNQAC_locator_square", '2', 1, -1, "", "26123", "JO43XD", {"I01", "JO43", ""}},
        SentCase{"WNQAC_short_locator", '2', 1, -1, "", "26123", "JO4", {"I01", "JO4", ""}},
        SentCase{"AGCW_VHF_fixed_text", '8', 4, -1, "", "26123", "JO43XD", {"", "B", "JO43XD"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SentValuesOfTheEdition, MissingOwnDokLeavesTheFieldEmpty) {
  CatalogueInputs in;  // no own-station data at all
  CatalogueBuild b = BuildContestDefinition(kEditionCode, 1, in);
  EXPECT_EQ(b.Definition.SentExchangeValues[0], "");
  // The definition is built all the same.
  EXPECT_EQ(b.Definition.ContestName, "Kurzwellenaktivit\xE4tstag des Distriktes Nordsee");
  EXPECT_EQ(b.Definition.BandList(), "b");
  EXPECT_TRUE(b.UsesEvaluationRecord);
}

TEST(ExcludedDok, IsTheOwnDokWhereTheEntryAsksForIt) {
  CatalogueInputs in = StationInputs();
  in.OwnDok = "P23";
  EXPECT_EQ(BuildContestDefinition('B', 1, in).Definition.ExcludedDok, "P23");
  EXPECT_EQ(BuildContestDefinition('O', 3, in).Definition.ExcludedDok, "P23");
  EXPECT_EQ(BuildContestDefinition('I', 1, in).Definition.ExcludedDok, "");
}

TEST(DefinitionTexts, StayWithinTheirCapacity) {
  CatalogueInputs in = StationInputs();
  in.OwnDok = std::string(300, 'D');
  CatalogueBuild b = BuildContestDefinition('B', 1, in);
  EXPECT_EQ(b.Definition.SentExchangeValues[0], std::string(255, 'D'));
  EXPECT_EQ(b.Definition.ExcludedDok, std::string(255, 'D'));
}

TEST(DefinitionTexts, AreWindows1252) {
  const ContestDefinition d = BuildContestDefinition('V', 8, StationInputs()).Definition;
  EXPECT_EQ(d.Classes[7].Description, "G:G\xE4ste");
  EXPECT_EQ(BuildContestDefinition('T', 1, StationInputs()).Definition.ContestName,
            "Th\xFCringen-Contest");
  EXPECT_EQ(BuildContestDefinition('h', 6, StationInputs()).Message,
            "SWL wird nicht unterst\xFCtzt");
}

TEST(CopiedDokList, KeepsItsElementNumbersAndMatchesLikeTheOriginal) {
  // The guest class of 'V' takes the organising area's DOKs as partner and multiplier list;
  // element 2 is empty between "MCM" and "MVP".
  const ContestDefinition d = BuildContestDefinition('V', 8, StationInputs()).Definition;
  EXPECT_EQ(d.PartnerDokList, d.AreaDokList);
  EXPECT_EQ(d.MultiplierDokList, d.AreaDokList);
  EXPECT_EQ(d.PartnerDokList.Doks[0], "MCM");
  EXPECT_EQ(d.PartnerDokList.Doks[1], "");
  EXPECT_EQ(d.PartnerDokList.Doks[2], "MVP");
  EXPECT_TRUE(d.PartnerDokList.MatchesPartner("MVP"));
  EXPECT_TRUE(d.PartnerDokList.MatchesPartner("V17"));
  // The gap is no value: an empty DOK matches nothing.
  EXPECT_FALSE(d.PartnerDokList.MatchesPartner(""));
  EXPECT_FALSE(d.MultiplierDokList.MatchesArea(""));
}

TEST(EditionAppearance, CaptionInQuotationMarksAndSidePicture) {
  EditionAppearance edition = EditionAppearanceOf(kEditionCode);
  EXPECT_EQ(edition.Caption, "\"Kurzwellenaktivit\xE4tstag Nordsee\"");
  EXPECT_EQ(edition.SidePicture, "nordsee.bmp");
  EXPECT_EQ(EditionAppearanceOf('i').Caption, "\"Naval-Contest\"");
  EXPECT_EQ(EditionAppearanceOf('i').SidePicture, "");
  EXPECT_EQ(EditionAppearanceOf('K').Caption, "\"Herbstcontest K\xF6ln-Aachen\"");
  EXPECT_EQ(EditionAppearanceOf('K').SidePicture, "koelnaachen.bmp");
  for (char code : CatalogueCodes()) {
    const std::string caption = EditionAppearanceOf(code).Caption;
    EXPECT_GT(caption.size(), 2u) << code;
    EXPECT_EQ(caption.front(), '"') << code;
    EXPECT_EQ(caption.back(), '"') << code;
  }
  for (char code : {'M', 'W', 'X', '\0'}) {
    EXPECT_EQ(EditionAppearanceOf(code).Caption, "");
    EXPECT_EQ(EditionAppearanceOf(code).SidePicture, "");
  }
}

}  // namespace
}  // namespace korvelant

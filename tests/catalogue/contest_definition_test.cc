// The definition's own rules: DOK list matching, sets, and the helpers that read the lists.
#include "catalogue/contest_definition.h"

#include "gtest/gtest.h"

namespace korvelant {
namespace {

DokList MakeList(std::initializer_list<const char*> doks, const char* districts) {
  DokList list;
  size_t i = 0;
  for (const char* d : doks) list.Doks[i++] = d;
  for (size_t k = 0; districts[k] != '\0'; ++k) list.Districts[k] = districts[k];
  return list;
}

TEST(DokList, PartnerAndAreaMatching) {
  // Element 2 is left empty between two DOKs, as in the MVP list.
  const DokList list = MakeList({"MCM", "", "MVP", "60NATO"}, "HW");
  struct Case {
    const char* dok;
    bool partner;
    bool area;
  };
  const Case cases[] = {
      {"MVP", true, true},     // one of the DOKs
      {"60NATO", true, true},  // a special DOK of any length
      {"H05", true, true},     // district letter and two digits
      {"W99", true, true},
      {"HB", true, false},   // partner rule: the first character alone decides
      {"H5", true, false},   // area rule: exactly three characters
      {"H5X", true, false},  // area rule: second and third must be digits
      {"HAM", true, false},
      {"I01", false, false},  // other district
      {"mvp", false, false},  // comparison is exact
      {"", false, false},     // an empty DOK never matches, not even the empty element
  };
  for (const Case& c : cases) {
    EXPECT_EQ(list.MatchesPartner(c.dok), c.partner) << '"' << c.dok << '"';
    EXPECT_EQ(list.MatchesArea(c.dok), c.area) << '"' << c.dok << '"';
  }
}

TEST(DokList, InUseWhenTheFirstDokOrADistrictIsSet) {
  EXPECT_FALSE(DokList{}.InUse());
  EXPECT_TRUE(MakeList({"Z19"}, "").InUse());
  EXPECT_TRUE(MakeList({}, "I").InUse());
  EXPECT_EQ(MakeList({}, "EHI").DistrictLetters(), "EHI");
  // A NUL is never a district, so a DOK starting with one cannot match through Districts.
  EXPECT_FALSE(MakeList({}, "I").HasDistrict('\0'));
}

TEST(ByteSet, HoldsNumbersZeroTo255Only) {
  ByteSet set{0, 4, 255, 256, -1, 4};
  EXPECT_EQ(set.Elements(), (std::vector<int>{0, 4, 255}));
  EXPECT_TRUE(set.Contains(255));
  EXPECT_FALSE(set.Contains(256));
  EXPECT_FALSE(set.Contains(-1));
  set.Clear();
  EXPECT_TRUE(set.Empty());
}

TEST(ContestDefinition, ListHelpersStopAtTheFirstUnusedElement) {
  ContestDefinition d;
  d.Modes[0] = "SSB";
  d.Modes[1] = "CW";
  d.Bands[0] = 'b';
  d.Bands[1] = 'c';
  d.Classes[0].Description = "A: 80 m";
  d.Classes[1].Description = "B: 40 m";
  EXPECT_EQ(d.ModeList(), (std::vector<std::string>{"SSB", "CW"}));
  EXPECT_EQ(d.BandList(), "bc");
  EXPECT_TRUE(d.HasMode("CW"));
  EXPECT_FALSE(d.HasMode(""));  // the empty elements are no mode
  EXPECT_TRUE(d.HasBand('c'));
  EXPECT_FALSE(d.HasBand('\0'));
  EXPECT_EQ(d.ClassCount(), 2);
  EXPECT_EQ(d.Class(2)->Description, "B: 40 m");
  EXPECT_EQ(d.Class(0), nullptr);
  EXPECT_EQ(d.Class(21), nullptr);
  EXPECT_EQ(d.Period(11), nullptr);
  EXPECT_FALSE(d.Period(1)->InUse());
}

TEST(ContestDefinition, CodedFieldsReadByTheirNames) {
  ContestDefinition d;
  d.ReceivedExchangeKinds = {4, 99, 0};
  d.SentExchangeKinds = {7, 6, 0};
  d.MultiplierKinds = ByteSet{2, 17};
  d.OutputKinds = ByteSet{3, 13};
  d.DupeRule = 4;
  d.MultiplierScope = 2;
  EXPECT_EQ(d.ReceivedKind(0), ExchangeKind::kDok);
  EXPECT_EQ(d.ReceivedKind(1), ExchangeKind::kCaptioned);
  EXPECT_EQ(d.ReceivedKind(2), ExchangeKind::kNone);
  EXPECT_EQ(d.ReceivedKind(3), ExchangeKind::kNone);  // there is no fifth exchange field
  EXPECT_TRUE(IsSerialNumber(d.SentKind(0)));
  EXPECT_TRUE(IsLocator(d.SentKind(1)));
  EXPECT_TRUE(d.HasMultiplierKind(MultiplierKind::kDxcc));
  EXPECT_TRUE(d.HasMultiplierKind(MultiplierKind::kLdk));
  EXPECT_FALSE(d.HasMultiplierKind(MultiplierKind::kDok));
  EXPECT_TRUE(d.Offers(OutputMenuEntry::kStf));
  EXPECT_TRUE(d.Offers(OutputMenuEntry::kEdi));
  EXPECT_FALSE(d.Offers(OutputMenuEntry::kCabrillo));
  EXPECT_EQ(d.NamedDupeRule(), DupeRule::kBandAndPeriod);
  EXPECT_EQ(d.NamedMultiplierScope(), MultiplierScope::kPerBandAndMode);
}

}  // namespace
}  // namespace korvelant

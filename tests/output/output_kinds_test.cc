// Output kinds: names and numbers, file names proposed for them, the save dialog's texts and
// which kinds a contest's menu offers.
#include "output/output_kinds.h"

#include <gtest/gtest.h>

#include <set>

namespace korvelant {
namespace {

// Each slash in the call becomes an underscore, so a call such as "PA/DL1ABC/MM" yields a single
// file-name component; a call without slashes passes through unchanged.
TEST(OwnCallForFile, ReplacesEverySlash) {
  EXPECT_EQ(OwnCallForFile("DL1ABC"), "DL1ABC");
  EXPECT_EQ(OwnCallForFile("DL1ABC/P"), "DL1ABC_P");
  EXPECT_EQ(OwnCallForFile("PA/DL1ABC/MM"), "PA_DL1ABC_MM");
}

// An empty class name gives no suffix. Any other name gets a leading hyphen, with colons dropped,
// dots turned into hyphens, and slashes, backslashes and commas turned into underscores, while
// blanks are kept; for example "M: S.O./2" becomes "-M S-O-_2".
TEST(ClassForFile, Table) {
  struct Case {
    const char* name;
    const char* expected;
  };
  for (const Case& c :
       {Case{"", ""}, Case{"Klasse A", "-Klasse A"}, Case{"A: 80 m", "-A 80 m"},  // colon removed
        Case{"Kl.A/B", "-Kl-A_B"},                                                // dot and slash
        Case{"SO\\LP,QRP", "-SO_LP_QRP"},  // backslash, comma
        Case{"M: S.O./2", "-M S-O-_2"}}) {
    EXPECT_EQ(ClassForFile(c.name), c.expected) << c.name;
  }
}

// The third field of each class is the name the file names use: type 1 yields "Klasse A", type 2
// yields "Kl.B: 40/80", and the third class has none; OutputKinds lists the menu entries offered.
ContestDefinition WithClasses() {
  ContestDefinition d;
  d.Classes[0] = {"A: 80 m", 0, "Klasse A"};
  d.Classes[1] = {"B: 40 m", 0, "Kl.B: 40/80"};
  d.Classes[2] = {"C: ohne Namen", 0, ""};
  d.OutputKinds = {1, 2, 3, 4, 5, 6};
  return d;
}

// Type 0 means no class is chosen; type n picks class n, so type 2 gives "Kl.B: 40/80", which
// becomes "-Kl-B 40_80" before "-multi.txt". Cabrillo and EDI carry no class part, and paper kinds
// propose no file name at all.
TEST(ProposedFileName, Table) {
  const ContestDefinition d = WithClasses();
  struct Case {
    ExportKind kind;
    const char* call;
    uint8_t type;
    const char* expected;
  };
  for (const Case& c : {
           Case{ExportKind::kCoverFile, "DL1ABC", 0, "DL1ABC.SUM"},  // no class chosen
           Case{ExportKind::kQsoListFile, "DL1ABC/P", 0, "DL1ABC_P.ALL"},
           Case{ExportKind::kQsoListFile, "DL1ABC", 1, "DL1ABC-Klasse A.ALL"},
           Case{ExportKind::kMultiListFile, "DL1ABC", 2, "DL1ABC-Kl-B 40_80-multi.txt"},
           Case{ExportKind::kEdi, "DL1ABC", 3, "DL1ABC.EDI"},           // a class without a name
           Case{ExportKind::kCabrillo, "DL1ABC/P", 1, "DL1ABC_P.CAB"},  // never a class part
           Case{ExportKind::kCsv, "DL1ABC", 1, "DL1ABC-Klasse A.CSV"},
           Case{ExportKind::kPaperQsoList, "DL1ABC", 1, ""},
       }) {
    EXPECT_EQ(ProposedFileName(c.kind, c.call, d, c.type), c.expected) << c.expected;
  }
}

// The hint and the filter both name the proposed file, with the call's slashes already replaced;
// the filter is the kind's description with its pattern, a bar, then the file name.
TEST(SaveDialogTexts, NameTheKindCallAndExtension) {
  EXPECT_EQ(SaveHintText(ExportKind::kCoverFile, "DL1ABC/P"),
            "Geben Sie im folgenden Dialog an, wohin die E-Log - Deckblattdatei DL1ABC_P.SUM "
            "gespeichert werden soll.");
  EXPECT_EQ(SaveHintText(ExportKind::kMultiListFile, "DL1ABC"),
            "Geben Sie im folgenden Dialog an, wohin die E-Log - Multi-Checkliste "
            "DL1ABC-multi.txt gespeichert werden soll.");
  EXPECT_EQ(SaveFilterText(ExportKind::kEdi, "DL1ABC"), "EDI-Datei (*.EDI)|DL1ABC.EDI");
  EXPECT_EQ(KindInfo(ExportKind::kMultiListFile).default_extension, "txt");
  EXPECT_EQ(CannotCreateText("/x/DL1ABC.SUM"),
            "Die Datei /x/DL1ABC.SUM konnte nicht erstellt werden.");
  EXPECT_EQ(CreatedText("DL1ABC.ALL"), "Datei DL1ABC.ALL wurde erstellt.");
}

// A kind is found by its lower-case name or its number, and only exactly. Unused numbers such as 2
// and 6, numbers out of range, other capitalisation, a leading blank and trailing characters all
// give nullopt.
TEST(ExportKindFromText, NamesAndNumbers) {
  EXPECT_EQ(ExportKindFromText("cover"), ExportKind::kCoverFile);
  EXPECT_EQ(ExportKindFromText("7"), ExportKind::kCoverFile);
  EXPECT_EQ(ExportKindFromText("16"), ExportKind::kEdi);
  EXPECT_EQ(ExportKindFromText("paper-multi"), ExportKind::kPaperMultiList);
  EXPECT_EQ(ExportKindFromText("cabrillo3"), ExportKind::kCabrillo3);
  EXPECT_EQ(ExportKindFromText("adif3"), ExportKind::kAdif3);
  for (const char* bad : {"", "2", "6", "17", "101", "0", "-1", "7x", "Cover", " 7"}) {
    EXPECT_EQ(ExportKindFromText(bad), std::nullopt) << bad;
  }
  // Every kind has a distinct name, and the numbered ones round-trip.
  std::set<std::string_view> names;
  for (const ExportKindInfo& info : ExportKinds()) {
    EXPECT_TRUE(names.insert(info.name).second) << info.name;
    // A number of 0 marks a kind that has no number, so it is left out of the round trip.
    if (info.number != 0) {
      EXPECT_EQ(ExportKindFromNumber(info.number), info.kind);
    }
  }
  // There are 16 kinds, and each name is used once.
  EXPECT_EQ(names.size(), 16u);
}

TEST(ExportKindOf, EveryMenuCodeRunsItsKind) {
  // Every menu entry's code, as OutputOf gives it, names the kind of the same number.
  for (int element = 1; element <= 13; ++element) {
    // Element 11 is skipped because OutputOf gives no entry for it.
    if (element == 11) continue;  // no menu entry has this element
    const OutputKind output = OutputOf(static_cast<OutputMenuEntry>(element));
    const std::optional<ExportKind> kind = ExportKindOf(output, 'I');
    ASSERT_TRUE(kind.has_value()) << element;
    EXPECT_EQ(KindInfo(*kind).number, Number(output)) << element;
  }
  // The contest type decides the total file: type 'I' keeps the total file, while type 'P' turns
  // it into STF. CSV stays CSV under either type.
  EXPECT_EQ(ExportKindOf(OutputKind::kTotalFile, 'I'), ExportKind::kTotalFile);
  EXPECT_EQ(ExportKindOf(OutputKind::kTotalFile, 'P'), ExportKind::kStf);
  EXPECT_EQ(ExportKindOf(OutputKind::kCsv, 'P'), ExportKind::kCsv);
  EXPECT_EQ(ExportKindOf(OutputKind::kCabrillo3, 'I'), ExportKind::kCabrillo3);
  EXPECT_EQ(ExportKindOf(OutputKind::kAdif3, 'I'), ExportKind::kAdif3);
  // Numbers that no output kind has yield nullopt rather than some default kind.
  for (int bad : {0, 2, 6, 17, 100, 103}) {
    EXPECT_EQ(ExportKindOf(static_cast<OutputKind>(bad), 'I'), std::nullopt) << bad;
  }
}

// Kinds tied to a menu entry follow the definition's OutputKinds list, while the total file and
// CSV are offered even when that list leaves them out.
TEST(MenuOffers, FollowsTheDefinitionsOutputKinds) {
  const ContestDefinition d = WithClasses();                // menu entries 1..6
  EXPECT_TRUE(MenuOffers(d, ExportKind::kCoverFile));       // entry 1
  EXPECT_TRUE(MenuOffers(d, ExportKind::kPaperQsoList));    // entry 6
  EXPECT_FALSE(MenuOffers(d, ExportKind::kPaperBandList));  // entry 7
  EXPECT_FALSE(MenuOffers(d, ExportKind::kCabrillo));       // entry 9
  EXPECT_FALSE(MenuOffers(d, ExportKind::kEdi));            // entry 13
  EXPECT_TRUE(MenuOffers(d, ExportKind::kTotalFile));       // always
  EXPECT_TRUE(MenuOffers(d, ExportKind::kCsv));             // always
  // Types '5' and 'P' both map the total file to STF.
  EXPECT_EQ(TotalFileKindFor('5'), ExportKind::kStf);
  EXPECT_EQ(TotalFileKindFor('P'), ExportKind::kStf);
  EXPECT_EQ(TotalFileKindFor('I'), ExportKind::kTotalFile);
}

}  // namespace
}  // namespace korvelant

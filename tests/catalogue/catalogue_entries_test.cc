// Every catalogue entry, class group by class group, against the expected listings in
// tests/data/catalogue/definitions.txt (one block per class group: the complete listing of the
// group of class 0, and for every other group the lines in which it differs from class 0).
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/contest_catalogue.h"
#include "catalogue/definition_listing.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "base/code_page.h"
#include "base/date_time.h"
#include "test_paths.h"

namespace korvelant {
namespace {

using ::testing::ElementsAreArray;

// The inputs the expected listings were written for.
CatalogueInputs ListingInputs() {
  // The expected listings depend on these dates and own-station values. ListingOf builds both the
  // checked class and, through ExpectedLines, the class 0 base with them, so both sides see the
  // same inputs.
  CatalogueInputs in;
  in.StartDate = *ParseDateText("15.06.2010", "dd.mm.yyyy");
  in.Today = *ParseDateText("02.03.2011", "dd.mm.yyyy");
  in.OwnDok = "I01";
  in.OwnPostcode = "26123";
  in.OwnLdk = "WST";
  in.ExtraNumber = 7;
  in.ClubCode = "NV123";
  in.OwnLocator = "JO43XD";
  return in;
}

// One bracketed block of definitions.txt: the contest code, the classes it covers, and either a
// complete listing or, when like_class0 is set, only the lines that replace class 0's lines with
// the same key.
struct ExpectedBlock {
  char code = 0;
  std::vector<int> classes;
  bool like_class0 = false;
  std::vector<std::string> lines;  // UTF-8
  std::string message;             // UTF-8
  // The file line of the block's header, reported in failures and traces so a mismatch leads back
  // to the data.
  int line_number = 0;
};

// Gives gtest a short description of a parameter for its messages, so it does not print the
// block's fields.
void PrintTo(const ExpectedBlock& b, std::ostream* os) {
  *os << "contest type " << b.code << ", definitions.txt line " << b.line_number;
}

// The text before the first '=', e.g. "A=1" gives "A"; a line without '=' makes find return npos,
// so the whole line is its key.
std::string Key(const std::string& line) {
  return line.substr(0, line.find('='));
}

// Blank lines and ';' lines are skipped, '[' opens a new block, "#message=" sets the current
// block's message, and any other line joins its listing; lines before the first header are
// dropped, and a missing file gives no blocks.
std::vector<ExpectedBlock> LoadBlocks() {
  std::vector<ExpectedBlock> blocks;
  std::ifstream file(std::string(KORVELANT_TEST_DATA) + "/catalogue/definitions.txt");
  std::string line;
  int number = 0;
  while (std::getline(file, line)) {
    ++number;
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      ExpectedBlock b;
      b.line_number = number;
      std::string head = line.substr(1, line.find(']') - 1);
      // The suffix " : like 0" is nine characters long, which is why nine are cut below: "[B 2 3 :
      // like 0]" leaves head "B 2 3".
      b.like_class0 = head.ends_with(" : like 0");
      if (b.like_class0) head.resize(head.size() - 9);
      std::istringstream words(head);
      std::string code;
      words >> code;
      // Only the first character of the first word is the code; the following words are read as
      // class numbers until one fails to parse.
      b.code = code[0];
      for (int c; words >> c;) b.classes.push_back(c);
      blocks.push_back(b);
    } else if (!blocks.empty() && line.starts_with("#message=")) {
      blocks.back().message = line.substr(9);
    } else if (!blocks.empty()) {
      blocks.back().lines.push_back(line);
    }
  }
  return blocks;
}

const std::vector<ExpectedBlock>& Blocks() {
  // The file is read once on first use; the parameter generator and the coverage test share the
  // result.
  static const std::vector<ExpectedBlock> blocks = LoadBlocks();
  return blocks;
}

struct Listing {
  std::vector<std::string> lines;
  std::string message;
};

Listing ListingOf(char code, int class_number) {
  CatalogueBuild build =
      BuildContestDefinition(code, static_cast<uint8_t>(class_number), ListingInputs());
  Listing out;
  // The build's texts are Windows-1252 and definitions.txt is UTF-8, so every line and the message
  // are converted before comparing.
  for (const auto& l : DefinitionLines(build)) out.lines.push_back(Windows1252ToUtf8(l));
  out.message = Windows1252ToUtf8(build.Message);
  return out;
}

// The expected listing of a block: its own lines, or class 0's listing with its lines in place.
std::vector<std::string> ExpectedLines(const ExpectedBlock& b) {
  if (!b.like_class0) return b.lines;
  std::vector<std::string> lines = ListingOf(b.code, 0).lines;
  // Each changed line replaces every class 0 line with the same key, not only the first; a key
  // class 0 lacks is reported, and the changed line is then not added.
  for (const auto& changed : b.lines) {
    bool found = false;
    for (auto& l : lines) {
      if (Key(l) == Key(changed)) {
        l = changed;
        found = true;
      }
    }
    EXPECT_TRUE(found) << "no line " << Key(changed) << " in the listing of class 0";
  }
  return lines;
}

class CatalogueEntry : public ::testing::TestWithParam<ExpectedBlock> {};

TEST_P(CatalogueEntry, ClassGroupYieldsItsListing) {
  const ExpectedBlock& b = GetParam();
  // Without classes the loop below would check nothing and the block would pass.
  ASSERT_FALSE(b.classes.empty()) << "definitions.txt line " << b.line_number;
  // Computed once, because every class of the group must give the same listing.
  std::vector<std::string> expected = ExpectedLines(b);
  for (int c : b.classes) {
    SCOPED_TRACE("contest type " + std::string(1, b.code) + ", class " + std::to_string(c) +
                 " (definitions.txt line " + std::to_string(b.line_number) + ")");
    Listing actual = ListingOf(b.code, c);
    EXPECT_THAT(actual.lines, ElementsAreArray(expected));
    EXPECT_EQ(actual.message, b.message);
  }
}

std::string BlockName(const ::testing::TestParamInfo<ExpectedBlock>& info) {
  const ExpectedBlock& b = info.param;
  // Test names are case-sensitive, so 'L' and 'l' stay apart; '_' keeps digits readable.
  std::string name = std::string(1, b.code) + "_class";
  // E.g. code 'B' with classes 2 and 3 gives "B_class_2_3".
  for (int c : b.classes) name += "_" + std::to_string(c);
  return name;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueEntry, ::testing::ValuesIn(Blocks()), BlockName);

TEST(CatalogueEntries, EveryCodeOfTheCatalogueHasExpectedListings) {
  std::set<char> listed;
  for (const auto& b : Blocks()) listed.insert(b.code);
  std::string_view codes = CatalogueCodes();
  // Comparing sets fails both for a catalogue code without a block and for a block whose code the
  // catalogue lacks; the count also pins the catalogue at 44 codes.
  EXPECT_EQ(listed, std::set<char>(codes.begin(), codes.end()));
  EXPECT_EQ(codes.size(), 44u);
}

TEST(CatalogueEntries, EveryCodeOfTheCatalogueHasAnEntry) {
  for (char code : CatalogueCodes()) {
    SCOPED_TRACE(std::string(1, code));
    EXPECT_TRUE(HasCatalogueEntry(code));
    // Class 1 is built for each code only to see that the names and at least one class are filled.
    CatalogueBuild b = BuildContestDefinition(code, 1, ListingInputs());
    EXPECT_FALSE(b.Definition.ContestName.empty());
    EXPECT_FALSE(b.Definition.EditionName.empty());
    EXPECT_GE(b.Definition.ClassCount(), 1);
  }
}

}  // namespace
}  // namespace korvelant

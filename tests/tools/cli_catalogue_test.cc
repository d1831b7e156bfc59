// korvelant-cli catalogue, run as a user runs it.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/contest_catalogue.h"
#include "catalogue/definition_listing.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "base/code_page.h"
#include "base/date_time.h"

#include "tools/cli_runner.h"

namespace korvelant {
namespace {

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Result of one catalogue run: the exit status, standard output split into lines, and standard
// error kept whole.
struct CliRun {
  int status = -1;
  std::vector<std::string> out;  // stdout lines
  std::string err;
};

// Puts the "catalogue" subcommand before the given words, runs the program through
// cli_test::RunCli, and copies its status, output lines and error text into the local result.
CliRun RunCli(const std::vector<std::string>& args) {
  std::vector<std::string> line{"catalogue"};
  line.insert(line.end(), args.begin(), args.end());
  cli_test::CliRun run = cli_test::RunCli(line);
  return CliRun{run.status, run.OutLines(), run.err};
}

// The output must equal, line by line and in order, what DefinitionLines gives for the same code,
// class and inputs built inside the test.
TEST(CliCatalogue, PrintsTheBuiltDefinitionLineByLine) {
  CliRun run = RunCli({"V", "8", "--start-date", "15.06.2010", "--today", "02.03.2011", "--own-dok",
                       "V01", "--own-postcode", "17033", "--locator", "JO63AB"});
  ASSERT_EQ(run.status, 0) << run.err;
  CatalogueInputs in;
  // The dates go in the same dd.mm.yyyy form the program accepts on its command line, so both
  // sides parse the same day.
  in.StartDate = *ParseDateText("15.06.2010", "dd.mm.yyyy");
  in.Today = *ParseDateText("02.03.2011", "dd.mm.yyyy");
  in.OwnDok = "V01";
  in.OwnPostcode = "17033";
  in.OwnLocator = "JO63AB";
  std::vector<std::string> expected;
  // The definition lines are Windows-1252 while the program prints UTF-8, so each expected line is
  // converted; a one-byte letter such as the one in Class.8 then becomes the two bytes checked
  // below.
  for (const auto& l : DefinitionLines(BuildContestDefinition('V', 8, in))) {
    expected.push_back(Windows1252ToUtf8(l));
  }
  // ElementsAreArray checks the count and the order as well as the content, so a missing, extra or
  // reordered line fails here.
  EXPECT_THAT(run.out, ElementsAreArray(expected));
  EXPECT_EQ(run.out.front(), "ListenerLog=0");
  EXPECT_EQ(run.out.back(), "UsesEvaluationRecord=0");
  EXPECT_THAT(run.out, Contains("PartnerDokList.Doks=1:MCM,3:MVP,4:Z87,5:Z89,6:YLV,7:DVV"));
  EXPECT_THAT(run.out, Contains("Class.8=G:G\xC3\xA4ste|0|Klasse G"));  // UTF-8 on the terminal
  EXPECT_EQ(run.err, "");
}

// Each case gives the words after "catalogue" and one line that must appear in the output. The
// expectations pin down how options become values: postcode 26123 appears as 26, extra number 3 as
// 03, -1 as NM, and a bare code with no class as class 1's settings.
TEST(CliCatalogue, OptionsFeedTheOwnStationValues) {
  struct Case {
    std::vector<std::string> args;
    const char* line;
  };
  const Case cases[] = {
      {{"I", "2", "--own-dok", "I01"}, "SentExchangeValues=I01||"},
      {{"I", "2"}, "Bands=c"},
      {{"I"}, "Bands=b"},  // no class picked yet: class 1's settings
      {{"4", "1", "--own-ldk", "WST", "--extra-number", "99"}, "SentExchangeValues=WST|99|"},
      {{"i", "1", "--club-code", "N-17"}, "SentExchangeValues=N-17||"},
      {{"5", "1", "--own-postcode", "26123"}, "SentExchangeValues=26||"},
      {{"F", "3", "--own-dok", "B01", "--locator", "JO50AB"}, "SentExchangeValues=|B01|JO50"},
      {{"P", "1"}, "SentExchangeValues=XX||"},
      {{"P", "1", "--extra-number", "3"}, "SentExchangeValues=03||"},
      {{"6", "1", "--extra-number", "-1"}, "SentExchangeValues=NM||"},
      {{"N", "1", "--today", "02.03.2011"}, "DefaultStartDate=02.03.2011"},
      {{"V", "1", "--start-date", "15.06.2010"}, "ContestName=MVP-Contest 2010"},
      {{"B", "1", "--own-dok", "P23"}, "ExcludedDok=P23"},
      {{"T", "1", "--own-dok", "X01"}, "ContestName=Th\xC3\xBCringen-Contest"},
  };
  for (const Case& c : cases) {
    CliRun run = RunCli(c.args);
    // The expected line goes into the message because the loop otherwise gives no hint of which
    // case failed.
    EXPECT_EQ(run.status, 0) << c.line << ": " << run.err;
    EXPECT_THAT(run.out, Contains(c.line));
  }
}

// A listener section still exits with 0 and prints its definition with ListenerLog=1, while the
// message goes only to standard error.
TEST(CliCatalogue, ListenerSectionOfRheinlandPfalzShowsItsMessage) {
  CliRun run = RunCli({"h", "6"});
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.err, HasSubstr("SWL wird nicht unterst\xC3\xBCtzt"));
  EXPECT_THAT(run.out, Contains("ListenerLog=1"));
}

// A code with no catalogue entry is not an error: the program warns on standard error and still
// prints the empty definition's defaults, such as every output kind and a blank name.
TEST(CliCatalogue, CodeWithoutEntryPrintsTheEmptyDefinition) {
  CliRun run = RunCli({"M", "1"});
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.err, HasSubstr("no catalogue entry"));
  EXPECT_THAT(run.out, Contains("OutputKinds=1,2,3,4,5,6,7"));
  EXPECT_THAT(run.out, Contains("ContestName="));
  EXPECT_THAT(run.out, Contains("UsesEvaluationRecord=0"));
}

// Each bad command line must exit with 64, print nothing on standard output and say something on
// standard error. The cases cover a missing or two-letter code, a class of 256 or -1, a non-number
// class, an extra word, a date in the wrong form or one that does not exist, values that are too
// long or not whole numbers, an unknown option and an option with no value.
TEST(CliCatalogue, RefusesBadArgumentsWithoutPrintingADefinition) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"II"},
      {"I", "256"},
      {"I", "-1"},
      {"I", "x"},
      {"I", "1", "2"},
      {"I", "--start-date", "2010-06-15"},
      {"I", "--today", "31.02.2011"},
      {"A", "--own-ldk", "ABCD"},
      {"I", "--own-dok", "A234567890123X"},
      {"I", "--extra-number", "1.5"},
      {"I", "--bogus", "1"},
      {"I", "--own-dok"},
  };
  for (const auto& args : cases) {
    CliRun run = RunCli(args);
    std::string shown;
    // Joins the words into one string so a failure message shows which case it was.
    for (const auto& a : args) shown += a + " ";
    EXPECT_EQ(run.status, 64) << shown;
    EXPECT_THAT(run.out, IsEmpty()) << shown;
    EXPECT_NE(run.err, "") << shown;
  }
}

}  // namespace
}  // namespace korvelant

// korvelant-cli export, run as a process on a data directory written through the file objects:
// the kind list, files by name and number, standard output, paper as drawing calls and as PDF,
// the options, the exit statuses, and that nothing stored changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "output/output_fixture.h"
#include "output/output_kinds.h"
#include "tools/cli_runner.h"

namespace korvelant {
namespace {

namespace fs = std::filesystem;
using testing::Expected;
using testing::MakeContest;
using testing::MakeMarker;
using testing::MakeQso;
using testing::ReadFileBytes;

// Each test starts from one stored contest, number 1, with its evaluation record and six log
// records, among them a marker, a record with an empty exchange, an overlong call and one with no
// date.
class CliExport : public testing::OutputFixture {
 protected:
  void SetUp() override {
    OutputFixture::SetUp();
    StoreSettings({});
    EvaluationRecord evaluation;
    evaluation.Set(evaluation::kEvalQso, 1, 5);
    evaluation.Set(evaluation::kEvalPoints, 1, 8);
    evaluation.Set(evaluation::kEvalMulti, 1, 3);
    evaluation.Set(evaluation::kEvalColumnMulti1, 1, 3);
    ContestRecord contest = MakeContest('I', 1, "DL1NOR", "I01");
    contest.Set(contest::kUsesEvaluationRecord, true);
    // StoreContest returns the new contest's number; every command below addresses it as "1".
    ASSERT_EQ(StoreContest(contest, evaluation), 1);
    std::vector<QsoRecord> qsos = {
        MakeQso({"DL1ABC", "03.10.2008", "08:01", 'b', "SSB", "59 I01", "59 I05", 2, "I05",
                 "Hans;Bremen"}),
        MakeMarker('b'),
        MakeQso({"DF0NOR", "03.10.2008", "08:05", 'b', "CW", "599I01", "599Z02", 2, "Z02", "Club"}),
        MakeQso({"OE3XYZ", "03.10.2008", "08:07", 'b', "SSB", "59 I01", "59 ", 1, "", ";Wien"}),
        MakeQso({"DL2AAAAAA/MM", "03.10.2008", "08:10", 'b', "SSB", "59 I01", "59 L12", 1, "L12",
                 "Eva;Kiel"}),
        MakeQso({"DL3ZZ", "", "08:12", 'c', "CW", "599I01", "599I12", 2, "I12", ""}),
    };
    StoreQsos(1, qsos);
  }

  // Runs "korvelant-cli export ARGS" in the data directory ('...' quotes a word); returns the
  // exit status. The command starts the storage system of its own process, so the test's one is
  // stopped meanwhile (everything it wrote is then on the disk).
  int Run(const std::string& args, const std::string& directory = "") {
    // Storage is stopped so the program's process finds everything on disk, and restarted
    // afterwards so the fixture's storage is running again for its next step.
    StopStorage();
    const cli_test::CliRun run =
        cli_test::RunCliWords("export " + args, {"", directory.empty() ? dir_ : directory});
    EXPECT_TRUE(StartStorage().ok());
    EndStorageStartup();
    out_ = run.out;
    err_ = run.err;
    return run.status;
  }

  // Maps each top-level file name in the data directory to its bytes, so two snapshots compare
  // equal only if no file was added, removed or changed.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      files[entry.path().filename().string()] = ReadFileBytes(entry.path());
    }
    return files;
  }

  std::string out_;
  std::string err_;
};

// With only a contest number the command lists the kinds: numbered kinds first, then kinds without
// a number shown as "-". The Menu column tells whether this contest's menu offers the kind, and
// the proposed names use the call and class, except for the Cabrillo file.
TEST_F(CliExport, ListsEveryKindWithMenuAndProposedName) {
  ASSERT_EQ(Run("1"), 0) << err_;
  EXPECT_EQ(out_,
            "Kind  Name         Menu  File\n"
            "   1  paper-cover  yes   DL1NOR-Klasse A-paper-cover.pdf\n"
            "   3  paper-multi  no    DL1NOR-Klasse A-paper-multi.pdf\n"
            "   4  paper-bands  no    DL1NOR-Klasse A-paper-bands.pdf\n"
            "   5  paper-qso    yes   DL1NOR-Klasse A-paper-qso.pdf\n"
            "   7  cover        yes   DL1NOR-Klasse A.SUM\n"
            "   8  qso-list     yes   DL1NOR-Klasse A.ALL\n"
            "   9  stf          yes   DL1NOR-Klasse A.STF\n"
            "  10  adif         yes   DL1NOR-Klasse A.ADI\n"
            "  11  cabrillo     no    DL1NOR.CAB\n"
            "  12  band-list    no    DL1NOR-Klasse A.BND\n"
            "  13  total        yes   DL1NOR-Klasse A.TXT\n"
            "  14  csv          yes   DL1NOR-Klasse A.CSV\n"
            "  15  multi-list   no    DL1NOR-Klasse A-multi.txt\n"
            "  16  edi          no    DL1NOR-Klasse A.EDI\n"
            "   -  cabrillo3    yes   DL1NOR-Klasse A.log\n"
            "   -  adif3        yes   DL1NOR-Klasse A.adi\n");
}

// "-" sends the file to standard output with standard error left empty. A kind can be named
// (qso-list) or numbered (14).
TEST_F(CliExport, StandardOutputCarriesTheFileBytesAndNothingElse) {
  ASSERT_EQ(Run("1 qso-list -"), 0) << err_;
  EXPECT_EQ(out_, Expected("nordsee_qso_list.ALL"));
  EXPECT_EQ(err_, "");
  ASSERT_EQ(Run("1 14 -"), 0) << err_;
  EXPECT_EQ(out_, Expected("nordsee.CSV"));
}

// With no destination the file is written under its proposed name and a message reports it on
// standard error; --now fixes the date so the cover can match its expected file.
TEST_F(CliExport, DefaultFileIsTheProposedNameAndTheMessageSaysSo) {
  ASSERT_EQ(Run("1 8"), 0) << err_;
  EXPECT_EQ(ReadFileBytes(fs::path(dir_) / "DL1NOR-Klasse A.ALL"),
            Expected("nordsee_qso_list.ALL"));
  EXPECT_EQ(err_, "Datei DL1NOR-Klasse A.ALL wurde erstellt.\n");
  EXPECT_EQ(out_, "");
  // The cover sheet names no created file, as in the program.
  ASSERT_EQ(Run("1 cover mine.sum --now '04.10.2008 12:00:00'"), 0) << err_;
  EXPECT_EQ(ReadFileBytes(fs::path(dir_) / "mine.sum"), Expected("nordsee_cover.SUM"));
  EXPECT_EQ(err_, "");
}

// A kind the menu does not offer is still written, with only a note added on standard error.
TEST_F(CliExport, KindTheMenuDoesNotOfferIsWrittenWithANote) {
  ASSERT_EQ(Run("1 band-list -"), 0) << err_;
  EXPECT_EQ(out_, Expected("nordsee.BND"));
  EXPECT_EQ(err_, "note: the output menu of this contest does not offer \"band-list\"\n");
}

TEST_F(CliExport, NowFixesTheDateTheFilesCarry) {
  ASSERT_EQ(Run("1 cover - --now '05.10.2008 10:00:00'"), 0) << err_;
  EXPECT_NE(out_.find("Datum: 05.10.2008"), std::string::npos) << out_;
}

// Each --edi sets one field by name, lower case accepted, and a \n in the value becomes a CRLF
// line break in the file.
TEST_F(CliExport, EdiFieldsAreSetAfterTheOpeningValues) {
  ASSERT_EQ(Run("1 edi - --edi rname=Hein --edi 'rremarks=Zeile 1\\nZeile 2'"), 0) << err_;
  EXPECT_NE(out_.find("RName=Hein\r\n"), std::string::npos) << out_;
  EXPECT_NE(out_.find("Zeile 1\r\nZeile 2\r\n"), std::string::npos) << out_;
  // The opening values stay where no field was given.
  EXPECT_NE(out_.find("PCall=DL1NOR\r\n"), std::string::npos) << out_;
}

// The question is printed on standard error either way; without --yes its answer is No, and the
// two answers give different files.
TEST_F(CliExport, AdifQuestionIsAnsweredNoOrYesWithYes) {
  ASSERT_EQ(Run("1 adif -"), 0) << err_;
  EXPECT_EQ(err_, "Von der Kontrollnummer nur RS(T) exportieren? [Nein]\n");
  const std::string no = out_;
  ASSERT_EQ(Run("1 adif - --yes"), 0) << err_;
  EXPECT_EQ(err_, "Von der Kontrollnummer nur RS(T) exportieren? [Ja]\n");
  EXPECT_NE(out_, no);
}

// Paper kinds sent to standard output become drawing-call text: a begin line with the contest
// name, a font line, text lines with coordinates, and a closing end. The name is checked in its
// one-byte form, not UTF-8, and the semicolon in the log remark is printed as a slash.
TEST_F(CliExport, PaperToStandardOutputIsTheDrawingCalls) {
  ASSERT_EQ(Run("1 paper-qso -"), 0) << err_;
  EXPECT_EQ(out_.rfind(
                "begin Kurzwellenaktivit\xE4tstag des Distriktes Nordsee\nfont Courier New 9\n", 0),
            0u)
      << out_;
  EXPECT_NE(out_.find("\ntext 330 533    1 031008 0801 DL1ABC         80   SSB    59  I01   59  I05"
                      "   2 Hans/Bremen\n"),
            std::string::npos)
      << out_;
  EXPECT_EQ(out_.substr(out_.size() - 4), "end\n");
}

// The same paper kind written to a file becomes a PDF using the Courier font with WinAnsi
// encoding, and the test expects one page for these records.
TEST_F(CliExport, PaperToAFileIsAPdf) {
  ASSERT_EQ(Run("1 paper-qso"), 0) << err_;
  const std::string pdf = ReadFileBytes(fs::path(dir_) / "DL1NOR-Klasse A-paper-qso.pdf");
  EXPECT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
  EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
  EXPECT_NE(pdf.find("/BaseFont /Courier /Encoding /WinAnsiEncoding"), std::string::npos);
  EXPECT_NE(pdf.find("(   1 031008 0801 DL1ABC         80   SSB    59  I01   59  I05   2 "
                     "Hans/Bremen) Tj"),
            std::string::npos);
  EXPECT_NE(pdf.find("/Count 1 >>"), std::string::npos);
}

// Usage errors exit with 64; an unknown contest and a file that cannot be created exit with 1.
TEST_F(CliExport, ExitStatuses) {
  struct Case {
    const char* args;
    int status;
  };
  for (const Case& c : {
           Case{"", 64},         // no contest number
           Case{"x", 64},        // not a number
           Case{"1 17", 64},     // no such kind number
           Case{"1 qso", 64},    // no such kind name
           Case{"1 8 a b", 64},  // too many arguments
           Case{"1 8 - --now 05.10.2008", 64}, Case{"1 8 - --now", 64},
           Case{"1 edi - --edi nofield=1", 64}, Case{"1 edi - --edi rname", 64},
           Case{"1 8 - --fast", 64}, Case{"2", 1},  // no such contest
           Case{"1 8 no/such/dir/x.ALL", 1},        // cannot be created
       }) {
    EXPECT_EQ(Run(c.args), c.status) << c.args << "\n" << err_;
  }
  // Run once more to check the exact message for the file that could not be created.
  ASSERT_EQ(Run("1 8 no/such/dir/x.ALL"), 1);
  EXPECT_EQ(err_, "Die Datei no/such/dir/x.ALL konnte nicht erstellt werden.\n");
}

// Every kind is written by name and, where its number is not 0, by number with --yes, all to
// standard output. Since no run writes into the directory, the snapshot taken before must equal
// the one taken after.
TEST_F(CliExport, EveryKindIsWrittenAndNothingStoredChanges) {
  const auto before = Snapshot();
  ASSERT_EQ(Run("1"), 0) << err_;
  // Every kind, by number where it has one and by name, whether the menu offers it or not.
  for (const ExportKindInfo& info : ExportKinds()) {
    const std::string by_name = "1 " + std::string(info.name) + " -";
    ASSERT_EQ(Run(by_name), 0) << by_name << "\n" << err_;
    EXPECT_FALSE(out_.empty()) << by_name;
    if (info.number != 0) {
      const std::string by_number = "1 " + std::to_string(info.number) + " - --yes";
      ASSERT_EQ(Run(by_number), 0) << by_number << "\n" << err_;
    }
  }
  EXPECT_EQ(Snapshot(), before);
}

// A directory without a contest file has no contest 1, so the export exits with 1 and must leave
// the directory empty.
TEST_F(CliExport, DirectoryWithoutContestFileHasNoContestAndStaysEmpty) {
  const std::string empty = dir_ + "/empty";
  fs::create_directory(empty);
  EXPECT_EQ(Run("1 8 -", empty), 1);
  EXPECT_TRUE(fs::is_empty(empty));
}

}  // namespace
}  // namespace korvelant

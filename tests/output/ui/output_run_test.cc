// Running the outputs as the output menu does, with the dialogs scripted: the files written are
// the writers' bytes, the messages and dialogs come in order, cancelling writes nothing, and a
// paper list printed to PDF reads back as the text list's lines.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QPrinter>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>

#include "base/dialogs.h"
#include "output/edi_participant.h"
#include "output/export_writer.h"
#include "output/adif_writer.h"
#include "output/memory_log.h"
#include "output/ui/output_run.h"
#include "screenshot.h"
#include "test_paths.h"

namespace korvelant {
namespace {

using formats::AgcwContext;
using formats::AgcwLog;
using formats::CrLfLines;
using formats::FileBytes;
using formats::MemoryQsoSource;
using formats::NordseeContext;
using formats::NordseeLog;

using Events = std::vector<std::string>;

// Message boxes that write into the same event list as the windows.
class EventDialogs : public Dialogs {
 public:
  // Writes into the same event list as ScriptedWindows, so message boxes and windows can be
  // checked in one combined order.
  explicit EventDialogs(Events& events) : events_(events) {}
  void ShowInfo(std::string_view text) override { events_.push_back("info: " + std::string(text)); }
  void ShowTitledInfo(std::string_view title, std::string_view text) override {
    events_.push_back("info [" + std::string(title) + "]: " + std::string(text));
  }
  // Answers every question with `answer`, true unless a test changes it; the second argument is
  // not used.
  bool AskYesNo(std::string_view text, std::string_view) override {
    events_.push_back("question: " + std::string(text));
    return answer;
  }
  bool answer = true;

 private:
  Events& events_;
};

class ScriptedWindows : public OutputWindows {
 public:
  explicit ScriptedWindows(Events& events) : events_(events) {}
  std::optional<std::string> ChooseSaveFile(const SaveRequest& request) override {
    events_.push_back("save dialog");
    requests.push_back(request);
    return save_answer;
  }
  // An empty pdf_path cancels the dialog. Otherwise the printer is turned into a PDF file at that
  // path, so a paper list becomes a readable file.
  bool ChoosePrinter(QPrinter& printer) override {
    events_.push_back("print dialog");
    if (pdf_path.empty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf_path));
    return true;
  }
  // Records the participant as it was before any change, then applies `edit`. So opened_with shows
  // the values the run proposed, not the edited ones.
  void EditParticipant(EdiParticipant& participant, const std::string& caption) override {
    events_.push_back("participant " + caption);
    opened_with = participant;
    if (edit) edit(participant);
  }
  void ShowFile(const std::string& path) override { events_.push_back("viewer " + path); }

  std::optional<std::string> save_answer;
  std::string pdf_path;  // empty: the print dialog is cancelled
  std::vector<SaveRequest> requests;
  std::function<void(EdiParticipant&)> edit;
  EdiParticipant opened_with;

 private:
  Events& events_;
};

class OutputRunTest : public ::testing::Test {
 protected:
  // Members are built in declaration order. The events_ list exists before dialogs_ and windows_
  // keep references to it, and scope_ installs dialogs_ for the whole test.
  OutputRunTest() : dialogs_(events_), scope_(&dialogs_), windows_(events_) {}
  // mkdtemp replaces the six X with a unique name and creates the folder; TearDown removes it with
  // everything written into it.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvrun.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::vector<std::filesystem::path> Files() const {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) files.push_back(e.path());
    return files;
  }

  Events events_;
  EventDialogs dialogs_;
  ScopedDialogs scope_;
  ScriptedWindows windows_;
  std::string dir_;
};

TEST_F(OutputRunTest, EveryFileKindWritesTheWritersBytesWithItsMessagesInOrder) {
  const ExportContext nordsee = NordseeContext();
  const ExportContext vhf = AgcwContext();
  // Only file kinds take part. EDI runs on the VHF context with its log; every other kind uses the
  // Nordsee context and log.
  for (const ExportKindInfo& info : ExportKinds()) {
    if (info.target != OutputTarget::kFile) continue;
    SCOPED_TRACE(std::string(info.name));
    const bool edi = info.kind == ExportKind::kEdi;
    const ExportContext& context = edi ? vhf : nordsee;
    const std::vector<QsoRecord> log = edi ? AgcwLog() : NordseeLog();
    events_.clear();
    windows_.requests.clear();
    const std::string path = dir_ + "/out-" + std::string(info.name);
    windows_.save_answer = path;
    windows_.edit = [](EdiParticipant& p) {
      p.rname = "Erika Muster";
      p.rremarks = "IC-9700\n10 Element Yagi";
    };

    MemoryQsoSource qsos(log);
    OutputResult result = RunOutput(info.kind, context, qsos, windows_);
    ASSERT_EQ(result.outcome, OutputOutcome::kWritten);
    EXPECT_EQ(result.path, path);

    // The same writer with the answers the run collected.
    ExportOptions options;
    options.adif_answer_yes = true;
    EdiParticipant participant = windows_.opened_with;
    if (edi) {
      participant.rname = "Erika Muster";
      participant.rremarks = "IC-9700\n10 Element Yagi";
      options.edi_participant = &participant;
    }
    std::ostringstream expected;
    MemoryQsoSource again(log);
    bool written = false;
    ASSERT_TRUE(WriteExportFile(info.kind, context, again, options, expected, &written).ok());
    ASSERT_TRUE(written);
    EXPECT_EQ(FileBytes(path), expected.str());

    // The expected order: the save hint first, then the save dialog. EDI adds the participant
    // dialog and ADIF adds its question. The created message and the viewer follow only for kinds
    // whose info asks for them.
    Events want = {"info [Dateiausgabe:]: " + SaveHintText(info.kind, "DL1NOR"), "save dialog"};
    if (edi) want.push_back("participant " + context.definition.ContestName);
    if (info.kind == ExportKind::kAdif)
      want.push_back("question: " + std::string(kAdifReportsQuestion));
    if (info.reports_created) want.push_back("info [Dateiausgabe:]: " + CreatedText(path));
    if (info.shown_in_viewer) want.push_back("viewer " + path);
    EXPECT_EQ(events_, want);

    // Each run asks exactly one save question, and its filter, proposed name and extension come
    // from the kind's own helpers.
    ASSERT_EQ(windows_.requests.size(), 1u);
    const SaveRequest& r = windows_.requests[0];
    EXPECT_EQ(r.filter, SaveFilterText(info.kind, "DL1NOR"));
    EXPECT_EQ(r.proposed_name, ProposedFileName(info.kind, "DL1NOR", context.definition, 1));
    EXPECT_EQ(r.default_extension, std::string(info.default_extension));
  }
}

TEST_F(OutputRunTest, TheParticipantDialogOpensWithTheContestsValuesAndItsEditsReachTheEdiFile) {
  const ExportContext context = AgcwContext();
  windows_.save_answer = dir_ + "/DL1NOR.EDI";
  windows_.edit = [](EdiParticipant& p) {
    p.pband = "432 MHz";
    p.mope1 = "DL1NOR;DL2ABC";
    p.rremarks = "Zeile eins\nZeile zwei";
  };
  // The edits change the band, operators and remarks; the checks below find them in the EDI file
  // next to the unchanged call.
  MemoryQsoSource qsos(AgcwLog());
  ASSERT_EQ(RunOutput(ExportKind::kEdi, context, qsos, windows_).outcome, OutputOutcome::kWritten);

  const EdiParticipant& opened = windows_.opened_with;
  EXPECT_EQ(opened.pcall, "DL1NOR");
  EXPECT_EQ(opened.ploc, "JO33PO");
  EXPECT_EQ(opened.padr2, "26506 Norden");
  EXPECT_EQ(opened.rpoco, "26506");
  EXPECT_EQ(opened.rcity, "Norden");
  EXPECT_EQ(opened.pclub1, "DARC");
  EXPECT_EQ(opened.pband, "144 MHz");  // the class is a 2 m class
  EXPECT_EQ(opened.psect, "A");

  const std::vector<std::string> lines = CrLfLines(FileBytes(dir_ + "/DL1NOR.EDI"));
  auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("PBand=432 MHz"));
  EXPECT_TRUE(has("MOpe1=DL1NOR;DL2ABC"));
  EXPECT_TRUE(has("PCall=DL1NOR"));
  const auto remarks = std::find(lines.begin(), lines.end(), "[Remarks]");
  ASSERT_NE(remarks, lines.end());
  // Makes sure two lines follow "[Remarks]" before they are read; the newline of the remarks
  // becomes two separate file lines.
  ASSERT_LT(remarks + 2, lines.end());
  EXPECT_EQ(remarks[1], "Zeile eins");
  EXPECT_EQ(remarks[2], "Zeile zwei");
}

// A cancelled save dialog comes after the hint, and nothing further follows. A paper kind shows no
// hint at all, only the print dialog. No file is left in the folder by either.
TEST_F(OutputRunTest, CancellingADialogWritesNothing) {
  const ExportContext context = NordseeContext();
  MemoryQsoSource qsos(NordseeLog());
  windows_.save_answer = std::nullopt;
  EXPECT_EQ(RunOutput(ExportKind::kQsoListFile, context, qsos, windows_).outcome,
            OutputOutcome::kCancelled);
  EXPECT_EQ(events_, (Events{"info [Dateiausgabe:]: " +
                                 SaveHintText(ExportKind::kQsoListFile, "DL1NOR"),
                             "save dialog"}));

  events_.clear();
  windows_.pdf_path.clear();
  EXPECT_EQ(RunOutput(ExportKind::kPaperQsoList, context, qsos, windows_).outcome,
            OutputOutcome::kCancelled);
  EXPECT_EQ(events_, Events{"print dialog"});
  EXPECT_TRUE(Files().empty());
}

// Each path fails when the file is opened. The message is the third event, after the hint and the
// save dialog, and the outcome is kNotCreated, not cancelled.
TEST_F(OutputRunTest, AFileThatCannotBeCreatedShowsTheMessageAndWritesNothing) {
  const ExportContext context = NordseeContext();
  MemoryQsoSource qsos(NordseeLog());
  const std::string cases[] = {
      dir_ + "/no-such-folder/DL1NOR.ALL",  // a folder that does not exist
      dir_,                                 // a folder, not a file
  };
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    events_.clear();
    windows_.save_answer = path;
    EXPECT_EQ(RunOutput(ExportKind::kQsoListFile, context, qsos, windows_).outcome,
              OutputOutcome::kNotCreated);
    ASSERT_EQ(events_.size(), 3u);
    EXPECT_EQ(events_[2], "info: Die Datei " + path + " konnte nicht erstellt werden.");
  }
  EXPECT_TRUE(Files().empty());

  // "Print to file" into a folder that does not exist.
  events_.clear();
  // Printing to a PDF in a missing folder is reported with the same message as a file that cannot
  // be created.
  windows_.pdf_path = dir_ + "/no-such-folder/list.pdf";
  EXPECT_EQ(RunOutput(ExportKind::kPaperQsoList, context, qsos, windows_).outcome,
            OutputOutcome::kNotCreated);
  EXPECT_EQ(events_.back(), "info: Die Datei " + windows_.pdf_path + " konnte nicht erstellt werden.");
}

// Runs a command and returns its standard output.
std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// Turns each run of space, tab, form feed or CR into one space, drops leading blanks and trims the
// end. For example, "  a\t\tb \r" becomes "a b". This way the text file and the PDF text compare
// despite different spacing.
std::string Collapse(const std::string& line) {
  std::string out;
  for (char c : line) {
    if (c == ' ' || c == '\t' || c == '\f' || c == '\r') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Splits at `separator`, collapses each line and drops lines that end up empty, such as blank
// lines between blocks.
std::vector<std::string> NonEmptyCollapsedLines(const std::string& text, char separator) {
  std::vector<std::string> lines;
  std::stringstream s(text);
  std::string line;
  while (std::getline(s, line, separator)) {
    std::string c = Collapse(line);
    if (!c.empty()) lines.push_back(c);
  }
  return lines;
}

// The PDF text is compared line by line with the text QSO list. Only the first line differs: the
// paper title has the page number added after it, so that is appended before collapsing. The
// Latin1 encoding keeps "ä" as the same single byte the text list holds.
TEST_F(OutputRunTest, APaperQsoListPrintedToPdfReadsBackAsTheTextListsLines) {
  if (Shell("command -v pdftotext").empty()) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
  const ExportContext context = NordseeContext();
  const std::string pdf = dir_ + "/paper.pdf";
  windows_.pdf_path = pdf;
  MemoryQsoSource qsos(NordseeLog());
  ASSERT_EQ(RunOutput(ExportKind::kPaperQsoList, context, qsos, windows_).outcome,
            OutputOutcome::kWritten);
  EXPECT_EQ(events_, Events{"print dialog"});

  std::ostringstream text;
  MemoryQsoSource again(NordseeLog());
  bool written = false;
  ASSERT_TRUE(WriteExportFile(ExportKind::kQsoListFile, context, again, {}, text, &written).ok());
  std::vector<std::string> want;
  bool title = true;
  for (const std::string& line : CrLfLines(text.str())) {
    // The paper's title is followed by blanks and the page number.
    std::string c = Collapse(title ? line + "  Page :   1" : line);
    title = false;
    if (!c.empty()) want.push_back(c);
  }

  const std::string read = Shell("pdftotext -layout -enc Latin1 '" + pdf + "' -");
  EXPECT_EQ(NonEmptyCollapsedLines(read, '\n'), want);

  // A picture of the printed page.
  const std::string png = std::string(KORVELANT_SCREENSHOTS) + "/printed_qso_list";
  std::filesystem::create_directories(KORVELANT_SCREENSHOTS);
  // Renders only page 1 at 100 dots per inch. With -singlefile, pdftoppm writes exactly png +
  // ".png".
  Shell("pdftoppm -png -r 100 -f 1 -l 1 -singlefile '" + pdf + "' '" + png + "'");
  EXPECT_TRUE(std::filesystem::exists(png + ".png"));
}

// Every other paper kind is checked against its text file the same way. The page number is cut
// from each heading line read back. For the cover, the closing line of both is dropped, because
// the paper names the program where the file names its edition.
TEST_F(OutputRunTest, EveryPaperListPrintsToPdfWithTheLinesOfItsTextFile) {
  if (Shell("command -v pdftotext").empty()) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
  const std::pair<ExportKind, ExportKind> kinds[] = {
      {ExportKind::kPaperCover, ExportKind::kCoverFile},
      {ExportKind::kPaperBandList, ExportKind::kBandListFile},
      {ExportKind::kPaperMultiList, ExportKind::kMultiListFile},
  };
  const ExportContext context = NordseeContext();
  for (const auto& [paper, file] : kinds) {
    SCOPED_TRACE(std::string(KindInfo(paper).name));
    const std::string pdf = dir_ + "/" + std::string(KindInfo(paper).name) + ".pdf";
    windows_.pdf_path = pdf;
    MemoryQsoSource qsos(NordseeLog());
    ASSERT_EQ(RunOutput(paper, context, qsos, windows_).outcome, OutputOutcome::kWritten);

    std::ostringstream text;
    MemoryQsoSource again(NordseeLog());
    bool written = false;
    ASSERT_TRUE(WriteExportFile(file, context, again, {}, text, &written).ok());
    std::vector<std::string> want = NonEmptyCollapsedLines(text.str(), '\n');
    std::vector<std::string> read =
        NonEmptyCollapsedLines(Shell("pdftotext -layout -enc Latin1 '" + pdf + "' -"), '\n');
    // Paper headings carry the page number, and the paper's closing line names the program
    // where the text file says which edition wrote it.
    for (std::string& line : read) {
      const size_t page = line.find("Page :");
      if (page != std::string::npos) line = Collapse(line.substr(0, page));
    }
    if (paper == ExportKind::kPaperCover) {
      ASSERT_FALSE(want.empty());
      ASSERT_FALSE(read.empty());
      want.pop_back();
      read.pop_back();
    }
    EXPECT_EQ(read, want);
  }
}

}  // namespace
}  // namespace korvelant

// korvelant-cli export: every output of a stored contest, written from the command line.
//
//   korvelant-cli export CONTESTNO
//       lists the kinds: number, name, whether the contest's output menu offers it, and the
//       proposed file name.
//   korvelant-cli export CONTESTNO KIND [FILE|-] [--now "DD.MM.YYYY HH:MM:SS"]
//                        [--edi FIELD=VALUE ...] [--yes]
//       writes one kind. KIND is its number or name. FILE defaults to the proposed name in the
//       data directory; "-" writes the bytes to standard output and nothing else. Printer kinds
//       write a PDF file, or with "-" the drawing calls of the page, one per line. A kind that the
//       contest's menu does not offer is written all the same, with a note on standard error.
//
// The ADIF question is answered No, Yes with --yes. --now fixes the date and time the files
// carry. --edi sets a field of the EDI participant data after its opening values (line breaks of
// "rremarks" written as \n). Messages go to standard error as the program shows them.
//
// Exit status: 0 written; 1 not written (the message says why); 2 a storage error, reported as
// "error NNNNN"; 64 bad arguments. The tool reads only: it never changes stored data.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/code_page.h"
#include "base/date_time.h"
#include "base/dialogs.h"
#include "output/adif_writer.h"
#include "output/edi_participant.h"
#include "output/export_source.h"
#include "output/export_writer.h"
#include "output/output_kinds.h"
#include "output/pdf_print_surface.h"
#include "storage/fileobjects/error_report.h"
#include "storage/fileobjects/storage_system.h"
#include "tools/cli_support.h"

namespace korvelant::cli {
namespace {

constexpr int kExitNotWritten = kExitFaults;

constexpr const char* kUsage =
    "  export CONTESTNO     list the outputs of a contest: kind number, name, offered by the\n"
    "                       contest's menu, proposed file name\n"
    "  export CONTESTNO KIND [FILE|-] [--now \"DD.MM.YYYY HH:MM:SS\"] [--edi FIELD=VALUE ...]\n"
    "                       write one output (KIND: number or name, e.g. 8 or qso-list,\n"
    "                       cabrillo3, adif3); FILE defaults to the proposed name, - is\n"
    "                       standard output; printer kinds write a PDF file (with -, the\n"
    "                       drawing calls as text)";

int Usage(const std::string& problem) { return cli::Usage("export", kUsage, problem); }

void Message(const std::string& windows_text) {
  ShowInfo(windows_text);  // the console dialogs print it on standard error
}

// The storage system for one command; a fatal storage error ends the command with exit 2.
class Storage {
 public:
  Storage() {
    SetProgramEnd([](int error) { std::exit(StorageFailure(error)); });
    status_ = StartStorage();
    if (status_.ok()) EndStorageStartup();
  }
  ~Storage() {
    if (status_.ok()) StopStorage();
  }
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;
  const FileStatus& status() const { return status_; }

 private:
  FileStatus status_;
};

// Writes every drawing call as one line, as the recording surface of the tests records them, on
// a printer page of 600 pixels per inch.
class TextCallSurface : public PrintSurface {
 public:
  explicit TextCallSurface(std::ostream& out) : out_(out) {}
  bool BeginDocument(std::string_view title) override {
    Line("begin " + std::string(title));
    return true;
  }
  void EndDocument() override { Line("end"); }
  void NewPage() override { Line("page"); }
  void SetFont(std::string_view name, int point_size, bool bold) override {
    point_size_ = point_size;
    Line("font " + std::string(name) + " " + std::to_string(point_size) + (bold ? " bold" : ""));
  }
  int TextHeight(std::string_view) override { return point_size_ * kPpi * 12 / 720; }
  void TextOut(int x, int y, std::string_view text) override {
    Line("text " + std::to_string(x) + " " + std::to_string(y) + " " + std::string(text));
  }
  // The page of the PDF surface, so that "-" and a PDF file break pages alike.
  int PageHeight() const override {
    return static_cast<int>(PdfPrintSurface::kPageHeightPt * kPpi / 72.0);
  }
  int PixelsPerInch() const override { return kPpi; }

 private:
  static constexpr int kPpi = PdfPrintSurface::kPixelsPerInch;
  void Line(const std::string& text) {
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    out_.put('\n');
  }
  std::ostream& out_;
  int point_size_ = 10;
};

struct Arguments {
  int32_t contest_number = 0;
  std::optional<ExportKind> kind;
  std::string file;
  std::optional<DayTime> now;
  std::vector<std::pair<std::string, std::string>> edi_fields;
};

std::optional<int32_t> ParseContestNumber(const std::string& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return static_cast<int32_t>(std::stol(text));
}

std::optional<DayTime> ParseNow(const std::string& text) {
  const size_t blank = text.find(' ');
  if (blank == std::string::npos) return std::nullopt;
  const auto day = ParseDateText(text.substr(0, blank), "dd.mm.yyyy");
  const auto seconds = ParseTimeText(text.substr(blank + 1), "hh:mm:ss");
  if (!day || !seconds) return std::nullopt;
  return DayTime{*day, *seconds};
}

// Parses the arguments; on a usage error returns its message in `problem`.
bool ParseArguments(const std::vector<std::string>& args, Arguments* a, std::string* problem) {
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--now" || arg == "--edi") {
      if (i + 1 >= args.size()) {
        *problem = arg + " needs a value";
        return false;
      }
      const std::string value = Utf8ToWindows1252(args[++i]);
      if (arg == "--now") {
        a->now = ParseNow(value);
        if (!a->now) {
          *problem = "--now takes \"DD.MM.YYYY HH:MM:SS\"";
          return false;
        }
      } else {
        const size_t eq = value.find('=');
        if (eq == std::string::npos) {
          *problem = "--edi takes FIELD=VALUE";
          return false;
        }
        a->edi_fields.emplace_back(value.substr(0, eq), value.substr(eq + 1));
      }
    } else if (arg.size() > 2 && arg.rfind("--", 0) == 0) {
      *problem = "unknown option " + arg;
      return false;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.empty() || positional.size() > 3) {
    *problem = "takes a contest number, a kind and a file";
    return false;
  }
  const auto number = ParseContestNumber(positional[0]);
  if (!number) {
    *problem = "\"" + positional[0] + "\" is no contest number";
    return false;
  }
  a->contest_number = *number;
  if (positional.size() >= 2) {
    a->kind = ExportKindFromText(positional[1]);
    if (!a->kind) {
      *problem = "unknown kind \"" + positional[1] + "\"";
      return false;
    }
  }
  if (positional.size() == 3) a->file = positional[2];
  return true;
}

// The proposed name of a printer kind's PDF file: as the file kinds, with the kind's name.
std::string ProposedName(ExportKind kind, const ExportContext& context) {
  const ExportKindInfo& info = KindInfo(kind);
  if (info.target == OutputTarget::kFile) {
    return ProposedFileName(kind, context.station.call, context.definition,
                            context.contest.Get(contest::kParticipationType));
  }
  std::string name = OwnCallForFile(context.station.call);
  if (const ContestClass* c = context.chosen_class()) name += ClassForFile(c->Name);
  return name + "-" + std::string(info.name) + ".pdf";
}

void PrintLine(const std::string& windows_text) {
  const std::string line = Windows1252ToUtf8(windows_text) + "\n";
  std::fwrite(line.data(), 1, line.size(), Out());
}

int ListKinds(const ExportContext& context) {
  PrintLine("Kind  Name         Menu  File");
  for (const ExportKindInfo& info : ExportKinds()) {
    char number[8];
    std::snprintf(number, sizeof number, "%4s",
                  info.number ? std::to_string(info.number).c_str() : "-");
    std::string name(info.name);
    name.resize(11, ' ');
    PrintLine(std::string(number) + "  " + name + "  " +
              (MenuOffers(context.definition, info.kind) ? "yes " : "no  ") + "  " +
              ProposedName(info.kind, context));
  }
  std::fflush(Out());
  return kExitOk;
}

// The command's standard output (Out()) as a stream for the writers.
class OutBuffer : public std::streambuf {
 public:
  explicit OutBuffer(std::FILE* file) : file_(file) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    return std::fputc(c, file_) == EOF ? traits_type::eof() : c;
  }
  std::streamsize xsputn(const char* text, std::streamsize n) override {
    return static_cast<std::streamsize>(std::fwrite(text, 1, static_cast<size_t>(n), file_));
  }
  int sync() override { return std::fflush(file_) == 0 ? 0 : -1; }

 private:
  std::FILE* file_;
};

// Runs the writer of `kind` into `out`; a printer kind draws on paper as drawing calls when
// `drawing_calls`, else as a PDF.
FileStatus RunKind(ExportKind kind, const ExportContext& context, QsoSource& qsos,
                   const ExportOptions& options, std::ostream& out, bool drawing_calls,
                   bool* written) {
  if (KindInfo(kind).target == OutputTarget::kFile) {
    return WriteExportFile(kind, context, qsos, options, out, written);
  }
  if (drawing_calls) {
    TextCallSurface surface(out);
    return PrintExport(kind, context, qsos, surface, written);
  }
  PdfPrintSurface surface(out);
  return PrintExport(kind, context, qsos, surface, written);
}

int Export(const std::vector<std::string>& args) {
  Arguments a;
  std::string problem;
  if (!ParseArguments(args, &a, &problem)) return Usage(problem);

  const DayTime now = a.now ? *a.now : CurrentClock().UtcNow();
  Storage storage;
  if (!storage.status().ok()) return StorageFailure(storage.status().error());
  ExportSource source;
  if (FileStatus s = source.Open("", a.contest_number, now.day, now.seconds); !s.ok()) {
    if (!s.not_found()) return StorageFailure(s.error());
    Message("Contest " + std::to_string(a.contest_number) + " does not exist.");
    return kExitNotWritten;
  }
  const ExportContext& context = source.context();
  if (!a.kind) return ListKinds(context);
  const ExportKind kind = *a.kind;
  const ExportKindInfo& info = KindInfo(kind);

  ExportOptions options;
  EdiParticipant participant =
      OpenEdiParticipant(context.contest, context.definition, context.station);
  for (const auto& [field, value] : a.edi_fields) {
    if (!SetEdiField(participant, field, value))
      return Usage("unknown EDI field \"" + field + "\"");
  }
  options.edi_participant = &participant;
  if (kind == ExportKind::kAdif && AdifAsksReportsQuestion(context.contest_type())) {
    options.adif_answer_yes = AskYesNo(kAdifReportsQuestion);
  }
  if (!MenuOffers(context.definition, kind)) {
    std::fprintf(Err(), "note: the output menu of this contest does not offer \"%s\"\n",
                 std::string(info.name).c_str());
  }

  bool written = false;
  if (a.file == "-") {
    OutBuffer buffer(Out());
    std::ostream out(&buffer);
    FileStatus s = RunKind(kind, context, source.qsos(), options, out, true, &written);
    out.flush();
    if (!s.ok()) return StorageFailure(s.error());
    return written ? kExitOk : kExitNotWritten;
  }

  const std::string file = a.file.empty() ? ProposedName(kind, context) : a.file;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    Message(CannotCreateText(file));
    return kExitNotWritten;
  }
  FileStatus s = RunKind(kind, context, source.qsos(), options, out, false, &written);
  out.close();
  if (!s.ok() || !written || !out) {
    // An incomplete file is not left behind.
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (!s.ok()) return StorageFailure(s.error());
    Message(CannotCreateText(file));
    return kExitNotWritten;
  }
  if (info.reports_created) Message(CreatedText(file));
  return kExitOk;
}

CliRegistration export_reg({"export", kUsage, Export});

}  // namespace
}  // namespace korvelant::cli

// korvelant-cli import-adif: the QSOs of an ADIF file into a contest, as the logging window's
// "Import von ADIF-Dateien" does, through the same entry cycle, checks and texts.
//
//   import-adif CONTESTNO FILE [--map ADIFTAG=FIELD ...] [--no-check] [--tags]
//
// Each --map is one drop of a tag of the file on a field of the log; without any, every field
// reads the tag of its own name. --no-check is "keine Mode/Band-Überprüfung". --tags prints
// "tag NAME" for every tag of the file still to be mapped, in first-seen order, and "field NAME"
// for every item of the field list (as it reads after the drops), and imports nothing.
//
// Output: the final message on standard output, one line per line of the message, then
// "durable N": the QSOs on the disk. On standard error every message shown during the import,
// in file order ("record N: TEXT"), and "durable N" whenever a batch has been flushed. Texts as
// UTF-8.
//
// Exit status: 0 the import ran; 1 the file or the contest is missing; 2 a storage error
// ("error NNNNN"); 64 bad arguments, an unknown tag or field (nothing is imported then).
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/code_page.h"
#include "base/dialogs.h"
#include "config/contest_definition_build.h"
#include "config/contest_record.h"
#include "config/evaluation_record.h"
#include "logging/contest_entry_rules.h"
#include "logging/contest_log_session.h"
#include "logging/qso_log_search.h"
#include "logging/score.h"
#include "module/contest_list.h"
#include "output/adif_import.h"
#include "output/adif_reader.h"
#include "storage/fileobjects/error_report.h"
#include "storage/fileobjects/storage_system.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/key_encoding.h"
#include "storage/files/module_files.h"
#include "suite/prefix_store.h"
#include "suite/settings_store.h"
#include "tools/cli_support.h"

namespace korvelant::cli {
namespace {

// The file or the contest is missing.
constexpr int kExitMissing = 1;

constexpr const char* kUsage =
    "  import-adif CONTESTNO FILE [--map ADIFTAG=FIELD ...] [--no-check] [--tags]\n"
    "                       import the QSOs of an ADIF file into a contest through the entry\n"
    "                       cycle; --map drops a tag of the file on a field of the log,\n"
    "                       --no-check skips the mode and band checks, --tags lists the\n"
    "                       file's tags and the log's fields";

// `to` is Out() or Err(), the streams of the running command line.
void Line(FILE* to, const std::string& windows_text) {
  const std::string line = Windows1252ToUtf8(windows_text) + "\n";
  std::fwrite(line.data(), 1, line.size(), to);
  std::fflush(to);
}

int UsageError(const std::string& why) {
  return Usage("import-adif", kUsage, why);
}

// Every line of a message text on its own.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += text[i];
    }
  }
  return lines;
}

// The messages of the import on standard error, each with the record it belongs to.
class ImportDialogs : public Dialogs {
 public:
  explicit ImportDialogs(Dialogs& answers) : answers_(answers) {}
  void set_record(size_t record) { record_ = record; }
  void ShowInfo(std::string_view text) override {
    for (const std::string& l : Lines(text)) Line(Err(), Prefix() + l);
  }
  bool AskYesNo(std::string_view text, std::string_view caption) override {
    const bool yes = answers_.AskYesNo(text, caption);
    Line(Err(), Prefix() + std::string(text) + (yes ? " -> yes" : " -> no"));
    return yes;
  }

 private:
  std::string Prefix() const {
    return record_ == 0 ? std::string() : "record " + std::to_string(record_) + ": ";
  }
  Dialogs& answers_;
  size_t record_ = 0;
};

struct Arguments {
  int32_t contest_number = 0;
  std::string file;
  std::vector<std::pair<std::string, std::string>> maps;  // tag, field
  bool no_check = false;
  bool tags = false;
};

std::optional<int32_t> ContestNumberArg(const std::string& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return std::stoi(text);
}

bool Parse(const std::vector<std::string>& args, Arguments* a, std::string* why) {
  if (args.size() < 2) return (*why = "CONTESTNO and FILE are required"), false;
  auto number = ContestNumberArg(args[0]);
  if (!number) return (*why = "CONTESTNO must be a contest number"), false;
  a->contest_number = *number;
  a->file = args[1];
  for (size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--no-check") {
      a->no_check = true;
    } else if (args[i] == "--tags") {
      a->tags = true;
    } else if (args[i] == "--map" && i + 1 < args.size()) {
      const std::string& pair = args[++i];
      const size_t eq = pair.find('=');
      if (eq == std::string::npos || eq == 0 || eq + 1 == pair.size()) {
        return (*why = "--map needs ADIFTAG=FIELD"), false;
      }
      a->maps.emplace_back(pair.substr(0, eq), Utf8ToWindows1252(pair.substr(eq + 1)));
    } else {
      return (*why = "unknown argument \"" + args[i] + "\""), false;
    }
  }
  return true;
}

FileStatus ReadContest(FileObject* contests, int32_t number, ContestRecord* contest) {
  FileStatus s = contests->ReadExact(kContestKeyNumber, NumberToKey(number));
  if (s.ok()) *contest = *ContestRecord::FromBytes(contests->image().first(kContestRecordSize));
  return s;
}

bool IsLoggable(char type) {
  return type != 0 && type != 'M' && type != 'W' && type != 'X';
}

// The files the command holds open, released in reverse order on every way out.
struct OpenFiles {
  FileObject* contests = nullptr;
  FileObject* evaluations = nullptr;
  ~OpenFiles() {
    (void)ReleaseFile(evaluations);
    (void)ReleaseFile(contests);
  }
};

int ImportAdifCommand(const std::vector<std::string>& args) {
  Arguments a;
  std::string why;
  if (!Parse(args, &a, &why)) return UsageError(why);

  const std::optional<AdifFile> file = ReadAdifFile(a.file);
  if (!file) {
    Line(Err(), kAdifFileMissing);
    return kExitMissing;
  }

  StorageSession storage;
  if (!storage.status().ok()) return StorageFailure(storage.status().error());
  Dialogs& answers = CurrentDialogs();
  ImportDialogs dialogs(answers);
  ScopedDialogs dialogs_scope(&dialogs);
  const Clock& clock = CurrentClock();
  const int32_t today = clock.Today();
  (void)LoadSuiteSettings("", today);

  OpenFiles files;
  if (FileStatus s = AcquireFile("", ModuleFile::kContests, &files.contests); !s.ok()) {
    return StorageFailure(s.error());
  }
  if (FileStatus s = AcquireFile("", ModuleFile::kEvaluation, &files.evaluations); !s.ok()) {
    return StorageFailure(s.error());
  }
  ContestRecord contest;
  if (FileStatus s = ReadContest(files.contests, a.contest_number, &contest); !s.ok()) {
    if (!s.not_found()) return StorageFailure(s.error());
    std::fprintf(Err(), "korvelant-cli import-adif: no contest %s\n", args[0].c_str());
    return kExitMissing;
  }
  const int32_t contest_recno = files.contests->current_record();
  if (!IsLoggable(contest.Get(contest::kContestType))) {
    std::fprintf(Err(),
                 "korvelant-cli import-adif: contest %s has no contest type of the catalogue\n",
                 args[0].c_str());
    return kExitMissing;
  }
  const std::string own_locator = WorkingSettings().own_locator;
  CatalogueBuild build = BuildDefinitionForContest(contest, own_locator, today);
  if (!build.Message.empty()) ShowInfo(build.Message);

  // The drops, as the dialog makes them; any that cannot be made stops the command.
  AdifMapping mapping(build.Definition, contest.Get(contest::kContestType));
  mapping.SetTags(file->tags);
  for (const auto& [tag, field] : a.maps) {
    const auto t = mapping.TagIndex(tag);
    if (!t) return UsageError("the file has no tag \"" + tag + "\" to map");
    const auto f = mapping.FieldIndex(field);
    if (!f) return UsageError("the log has no field \"" + Windows1252ToUtf8(field) + "\"");
    if (!mapping.Drop(*t, *f)) {
      return UsageError("field \"" + Windows1252ToUtf8(field) + "\" has a tag already");
    }
  }
  if (a.tags) {
    for (const std::string& tag : mapping.tags()) Line(Out(), "tag " + tag);
    for (const AdifFieldItem& item : mapping.fields()) Line(Out(), "field " + item.Text());
    return kExitOk;
  }

  // "Starten": the evaluation record and the logging window's session.
  if (FileStatus s =
          EnsureEvaluationRecord(*files.evaluations, contest.Get(contest::kContestNumber));
      !s.ok()) {
    return StorageFailure(s.error());
  }
  EvaluationRecord evaluation =
      *EvaluationRecord::FromBytes(files.evaluations->work_buffer().first(kEvaluationRecordLength));
  (void)InstallProgramPrefixData("");
  ContestEntryRules rules(build.Definition, contest, own_locator, ProgramPrefixData(), nullptr,
                          nullptr);
  SessionServices services;
  services.dialogs = &dialogs;
  services.own_locator = own_locator;
  // The program-wide local-time offset of the suite settings (the configuration's choice).
  services.local_time_offset_hours = static_cast<int8_t>(WorkingSettings().time_offset_choice);
  ContestLogSession session(build.Definition, contest, evaluation, rules, services);
  if (FileStatus s = session.OpenContestLog(); !s.ok()) return StorageFailure(s.error());

  AdifImportOptions options;
  options.no_check = a.no_check;
  int64_t durable_told = 0;
  const AdifImportResult result =
      ImportAdif(session, mapping, file->records, options, [&](const AdifImportProgress& p) {
        if (p.counts.durable != durable_told) {
          durable_told = p.counts.durable;
          Line(Err(), "durable " + std::to_string(durable_told));
        }
        dialogs.set_record(p.done + 1);
        return true;
      });
  dialogs.set_record(0);
  if (!result.storage.ok()) {
    Line(Out(), "durable " + std::to_string(result.counts.durable));
    return StorageFailure(result.storage.error());
  }

  // Closing as the logging window closes: the whole log counted again and the summary stored in
  // the contest and evaluation records, so that the lists and exports show the same totals.
  FileObjectQsoLogSearch search(session.log());
  if (FileStatus s = Recalculate(search, build.Definition, contest, evaluation); !s.ok()) {
    return StorageFailure(s.error());
  }
  if (FileStatus s = StoreContestSummary(*files.contests, contest_recno, contest,
                                         *files.evaluations, evaluation);
      !s.ok()) {
    return StorageFailure(s.error());
  }
  if (FileStatus s = session.Close(); !s.ok()) return StorageFailure(s.error());
  RemoveProgramPrefixData();

  for (const std::string& l : Lines(AdifImportMessage(result.counts))) Line(Out(), l);
  Line(Out(), "durable " + std::to_string(result.counts.durable));
  return kExitOk;
}

CliRegistration import_adif_reg({"import-adif", kUsage, ImportAdifCommand});

}  // namespace
}  // namespace korvelant::cli

// korvelant-cli import-prefixes / import-dok-history / prefix / settings: the suite's prefix
// data, call-book and own-station settings in the data directory (the working directory).
//
//   import-prefixes [--if-empty] [FILE]     country file (cty.csv or cty.dat) -> KVPREFIX,
//                                           KVPREFEE, KVPREFES
//   import-dok-history [--if-empty] [FILE]  DOK history -> call-book KVCBUCH
//   prefix CALL [DD.MM.YYYY]                the prefix entry of a call, one name=value a line
//   settings [--call CALL] [--name ...] ... the own-station data and the language
//
// Arguments are read as UTF-8 and printed as UTF-8; records stay Windows-1252. Messages about
// skipped lines and damaged records go to standard error. Exit status: 0 done; 1 the call is
// unknown (prefix) or the import failed; 2 a storage error; 64 bad arguments.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "suite/call_book_dok_history.h"
#include "base/clock.h"
#include "base/code_page.h"
#include "base/date_time.h"
#include "base/dialogs.h"
#include "radio/locator.h"
#include "suite/prefix_store.h"
#include "suite/settings_store.h"
#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/storage_system.h"
#include "storage/files/file_acquisition.h"
#include "tools/cli_support.h"

namespace korvelant::cli {
namespace {

// Status 1 for an unknown call or a failed import; it has the same value as kExitFaults of the
// shared status table.
constexpr int kExitFailed = 1;

// Each usage text is shown twice: "help" prints it through the command table, and Usage appends it
// after a bad-arguments message.
constexpr const char* kImportPrefixesUsage =
    "  import-prefixes [--if-empty] [FILE]\n"
    "                       build the prefix files KVPREFIX, KVPREFEE and KVPREFES from a\n"
    "                       country file (cty.csv or cty.dat; default\n"
    "                       /usr/share/hamradio-files/cty.csv). --if-empty: only when KVPREFIX\n"
    "                       holds no record";
constexpr const char* kImportDokUsage =
    "  import-dok-history [--if-empty] [FILE]\n"
    "                       add or update the DOK of every call of a DOK history (\"CALL,DOK\"\n"
    "                       lines; default /usr/share/hamradio-files/WAG_call_history.txt) in\n"
    "                       the call-book KVCBUCH. --if-empty: only when KVCBUCH holds no record";
constexpr const char* kPrefixUsage =
    "  prefix CALL [DD.MM.YYYY]\n"
    "                       the prefix entry of CALL on that day (default today): prefix=,\n"
    "                       dxcc=, continent=, cq=, itu=, name=; or \"unknown\" (exit status 1)";
constexpr const char* kSettingsUsage =
    "  settings [--call CALL] [--name NAME] [--street STREET] [--town \"PLZ ORT\"]\n"
    "           [--country COUNTRY] [--dok DOK] [--locator LOCATOR] [--language de|en]\n"
    "                       show the own-station data and the language of KVSETUP, after\n"
    "                       setting those given";

// Record texts are Windows-1252, so each message is converted to UTF-8 before it goes to the error
// stream, prefixed with the command name.
void PrintMessages(const char* command, const std::vector<std::string>& messages) {
  for (const std::string& m : messages) {
    std::fprintf(Err(), "korvelant-cli %s: %s\n", command, Windows1252ToUtf8(m).c_str());
  }
}

// Turns a FileStatus into the number the module displays, prints "error N" on the output stream
// and returns status 2; the qualified call reaches the shared int overload rather than this one.
int StorageFailure(const FileStatus& s) {
  return cli::StorageFailure(DisplayedErrorNumber(s.error()));
}

// The storage system for one command, with questions answered No on the error stream.
class Storage : public StorageSession {
 public:
  // With fatal_ends_command false, the storage layer's own program end applies; with answer_no
  // true, questions are answered No whatever --yes says.
  Storage() : StorageSession(/*fatal_ends_command=*/false, /*answer_no=*/true) {}
};

// Splits "[--if-empty] [FILE]".
bool ImportArguments(const std::vector<std::string>& args, bool* if_empty, std::string* file) {
  // Arguments may come in any order, but --if-empty counts once and the file once. "--if-empty
  // a.csv" succeeds, while "a b", a second flag, an empty word or any other dash word fail.
  for (const std::string& a : args) {
    if (a == "--if-empty" && !*if_empty) {
      *if_empty = true;
    } else if (!a.empty() && a[0] != '-' && file->empty()) {
      *file = a;
    } else {
      return false;
    }
  }
  // No arguments is valid: no flag and an empty file name, which the caller replaces with its
  // default.
  return true;
}

// Records of a file set of the module in the working directory.
FileStatus CountRecords(ModuleFile which, int64_t* count) {
  FileObject* file = nullptr;
  // The working directory is the data directory of every command here.
  FileStatus s = AcquireFile("", which, &file);
  if (!s.ok()) return s;
  s = file->CountRecords(count);
  FileStatus released = ReleaseFile(file);
  // A counting error wins. Otherwise the release status is returned, and the file is released even
  // when counting failed.
  return s.ok() ? released : s;
}

int ImportPrefixes(const std::vector<std::string>& args) {
  const char* command = "import-prefixes";
  bool if_empty = false;
  std::string file;
  if (!ImportArguments(args, &if_empty, &file)) {
    return Usage(command, kImportPrefixesUsage, "bad arguments");
  }
  // The default is used only when no FILE argument was given.
  if (file.empty()) file = kDefaultCountryFile;
  // Storage is started only after the arguments pass, so bad arguments never touch the data
  // directory.
  Storage storage;
  if (!storage.status().ok()) return StorageFailure(storage.status());
  // Only KVPREFIX is counted; records in KVPREFEE or KVPREFES do not stop the import.
  if (if_empty) {
    int64_t count = 0;
    FileStatus s = CountRecords(ModuleFile::kPrefixes, &count);
    if (!s.ok()) return StorageFailure(s);
    // A filled file is not a failure: the run ends with status 0, so a script may call this on
    // every start.
    if (count > 0) {
      std::fprintf(Out(), "KVPREFIX holds %lld records: nothing imported\n", static_cast<long long>(count));
      return kExitOk;
    }
  }
  PrefixImportReport report;
  bool ok = ImportCountryFile(file, "", &report);
  // Messages about skipped lines are printed even when the import fails, ahead of the failure
  // text.
  PrintMessages(command, report.messages);
  if (!ok) {
    std::fprintf(Err(), "korvelant-cli %s: %s\n", command, report.failure.c_str());
    return kExitFailed;
  }
  // Reports the entities as countries, the exceptions for KVPREFEE and the primaries for KVPREFES.
  std::fprintf(Out(), 
      "countries: %zu\nKVPREFIX: %zu records\nKVPREFEE: %zu records\nKVPREFES: %zu records\n",
      report.entities, report.prefixes, report.exceptions, report.primaries);
  return kExitOk;
}

int ImportDok(const std::vector<std::string>& args) {
  const char* command = "import-dok-history";
  bool if_empty = false;
  std::string file;
  if (!ImportArguments(args, &if_empty, &file)) {
    return Usage(command, kImportDokUsage, "bad arguments");
  }
  if (file.empty()) file = kDefaultDokHistoryFile;
  Storage storage;
  if (!storage.status().ok()) return StorageFailure(storage.status());
  // Only the call-book KVCBUCH is counted; any record in it stops the import with status 0.
  if (if_empty) {
    int64_t count = 0;
    FileStatus s = CountRecords(ModuleFile::kCallBook, &count);
    if (!s.ok()) return StorageFailure(s);
    if (count > 0) {
      std::fprintf(Out(), "KVCBUCH holds %lld records: nothing imported\n", static_cast<long long>(count));
      return kExitOk;
    }
  }
  DokImportReport report;
  bool ok = ImportDokHistory(file, "", &report);
  PrintMessages(command, report.messages);
  if (!ok) {
    std::fprintf(Err(), "korvelant-cli %s: %s\n", command, report.failure.c_str());
    return kExitFailed;
  }
  // Each call of the history ends up in exactly one of these counters, as kept by the import
  // report.
  std::fprintf(Out(), 
      "added: %zu\nupdated: %zu\nunchanged: %zu\nwithout DOK: %zu\nsuperseded: %zu\n"
      "skipped: %zu\n",
      report.added, report.updated, report.unchanged, report.without_dok, report.superseded,
      report.skipped);
  return kExitOk;
}

int Prefix(const std::vector<std::string>& args) {
  const char* command = "prefix";
  // One or two arguments, and the call may not be empty; a third argument is refused before the
  // date is looked at.
  if (args.empty() || args.size() > 2 || args[0].empty()) {
    return Usage(command, kPrefixUsage, "a call is needed");
  }
  ResolveOptions options;
  if (args.size() == 2) {
    // Only the dd.mm.yyyy form is accepted, e.g. "31.12.2020"; the parsed day is the date the
    // prefix is resolved for.
    std::optional<int32_t> day = ParseDateText(args[1], "dd.mm.yyyy");
    if (!day) return Usage(command, kPrefixUsage, "not a date: \"" + args[1] + "\"");
    options.date = *day;
  } else {
    // Without a date, today's date from the clock is used.
    options.date = CurrentClock().Today();
  }
  Storage storage;
  if (!storage.status().ok()) return StorageFailure(storage.status());
  std::unique_ptr<PrefixFiles> files;
  FileStatus s = PrefixFiles::Open("", &files);
  if (!s.ok()) return StorageFailure(s);
  // Records are Windows-1252, so the call typed in UTF-8 is converted before it is looked up.
  std::optional<PrefixMatch> match = ResolvePrefix(*files, Utf8ToWindows1252(args[0]), options);
  // Messages about damaged prefix records are printed whether or not the call matched.
  PrintMessages(command, files->messages());
  if (!match) {
    int64_t count = 0;
    // The hint is given only when counting succeeds and finds no record; a counting error just
    // drops the hint.
    if (files->CountPrefixRecords(&count).ok() && count == 0) {
      std::fprintf(Err(),
                   "korvelant-cli prefix: the prefix file KVPREFIX is empty; "
                   "\"korvelant-cli import-prefixes\" fills it\n");
    }
    // "unknown" goes to the output stream, so a script reading output sees it, and the status is
    // 1.
    PrintLine("unknown");
    return kExitFailed;
  }
  const PrefixRecord& r = match->record;
  PrintLine("prefix=" + MultiPrefixOf(*match));
  // Zero means no value: a dxcc of 0 prints "dxcc=" with nothing after it, and the zones behave
  // the same.
  PrintLine("dxcc=" + (r.dxcc > 0 ? std::to_string(r.dxcc) : std::string()));
  PrintLine("continent=" + r.continent);
  PrintLine("cq=" + (r.cq_zone > 0 ? std::to_string(r.cq_zone) : std::string()));
  PrintLine("itu=" + (r.itu_zone > 0 ? std::to_string(r.itu_zone) : std::string()));
  PrintLine("name=" + r.name);
  return kExitOk;
}

void PrintSettings(const OwnStationSettings& s) {
  PrintLine("call=" + s.station.call);
  PrintLine("name=" + s.station.name);
  PrintLine("street=" + s.station.street);
  PrintLine("town=" + s.station.town);
  PrintLine("country=" + s.station.country);
  PrintLine("dok=" + s.station.dok);
  PrintLine("locator=" + s.station.locator);
  // Any value from 1 up shows "de", 0 or less shows "en"; this command writes only 1 or 0.
  PrintLine(std::string("language=") + (s.language >= 1 ? "de" : "en"));
}

int Settings(const std::vector<std::string>& args) {
  const char* command = "settings";
  // capacity is the limit in Windows-1252 bytes after upper-casing; field points to the
  // OwnStationData member the option sets.
  struct Option {
    const char* name;
    size_t capacity;
    bool upper;
    std::string OwnStationData::*field;
  };
  const Option options[] = {
      {"--call", 14, true, &OwnStationData::call},
      {"--name", 50, false, &OwnStationData::name},
      {"--street", 50, false, &OwnStationData::street},
      {"--town", 50, false, &OwnStationData::town},
      {"--country", 50, false, &OwnStationData::country},
      {"--dok", 10, true, &OwnStationData::dok},
      {"--locator", 6, true, &OwnStationData::locator},
  };
  // Read every argument before anything is written: a bad one changes nothing.
  std::vector<std::pair<const Option*, std::string>> changes;
  std::optional<int> language;
  // Arguments go in option-value pairs: "--call dl1abc --dok" stops with "no value for --dok".
  for (size_t i = 0; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) {
      return Usage(command, kSettingsUsage, "no value for " + args[i]);
    }
    // The conversion comes before the length check, so "ä" counts as one of the allowed
    // characters.
    const std::string value = Utf8ToWindows1252(args[i + 1]);
    if (args[i] == "--language") {
      if (args[i + 1] != "de" && args[i + 1] != "en") {
        return Usage(command, kSettingsUsage, "--language takes de or en");
      }
      language = args[i + 1] == "de" ? 1 : 0;
      continue;
    }
    const Option* found = nullptr;
    for (const Option& o : options) {
      if (args[i] == o.name) found = &o;
    }
    if (!found) return Usage(command, kSettingsUsage, "unknown option " + args[i]);
    // Upper-casing comes before the length and locator checks, so "jo31ab" passes as "JO31AB".
    std::string text = found->upper ? UpperCase1252(value) : value;
    // E.g. "--locator JO31ABC" is refused: 7 characters against a capacity of 6.
    if (text.size() > found->capacity) {
      return Usage(command, kSettingsUsage,
                   std::string(found->name) + " takes at most " + std::to_string(found->capacity) +
                       " characters");
    }
    if (found->field == &OwnStationData::locator && !IsValidLocator(text)) {
      return Usage(command, kSettingsUsage, "not a locator: \"" + args[i + 1] + "\"");
    }
    // A repeated option is kept twice and applied in order, so the last value wins.
    changes.emplace_back(found, std::move(text));
  }
  Storage storage;
  // Storage starts only after every argument has been checked.
  if (!storage.status().ok()) return StorageFailure(storage.status());
  OwnStationSettings settings;
  // The stored settings are read first, so fields not given keep their stored values.
  FileStatus s = ReadOwnStationSettings("", &settings);
  if (!s.ok()) return StorageFailure(s);
  // Without options nothing is written, and the stored data is only shown.
  if (!changes.empty() || language) {
    for (const auto& [option, text] : changes) settings.station.*(option->field) = text;
    if (language) settings.language = *language;
    s = WriteOwnStationSettings("", settings);
    if (!s.ok()) return StorageFailure(s);
  }
  // Shows the settings as they stand after any changes were written.
  PrintSettings(settings);
  return kExitOk;
}

// These static objects add the four commands to the shared table before main runs; help sorts by
// name, so the order here does not matter.
CliRegistration import_prefixes({"import-prefixes", kImportPrefixesUsage, ImportPrefixes});
CliRegistration import_dok({"import-dok-history", kImportDokUsage, ImportDok});
CliRegistration prefix({"prefix", kPrefixUsage, Prefix});
CliRegistration settings({"settings", kSettingsUsage, Settings});

}  // namespace
}  // namespace korvelant::cli

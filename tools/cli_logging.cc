// korvelant-cli new-contest, enter, log and recalc: creating a contest as "Neu" and the
// configuration dialog do, logging QSOs through the same entry cycle as the logging window,
// listing a contest's QSOs and recalculating its stored totals. Scripts and tests drive these commands; their output is line by line, each
// line flushed as it is written, texts as UTF-8.
//
//   new-contest TYPE CLASS --title T --call C [options]
//     prints "message TEXT" for every information box, "question TEXT -> yes|no" for every
//     question (answered No, or Yes with --yes), then "created CONTESTNO" (exit 0) or "refused"
//     (exit 1).
//
//   enter CONTESTNO [--clock "DD.MM.YYYY HH:MM:SS"]
//     reads standard input line by line; every output line starts with the input line number
//     ("end" after the input). See EnterUsage below.
//
//   log CONTESTNO
//     one line per stored QSO in entry order; a band-change marker as "marker band=CODE".
//
//   recalc CONTESTNO
//     counts the log again as closing the logging window does, stores the totals in the
//     contest and evaluation records and prints them as "stored ..." lines (cli_score_lines.h).
//
// Exit status: 0 done; 1 refused (new-contest) or a line with an error (enter); 2 a storage error,
// printed as "error NNNNN"; 64 bad arguments.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/contest_catalogue.h"
#include "config/contest_config_form.h"
#include "config/contest_config_storage.h"
#include "config/contest_definition_build.h"
#include "config/contest_record.h"
#include "config/evaluation_record.h"
#include "logging/contest_entry_rules.h"
#include "logging/contest_log_session.h"
#include "logging/age_evaluation.h"
#include "logging/qso_correction.h"
#include "logging/qso_list_rows.h"
#include "logging/qso_log_search.h"
#include "logging/qso_record.h"
#include "logging/score.h"
#include "module/contest_list.h"
#include "radio/band.h"
#include "base/clock.h"
#include "base/code_page.h"
#include "base/date_time.h"
#include "base/dialogs.h"
#include "base/language.h"
#include "suite/prefix_store.h"
#include "suite/settings_store.h"
#include "base/text.h"
#include "storage/fileobjects/error_report.h"
#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/storage_system.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/key_encoding.h"
#include "storage/files/module_files.h"
#include "storage/files/qso_log_file.h"
#include "tools/cli_score_lines.h"
#include "tools/cli_support.h"

namespace korvelant::cli {
namespace {

// Both a refused new-contest and an enter run with a bad line end with exit status 1, the same
// value the shared support code uses for faults.
constexpr int kExitRefused = kExitFaults;

// Shown by the usage error of new-contest. The option names listed here must match the kOptions
// and kExtras tables in ParseNewContest, which decide what is accepted.
constexpr const char* kNewContestUsage =
    "  new-contest TYPE CLASS --title T --call C [--dok D] [--locator L] [--postcode P]\n"
    "              [--place O] [--name N] [--street S] [--country C] [--swl NR]\n"
    "              [--start DD.MM.YYYY] [--end DD.MM.YYYY] [--from HH:MM] [--to HH:MM]\n"
    "              [--computer-time utc|local] [--start-mode CW|SSB|FM|PR] [--date-auto yes|no]\n"
    "              [--time-auto yes|no] [--band-auto yes|no] [--rst-sent fixed|free]\n"
    "              [--rst-rcvd fixed|free] [--rst-not-locked yes|no] [--extra FIELD=VALUE ...]\n"
    "                       create a contest as \"Neu\" and the configuration dialog do; extra\n"
    "                       fields: number=N, club=TEXT, party=yes|no, group=S|M|SWL,\n"
    "                       station=TEXT, station-kind=none|kit|unique";
// Shown by the usage error of enter. The command words named here are the ones
// EnterRun::IsCommandLine recognises; any other first token makes the line an entry.
constexpr const char* kEnterUsage =
    "  enter CONTESTNO [--clock \"DD.MM.YYYY HH:MM:SS\"]\n"
    "                       log QSOs read from standard input: entry lines of FIELD=VALUE\n"
    "                       tokens (call call2 rsts s2 s3 s4 rstr r2 r3 r4 freq name qth date\n"
    "                       time dmode, band=, mode=; \"+\" continues a kept entry) and the\n"
    "                       commands band=, mode=, esc, qsl, clock DD.MM.YYYY HH:MM:SS, score,\n"
    "                       edit QSONO FIELD=VALUE ... (also band mode qsls qslr prefix),\n"
    "                       delete QSONO [--yes], list ORDER [BAND|CALL], evaluate 1|5|10,\n"
    "                       close; ORDER: all, call CALL, band BAND, band-no BAND, band-call\n"
    "                       BAND, band-dxcc BAND, all-no, all-call, all-dxcc, all-dok (BAND\n"
    "                       as \"b\" or \"80m\")";
constexpr const char* kLogUsage =
    "  log CONTESTNO        list the stored QSOs of a contest in entry order";
constexpr const char* kRecalcUsage =
    "  recalc CONTESTNO     count the log of a contest again, store the totals in the contest\n"
    "                       and evaluation records and print them";

// ---- Output ----------------------------------------------------------------------------------

// The prefix of every output line of `enter` (the input line number, or "end"); empty for the
// other commands.
std::string g_prefix;

// Converts the Windows-1252 text the module works with to UTF-8, puts the line prefix before it
// and flushes at once. A script reading through a pipe then sees each answer before it sends the
// next input line. For example, with g_prefix "3", the text "ok" is written as "3 ok".
void Emit(const std::string& windows_text) {
  std::string line = g_prefix.empty() ? std::string() : g_prefix + " ";
  line += Windows1252ToUtf8(windows_text) + "\n";
  std::fwrite(line.data(), 1, line.size(), Out());
  std::fflush(Out());
}

// Prints "error NNNNN" with the current prefix and returns the storage exit status. The Storage
// class also calls it from the program-end hook before the process exits.
int LineStorageFailure(int error) {
  Emit("error " + std::to_string(error));
  return kExitStorage;
}

// A message text on one line: every line break becomes the two characters "\n".
std::string OneLine(std::string_view text) {
  // A CR LF pair, a lone CR and a lone LF each become one "\n" pair. For example, "A\r\nB\rC"
  // gives the 8-character line A\nB\nC.
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      // Skipping the LF of a CR LF pair keeps one break from turning into two "\n" marks.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      line += "\\n";
    } else if (text[i] == '\n') {
      line += "\\n";
    } else {
      line += text[i];
    }
  }
  return line;
}

// The message boxes of the module as output lines. Questions take the answer of the dialogs
// installed before (the tool's --yes), which also tells it on the error output, unless one
// command line answers them Yes itself (`delete QSONO --yes`).
class LineDialogs : public Dialogs {
 public:
  // answers_ is the dialog object that was current before this one was installed, so the answer
  // policy of the tool still decides questions.
  explicit LineDialogs(Dialogs& answers) : answers_(answers) {}
  void ShowInfo(std::string_view text) override { Emit("message " + OneLine(text)); }
  // answer_yes_ is checked first, so while it is set the earlier dialogs are never asked. They
  // therefore print nothing on the error output for that question.
  bool AskYesNo(std::string_view text, std::string_view caption) override {
    const bool yes = answer_yes_ || answers_.AskYesNo(text, caption);
    Emit("question " + OneLine(text) + " -> " + (yes ? "yes" : "no"));
    return yes;
  }
  // Set only around one delete command and reset right after it, so later questions get the
  // ordinary answers again.
  void set_answer_yes(bool yes) { answer_yes_ = yes; }

 private:
  Dialogs& answers_;
  bool answer_yes_ = false;
};

// The storage system for one command. A fatal storage error ends the command with the line
// "error NNNNN" (with the line prefix of `enter`) and exit status 2.
class Storage {
 public:
  // The hook ends the process from inside the storage layer on a fatal error. Because Emit adds
  // g_prefix, an error during enter still carries the number of the input line being handled.
  Storage() : session_(false) {
    SetProgramEnd([](int error) { std::exit(LineStorageFailure(error)); });
  }
  // Callers check this before using any file, because a failed session start only shows up here.
  const FileStatus& status() const { return session_.status(); }

 private:
  StorageSession session_;
};

// Accepts 1 to 9 decimal digits and nothing else: no sign, no blanks. Nine digits keep std::stoi
// in range, since 999999999 is below 2^31, so the call cannot throw. "0" is accepted here, and
// callers decide whether zero makes sense.
std::optional<int32_t> ContestNumberArg(const std::string& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return std::stoi(text);
}

// Reads the contest record of `number` into *contest; class-1 status when there is none.
FileStatus ReadContest(FileObject* contests, int32_t number, ContestRecord* contest) {
  // The record is looked up by the contest-number key. Only on success does the file's current
  // image hold this contest, and the caller then reads current_record() for its position.
  FileStatus s = contests->ReadExact(kContestKeyNumber, NumberToKey(number));
  if (s.ok()) *contest = *ContestRecord::FromBytes(contests->image().first(kContestRecordSize));
  return s;
}

// A zero type and the three listed letters are rejected; enter and recalc refuse such a contest
// before building a definition for it.
bool IsLoggable(char type) {
  return type != 0 && type != 'M' && type != 'W' && type != 'X';
}

// ---- new-contest -----------------------------------------------------------------------------

struct NewContestOptions {
  // The single-letter contest type, checked against the catalogue by ParseNewContest.
  char type = 0;
  // 1-based as typed. It is checked against the number of classes only after the form has been
  // opened.
  int class_number = 0;
  // A repeated option keeps its last value, because each one overwrites the map entry.
  std::map<std::string, std::string> values;  // option name without "--" -> value
  // Ordered by field name. TypeOptions walks it in that order, so when two fields write the same
  // form field, the later name wins.
  std::map<std::string, std::string> extras;  // --extra FIELD -> VALUE
};

// Usage errors of new-contest exit with status 64; nothing has been created at that point.
int NewContestUsageError(const std::string& why) {
  return Usage("new-contest", kNewContestUsage, why);
}

// Checks the command line only; nothing is opened here. On false, *why holds the message for the
// usage error.
bool ParseNewContest(const std::vector<std::string>& args, NewContestOptions* o,
                     std::string* why) {
  // Option names without the leading "--". Each one takes exactly one following argument as its
  // value.
  static const std::vector<std::string> kOptions = {
      "title",       "call",       "dok",       "locator",   "postcode",  "place",
      "name",        "street",     "country",   "swl",       "start",     "end",
      "from",        "to",         "computer-time", "start-mode", "date-auto", "time-auto",
      "band-auto",   "rst-sent",   "rst-rcvd",  "rst-not-locked"};
  // Field names allowed in FIELD=VALUE after --extra. Their values are checked later in
  // TypeOptions.
  static const std::vector<std::string> kExtras = {"number", "club",    "party",
                                                   "group",  "station", "station-kind"};
  if (args.size() < 2) {
    *why = "TYPE and CLASS are required";
    return false;
  }
  // TYPE must be exactly one character that has a catalogue entry.
  if (args[0].size() != 1 || !HasCatalogueEntry(args[0][0])) {
    *why = "no contest type \"" + args[0] + "\" in the catalogue";
    return false;
  }
  o->type = args[0][0];
  // CLASS uses the same digit rule as a contest number. Its range is unknown until the form lists
  // the classes of the type.
  auto number = ContestNumberArg(args[1]);
  if (!number) {
    *why = "CLASS must be a class number";
    return false;
  }
  o->class_number = *number;
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& a = args[i];
    // --extra takes every following argument up to the next one starting with "--". For example,
    // "--extra number=5 club=X --call C" takes the two pairs and leaves "--call" for the next
    // round of the loop.
    if (a == "--extra") {
      size_t j = i + 1;
      for (; j < args.size() && args[j].rfind("--", 0) != 0; ++j) {
        const size_t eq = args[j].find('=');
        const std::string field = args[j].substr(0, eq);
        // An argument without '=' is rejected even when its text is a known field name.
        if (eq == std::string::npos || std::find(kExtras.begin(), kExtras.end(), field) == kExtras.end()) {
          *why = "unknown extra field \"" + args[j] + "\"";
          return false;
        }
        // Everything after the first '=' is the value, so "club=A=B" stores "A=B".
        o->extras[field] = args[j].substr(eq + 1);
      }
      // A bare --extra, or one followed directly by another option, took no pairs.
      if (j == i + 1) {
        *why = "--extra needs FIELD=VALUE";
        return false;
      }
      // Goes back one because the for loop increments i; the next round then starts at the first
      // argument --extra did not take.
      i = j - 1;
      continue;
    }
    if (a.rfind("--", 0) != 0 ||
        std::find(kOptions.begin(), kOptions.end(), a.substr(2)) == kOptions.end()) {
      *why = "unknown argument \"" + a + "\"";
      return false;
    }
    // An option as the last argument has no value to take.
    if (i + 1 >= args.size()) {
      *why = a + " needs a value";
      return false;
    }
    // The value is taken verbatim, even if it starts with "--".
    o->values[a.substr(2)] = args[++i];
  }
  if (!o->values.count("title") || !o->values.count("call")) {
    *why = "--title and --call are required";
    return false;
  }
  // Missing optional values pass. A present value must equal one of the listed spellings exactly,
  // so case matters ("cw" fails). The first failing check sets *why, and the && chain stops there.
  auto one_of = [&](const std::string& key, std::initializer_list<const char*> allowed) {
    auto it = o->values.find(key);
    if (it == o->values.end()) return true;
    for (const char* a : allowed) {
      if (it->second == a) return true;
    }
    *why = "--" + key + " \"" + it->second + "\" is not allowed";
    return false;
  };
  return one_of("computer-time", {"utc", "local"}) &&
         one_of("start-mode", {"CW", "SSB", "FM", "PR"}) && one_of("date-auto", {"yes", "no"}) &&
         one_of("time-auto", {"yes", "no"}) && one_of("band-auto", {"yes", "no"}) &&
         one_of("rst-sent", {"fixed", "free"}) && one_of("rst-rcvd", {"fixed", "free"}) &&
         one_of("rst-not-locked", {"yes", "no"});
}

// Types the options into the dialog's fields, as a user would before choosing the class.
bool TypeOptions(const NewContestOptions& o, ContestConfigForm& form, std::string* why) {
  // Fields are written straight into the form's field store; the events around each text field let
  // the form react as it would to typing.
  ContestConfigFields& f = form.fields();
  auto value = [&](const char* key) -> const std::string* {
    auto it = o.values.find(key);
    return it == o.values.end() ? nullptr : &it->second;
  };
  // The enter, changed and exit events around the assignment run the form's own handling of each
  // field, such as its checks or derived fields.
  auto text = [&](const char* key, std::string& field, ConfigField which) {
    if (const std::string* v = value(key)) {
      form.FieldEnter(which);
      field = Utf8ToWindows1252(*v);
      form.FieldChanged(which);
      form.FieldExit(which);
    }
  };
  text("title", f.eName, ConfigField::kName);
  text("call", f.eCall, ConfigField::kCall);
  text("swl", f.eSWL, ConfigField::kSwl);
  text("dok", f.eDOK, ConfigField::kDok);
  text("locator", f.eLoc, ConfigField::kLocator);
  text("postcode", f.ePLZ, ConfigField::kPostcode);
  text("start", f.eDatumvon, ConfigField::kDateFrom);
  text("end", f.eDatumbis, ConfigField::kDateTo);
  text("from", f.eZeitvon, ConfigField::kTimeFrom);
  text("to", f.eZeitbis, ConfigField::kTimeTo);
  // These four fields are assigned without field events, so the form's per-field reaction is not
  // triggered for them.
  if (const std::string* v = value("place")) f.eOrt = Utf8ToWindows1252(*v);
  if (const std::string* v = value("name")) f.ecname = Utf8ToWindows1252(*v);
  if (const std::string* v = value("street")) f.eStrasse = Utf8ToWindows1252(*v);
  if (const std::string* v = value("country")) f.eLand = Utf8ToWindows1252(*v);
  // Only one of the two radio buttons ends up checked, because ParseNewContest allowed just "utc"
  // or "local".
  if (const std::string* v = value("computer-time")) {
    f.utc_time_checked = *v == "utc";
    f.local_time_checked = *v == "local";
  }
  // Any value other than SSB, FM or PR maps to CW. After parsing, only "CW" can reach that
  // default.
  if (const std::string* v = value("start-mode")) {
    f.start_mode = *v == "SSB" ? StartMode::kSsb
                   : *v == "FM" ? StartMode::kFm
                   : *v == "PR" ? StartMode::kPr
                                : StartMode::kCw;
  }
  if (const std::string* v = value("date-auto")) f.date_auto = *v == "yes";
  if (const std::string* v = value("time-auto")) f.time_auto = *v == "yes";
  if (const std::string* v = value("band-auto")) f.band_auto = *v == "yes";
  if (const std::string* v = value("rst-sent")) f.rst_sent_fixed = *v == "fixed";
  if (const std::string* v = value("rst-rcvd")) f.rst_rcvd_fixed = *v == "fixed";
  if (const std::string* v = value("rst-not-locked")) f.rst_not_locked = *v == "yes";

  // Walks the extras in map order. "club" sorts before "number", and both write eJahre, so with
  // both given the number value is the one that stays.
  for (const auto& [field, v] : o.extras) {
    if (field == "number" || field == "club") {
      f.eJahre = Utf8ToWindows1252(v);
    } else if (field == "party") {
      // The comma expression sets *why and then returns false, the same pattern as the other
      // extras below.
      if (v != "yes" && v != "no") return (*why = "party=yes|no"), false;
      f.party_yes = v == "yes";
    } else if (field == "group") {
      if (v != "S" && v != "M" && v != "SWL") return (*why = "group=S|M|SWL"), false;
      // Radio index: S is 0, M is 1, SWL is 2.
      f.group_choice = v == "S" ? 0 : v == "M" ? 1 : 2;
    } else if (field == "station") {
      f.station_text = Utf8ToWindows1252(v);
    } else if (field == "station-kind") {
      if (v != "none" && v != "kit" && v != "unique") {
        return (*why = "station-kind=none|kit|unique"), false;
      }
      // "none" clears both flags; "kit" and "unique" each set exactly one of them.
      f.station_selfbuilt = v == "kit";
      f.station_unique = v == "unique";
    }
  }
  return true;
}

// Follows the "Neu" path: a cleared record of the chosen type, the catalogue definition, the
// configuration form, the options typed in, the class chosen, and then the form's close button.
int NewContest(const std::vector<std::string>& args) {
  NewContestOptions options;
  std::string why;
  if (!ParseNewContest(args, &options, &why)) return NewContestUsageError(why);

  // Storage must exist before any file is acquired; its constructor also installs the hook that
  // exits on fatal storage errors.
  Storage storage;
  if (!storage.status().ok()) return LineStorageFailure(storage.status().error());
  Dialogs& answers = CurrentDialogs();
  // Every message and question the form raises is printed as a line, while the earlier dialogs
  // still supply the answers.
  LineDialogs lines(answers);
  ScopedDialogs scope(&lines);
  // Today is the default start date of the new contest and the date passed to the settings load
  // and save.
  const int32_t today = CurrentClock().Today();
  (void)LoadSuiteSettings("", today);

  FileObject* contests = nullptr;
  FileObject* evaluations = nullptr;
  if (FileStatus s = AcquireFile("", ModuleFile::kContests, &contests); !s.ok()) {
    return LineStorageFailure(s.error());
  }
  // The contest file, already acquired, is released before the error is returned.
  if (FileStatus s = AcquireFile("", ModuleFile::kEvaluation, &evaluations); !s.ok()) {
    (void)ReleaseFile(contests);
    return LineStorageFailure(s.error());
  }

  // "Neu": a cleared record of the type, starting today, and the reminder of new versions.
  ContestRecord contest;
  // Only the type and start date are set here; the form fills in the rest when it is closed.
  contest.Set(contest::kContestType, options.type);
  contest.Set(contest::kStartDate, today);
  ShowInfo(LanguageText(
      "Bitte pr\xFC"
      "fen Sie vor dem Contest auf den Webportalen des Herstellers, ob Sie die "
      "neueste Version des Programms verwenden.",
      "Before the contest, please check on the maker's web portals whether you are using the "
      "newest version of the program."));
  // Builds the definition of the type for the own locator. A catalogue message is shown as a
  // "message" line but does not stop the creation.
  CatalogueBuild build = BuildDefinitionForContest(contest, WorkingSettings().own_locator, today);
  if (!build.Message.empty()) ShowInfo(build.Message);
  ContestDefinition definition = build.Definition;

  EvaluationRecord evaluation;
  // The form stores the records through this object into the two acquired files. The -1 is passed
  // as it stands.
  FileContestConfigStorage config_storage(*contests, *evaluations, "", -1);
  ContestConfigForm form(contest, evaluation, definition, config_storage, "");
  form.Open(false, options.type, false, ReadConfigStation(""), ProgramLocalTimeOffset(),
            WorkingSettings().own_locator);

  // The class list comes from the opened form. A type with no classes skips both the range check
  // and the ClassClick call.
  const int classes = static_cast<int>(form.fields().classes.size());
  if (classes > 0 && (options.class_number < 1 || options.class_number > classes)) {
    (void)ReleaseFile(evaluations);
    (void)ReleaseFile(contests);
    // Both files are released before the usage error, since the process does not stop here.
    return NewContestUsageError("CLASS must be 1.." + std::to_string(classes) +
                                " for contest type " + std::string(1, options.type));
  }
  int result = kExitRefused;
  if (!TypeOptions(options, form, &why)) {
    (void)ReleaseFile(evaluations);
    (void)ReleaseFile(contests);
    return NewContestUsageError(why);
  }
  // The form's class list counts from 0, CLASS from 1; CLASS 1 clicks entry 0.
  if (classes > 0) form.ClassClick(options.class_number - 1);
  // Any other result means the form kept the dialog open, for example after a check failed. That
  // is reported as "refused" with exit status 1.
  if (form.CloseClick() == CloseResult::kClose) {
    // The time offset chosen in the form is kept, and the settings are saved before the number is
    // printed.
    SetProgramLocalTimeOffset(form.local_time_offset());
    (void)SaveSuiteSettings("", today);
    // The contest number is read from the record after the close has run.
    Emit("created " + std::to_string(contest.Get(contest::kContestNumber)));
    result = kExitOk;
  } else {
    Emit("refused");
  }
  (void)ReleaseFile(evaluations);
  (void)ReleaseFile(contests);
  return result;
}

// A namespace-scope registration object, so the command is known before main runs.
CliRegistration new_contest_reg({"new-contest", kNewContestUsage, NewContest});

// ---- Value formatting for enter and log ------------------------------------------------------

// "key=value"; a value with blanks in double quotes, an empty one as "key=".
std::string Pair(const std::string& key, const std::string& value) {
  // Only a blank triggers quoting. A value containing a double quote is printed as it stands, and
  // an empty value gives "key=".
  if (value.find(' ') != std::string::npos) return key + "=\"" + value + "\"";
  return key + "=" + value;
}

// Band code 0 (no band) gives the empty text, so the line shows "band=".
std::string BandCodeText(char band) {
  return band == 0 ? std::string() : std::string(1, band);
}

// ---- enter -----------------------------------------------------------------------------------

// The clock of `enter`: the computer's clock until --clock or a clock line sets a moment, then
// that moment (UTC, no local offset).
class CliClock : public Clock {
 public:
  // Until a moment is set, the computer's clock is used. After Set, time stands still at that
  // moment until the next clock line.
  std::chrono::sys_seconds NowUtc() const override {
    if (fixed_) return *fixed_;
    return system_.NowUtc();
  }
  std::chrono::seconds LocalOffset(std::chrono::sys_seconds utc) const override {
    // With a fixed moment the local offset is zero, so local time equals the set UTC moment.
    return fixed_ ? std::chrono::seconds{0} : system_.LocalOffset(utc);
  }
  // Each clock line or --clock replaces the moment; there is no way back to the system clock.
  void Set(std::chrono::sys_seconds t) { fixed_ = t; }
  bool fixed() const { return fixed_.has_value(); }

 private:
  SystemClock system_;
  std::optional<std::chrono::sys_seconds> fixed_;
};

// "DD.MM.YYYY HH:MM:SS" as a moment.
std::optional<std::chrono::sys_seconds> ParseMoment(std::string_view text) {
  // Date and time are split at the first blank after trimming. Blanks between the two parts are
  // trimmed away.
  const std::string trimmed(TrimBlanks(text));
  const size_t blank = trimmed.find(' ');
  if (blank == std::string::npos) return std::nullopt;
  auto day = ParseDateText(trimmed.substr(0, blank), "dd.mm.yyyy");
  auto seconds = ParseTimeText(TrimBlanks(trimmed.substr(blank + 1)), "hh:mm:ss");
  // The length check requires exactly "hh:mm:ss", 8 characters. A parse the helper might accept
  // with other widths is refused.
  if (!day || !seconds || TrimBlanks(trimmed.substr(blank + 1)).size() != 8) return std::nullopt;
  return std::chrono::sys_seconds{SysDaysOf(*day)} + std::chrono::seconds{*seconds};
}

// Splits a line into tokens at blanks; a double-quoted stretch keeps its blanks ("name=\"A B\"").
std::optional<std::vector<std::string>> Tokens(std::string_view line) {
  // Quotes are dropped from the tokens and only group blanks. For example, name="A B" qth=X gives
  // the tokens name=A B and qth=X.
  std::vector<std::string> tokens;
  std::string current;
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      // Marking `any` makes "" yield an empty token instead of nothing, so name="" keeps its place
      // as the token "name=".
      any = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (any) tokens.push_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  // An odd number of quotes makes the whole line invalid; Line reports it as unbalanced quotes.
  if (quoted) return std::nullopt;
  if (any) tokens.push_back(current);
  return tokens;
}

// Usage errors of enter exit with status 64 before any input line is read.
int EnterUsageError(const std::string& why) {
  return Usage("enter", kEnterUsage, why);
}

// The files the summary of a closed log goes to: the contest file with the contest's record
// number, and the evaluation file.
struct SummaryFiles {
  // The contest file, positioned by the caller at the contest's record; contest_recno fixes which
  // record the summary is written to.
  FileObject* contests = nullptr;
  int32_t contest_recno = 0;
  FileObject* evaluations = nullptr;
};

// "edit QSONO FIELD=VALUE ...": the edit dialog's fields as typed. An entry field's text follows
// the field's case and length rules; band and mode are chosen as in the dialog's combos.
bool ApplyEditToken(const std::string& token, const ContestDefinition& definition,
                    QsoEditForm& form, std::string* why) {
  // Every token must be FIELD=VALUE. The value may be empty, and that empties the field.
  const size_t eq = token.find('=');
  if (eq == std::string::npos) return (*why = "unknown token \"" + token + "\""), false;
  const std::string name = token.substr(0, eq);
  const std::string value = token.substr(eq + 1);
  if (name == "band") {
    // The band must be both a known band code and a band of this contest's definition.
    const BandCode band = BandCodeFromText(value);
    if (band == kNoBand || !definition.HasBand(band)) {
      return (*why = "band \"" + value + "\" is not a band of the contest"), false;
    }
    SelectEditBand(form, band);
  } else if (name == "mode") {
    // Modes are compared in upper case, so "cw" selects "CW".
    const std::string mode = UpperCase1252(value);
    if (!definition.HasMode(mode)) {
      return (*why = "mode \"" + value + "\" is not a mode of the contest"), false;
    }
    SelectEditMode(form, mode);
  } else if (name == "qsls" || name == "qslr") {
    // An empty value stores a blank, which clears the QSL mark; a letter is stored in upper case.
    if (value.size() > 1) return (*why = name + " takes one character"), false;
    const char mark = value.empty() ? ' ' : UpperChar1252(value[0]);
    (name == "qsls" ? form.qsl_send : form.qsl_rcvd) = mark;
  } else if (name == "prefix") {
    form.prefix = UpperCase1252(value);
  } else if (const auto field = FieldFromToken(name)) {
    // FieldText applies the field's case and length rules to the typed value. Leaving the
    // frequency field then lets the form update what depends on it, as leaving that field in the
    // dialog does.
    form.fields[*field] = FieldText(*field, value);
    if (*field == EntryField::kFreq) LeaveEditFrequency(form, definition);
  } else {
    return (*why = "unknown token \"" + token + "\""), false;
  }
  return true;
}

class EnterRun {
 public:
  // All parts are borrowed from Enter, which owns them and keeps them alive for the whole run.
  EnterRun(ContestLogSession& session, CliClock& clock, LineDialogs& dialogs,
           SummaryFiles files)
      : session_(session), clock_(clock), dialogs_(dialogs), files_(files) {}

  // Handles one input line; false when the line had an error.
  bool Line(const std::string& raw) {
    // Blank lines and lines starting with '#' count as handled and print nothing.
    std::string line(TrimBlanks(raw));
    if (line.empty() || line[0] == '#') return true;
    const bool continuation = line[0] == '+';
    // A leading '+' continues the entry kept by the line before. Without it, a kept entry is
    // discarded before the new entry starts.
    if (continuation) line = std::string(TrimBlanks(line.substr(1)));
    auto tokens = Tokens(Utf8ToWindows1252(line));
    if (!tokens) {
      Emit("error unbalanced quotes");
      return false;
    }
    if (tokens->empty()) return true;
    // A continuation is never read as a command, so "+ band=..." switches the band inside the kept
    // entry.
    if (!continuation && IsCommandLine(*tokens)) return Command(*tokens);
    if (!session_.is_open()) {
      Emit("error the contest is closed");
      return false;
    }
    // Escape clears the entry left unfinished by the previous line, so its fields do not mix with
    // the new ones.
    if (!continuation && kept_) session_.Escape();
    kept_ = false;
    return Entry(*tokens);
  }

  // Closes the log as the window does, stores its totals in the contest and evaluation records
  // (flushed) and prints them. False on a storage error, which has been printed.
  bool CloseLog() {
    // The log is closed first, so the session's totals are final before they are stored. The
    // storage step is skipped if the close failed.
    FileStatus s = session_.Close();
    if (s.ok()) {
      s = StoreContestSummary(*files_.contests, files_.contest_recno, session_.contest(),
                              *files_.evaluations, session_.evaluation());
    }
    // StorageError records the number, so the input loop in Enter stops with the storage exit
    // status.
    if (!s.ok()) return StorageError(s);
    for (const std::string& l :
         StoredLines(session_.definition(), session_.contest(), session_.evaluation())) {
      Emit(l);
    }
    return true;
  }

  // True after a "close" command or after CloseLog; later entries and most commands are then
  // refused.
  bool closed() const { return !session_.is_open(); }
  // The error number of a failed insert or close; the run stops there.
  int storage_error() const { return storage_error_; }

 private:
  // The first token names a command; otherwise a line made only of band= and mode= tokens is a
  // switch command. For example, "band=b mode=CW" answers "ok", while "band=b call=X" is an entry.
  static bool IsCommandLine(const std::vector<std::string>& tokens) {
    const std::string& t = tokens[0];
    if (t == "esc" || t == "qsl" || t == "close" || t == "clock" || t == "score" ||
        t == "edit" || t == "delete" || t == "list" || t == "evaluate") {
      return true;
    }
    for (const std::string& token : tokens) {
      if (token.rfind("band=", 0) != 0 && token.rfind("mode=", 0) != 0) return false;
    }
    return true;
  }

  // Records the error number, which makes the run stop after this line, and prints it as an
  // "error" line.
  bool StorageError(const FileStatus& s) {
    storage_error_ = s.error();
    LineStorageFailure(s.error());
    return false;
  }

  bool SwitchToken(const std::string& token) {
    // Both prefixes are 5 characters, so the value starts at the same position for band= and
    // mode=.
    const std::string value = token.substr(5);
    if (token.rfind("band=", 0) == 0) {
      const BandCode band = BandCodeFromText(value);
      if (band == kNoBand || !session_.definition().HasBand(band)) {
        Emit("error band \"" + value + "\" is not a band of the contest");
        return false;
      }
      session_.SwitchBand(band);
      return true;
    }
    // Any token not starting with "band=" is taken as mode=, which callers have already checked.
    const std::string mode = UpperCase1252(value);
    if (!session_.definition().HasMode(mode)) {
      Emit("error mode \"" + value + "\" is not a mode of the contest");
      return false;
    }
    session_.SwitchMode(mode);
    return true;
  }

  // Handles one command line. Every successful command ends with an "ok" line after its own
  // output.
  bool Command(const std::vector<std::string>& tokens) {
    const std::string& t = tokens[0];
    // clock is handled before the closed-log check, so the moment can also be set after the log is
    // closed. The tokens are joined with single blanks, so the date and time may come as two
    // tokens.
    if (t == "clock") {
      std::string text;
      for (size_t i = 1; i < tokens.size(); ++i) text += (i > 1 ? " " : "") + tokens[i];
      auto moment = ParseMoment(text);
      if (!moment) {
        Emit("error clock needs DD.MM.YYYY HH:MM:SS");
        return false;
      }
      clock_.Set(*moment);
      // Setting a moment counts as a timer tick, so time-dependent state in the open session
      // follows the new clock at once.
      if (session_.is_open()) session_.ClockTick();
      Emit("ok");
      return true;
    }
    // These four commands must stand alone; any extra token is an error.
    if (tokens.size() != 1 && (t == "esc" || t == "qsl" || t == "close" || t == "score")) {
      Emit("error " + t + " takes no value");
      return false;
    }
    if (!session_.is_open()) {
      Emit("error the contest is closed");
      return false;
    }
    if (t == "esc") {
      session_.Escape();
      // Escape clears the entry, so a following '+' line has nothing to continue.
      kept_ = false;
    } else if (t == "qsl") {
      session_.ToggleQsl();
    } else if (t == "close") {
      if (!CloseLog()) return false;
    } else if (t == "score") {
      for (const std::string& l : ScoreLines(session_.ShowScore())) Emit(l);
    } else if (t == "edit" || t == "delete") {
      if (!Correct(tokens)) return false;
    } else if (t == "list") {
      if (!List(tokens)) return false;
    } else if (t == "evaluate") {
      if (!Evaluate(tokens)) return false;
    } else {
      bool ok = true;
      // SwitchToken is called before the && so every token is tried and reported, even after one
      // has failed.
      for (const std::string& token : tokens) ok = SwitchToken(token) && ok;
      if (!ok) return false;
    }
    Emit("ok");
    return true;
  }

  // The record number of the contact with QSO number `text`; 0 after an error line.
  int32_t ContactOf(const std::string& command, const std::string& text) {
    // The QSO number follows the contest-number rule: 1 to 9 digits.
    const auto qso_no = ContestNumberArg(text);
    if (!qso_no) {
      Emit("error " + command + " needs a QSO number");
      return 0;
    }
    int32_t record_no = 0;
    // A storage failure is recorded, and the caller's false then ends the run.
    if (FileStatus s = FindQsoByNumber(session_.log(), *qso_no, &record_no); !s.ok()) {
      StorageError(s);
      return 0;
    }
    // A record number of 0 from the search means that no QSO has this number.
    if (record_no == 0) Emit("error no QSO " + text);
    return record_no;
  }

  // "edit QSONO FIELD=VALUE ..." and "delete QSONO [--yes]"; the kept entry is cleared, since
  // the session prepares a new one after a correction.
  bool Correct(const std::vector<std::string>& tokens) {
    const std::string& t = tokens[0];
    // Both commands need at least the QSO number.
    if (tokens.size() < 2) {
      Emit("error " + t + " needs a QSO number");
      return false;
    }
    // Only the exact form "delete QSONO --yes" sets the answer; any other third token is rejected
    // below.
    const bool yes = t == "delete" && tokens.size() == 3 && tokens[2] == "--yes";
    if (t == "delete" && tokens.size() > 2 && !yes) {
      Emit("error delete takes QSONO and --yes only");
      return false;
    }
    // 0 means an error line has already been printed.
    const int32_t record_no = ContactOf(t, tokens[1]);
    if (record_no == 0) return false;
    // Both corrections replace the entry being typed, so a kept entry cannot be continued
    // afterwards.
    kept_ = false;
    CorrectionResult result;
    if (t == "delete") {
      // The forced Yes covers only the questions raised by this deletion; it is reset before
      // anything else runs.
      dialogs_.set_answer_yes(yes);
      result = session_.DeleteQso(record_no);
      dialogs_.set_answer_yes(false);
      if (!result.status.ok()) return StorageError(result.status);
      // result.changed is false when the deletion question was answered No, and the QSO stays.
      Emit(result.changed ? "deleted " + tokens[1] : std::string("kept"));
      return true;
    }
    // The form holds the stored QSO's values; the tokens change only the fields they name.
    std::optional<QsoEditForm> form = session_.EditForm(record_no);
    if (!form) {
      Emit("error no QSO " + tokens[1]);
      return false;
    }
    // The first bad token stops the command before EditQso runs, so nothing is stored.
    for (size_t i = 2; i < tokens.size(); ++i) {
      std::string why;
      if (!ApplyEditToken(tokens[i], session_.definition(), *form, &why)) {
        Emit("error " + why);
        return false;
      }
    }
    result = session_.EditQso(record_no, *form);
    if (!result.status.ok()) return StorageError(result.status);
    // The points are those the session worked out for the edited QSO.
    Emit("edited " + tokens[1] + " points=" + std::to_string(result.points));
    return true;
  }

  // "list ORDER [BAND|CALL]": the heading and the rows as the QSO list shows them.
  bool List(const std::vector<std::string>& tokens) {
    // ORDER is required; the third token is a band or a call, depending on the order.
    if (tokens.size() < 2 || tokens.size() > 3) {
      Emit("error list needs ORDER [BAND|CALL]");
      return false;
    }
    const QsoListOrderChoice choice =
        ParseQsoListOrder(tokens[1], tokens.size() == 3 ? tokens[2] : std::string());
    // With no range, the order or its argument was not accepted, and choice.error says why.
    if (!choice.range) {
      Emit("error " + choice.error);
      return false;
    }
    FileObjectQsoLogSearch search(session_.log());
    // The column set follows the interface language, so the headings match the list shown in the
    // program.
    const QsoGridColumns columns = GridColumnsOf(session_.definition(), IsGermanInterface());
    if (FileStatus s = RenderQsoList(search, columns, *choice.range,
                                     [](const std::string& l) { Emit(l); });
        !s.ok()) {
      return StorageError(s);
    }
    return true;
  }

  // "evaluate 1|5|10": the age evaluation's lines.
  bool Evaluate(const std::vector<std::string>& tokens) {
    AgeStep step;
    // The argument must be a single token. AgeStepOf accepts only the step sizes 1, 5 and 10.
    const auto years = tokens.size() == 2 ? ContestNumberArg(tokens[1]) : std::nullopt;
    if (!years || !AgeStepOf(*years, &step)) {
      Emit("error evaluate needs 1, 5 or 10");
      return false;
    }
    FileObjectQsoLogSearch search(session_.log());
    AgeEvaluation evaluation;
    // The evaluation is worked out from the stored log of the contest.
    if (FileStatus s = EvaluateAges(session_.contest(), search, step, &evaluation); !s.ok()) {
      return StorageError(s);
    }
    for (const std::string& l : AgeEvaluationLines(evaluation)) Emit(l);
    return true;
  }

  // Reports a finished entry; true when the line is done.
  bool Finished(const EntryView& view) {
    // Saved, cleared and storage-failed end the entry line; any other outcome means the entry is
    // still open.
    switch (view.outcome) {
      case EntryOutcome::kSaved:
        // The line shows the stored QSO number, call, band code, mode and points.
        Emit("saved " + std::to_string(view.saved.Get(qso::kQsoNo)) + " " + Pair("call", view.saved.Get(qso::kCall)) +
            " band=" + BandCodeText(view.saved.Get(qso::kBand)) + " " + Pair("mode", view.saved.Get(qso::kMode)) +
            " points=" + std::to_string(view.saved.Get(qso::kPoints)));
        return true;
      case EntryOutcome::kCleared:
        Emit("cleared");
        return true;
      case EntryOutcome::kStorageFailed:
        // True makes Entry stop at once. storage_error_ is now set, so Enter ends with the storage
        // exit status.
        StorageError(view.storage);
        return true;
      default:
        return false;
    }
  }

  // Applies the tokens in order as a user types into the entry fields. The first token that
  // finishes the entry ends the line, and the tokens after it are dropped.
  bool Entry(const std::vector<std::string>& tokens) {
    bool ok = true;
    for (const std::string& token : tokens) {
      if (token.rfind("band=", 0) == 0 || token.rfind("mode=", 0) == 0) {
        // Band and mode tokens switch inside the entry and do not end it.
        ok = SwitchToken(token) && ok;
        continue;
      }
      const size_t eq = token.find('=');
      const auto field = FieldFromToken(token.substr(0, eq));
      // The token is reported and skipped; the remaining tokens are still applied.
      if (eq == std::string::npos || !field) {
        Emit("error unknown token \"" + token + "\"");
        ok = false;
        continue;
      }
      // Fields the layout does not let the user type into are reported as "ignored" and not
      // applied.
      if (!session_.layout().IsEditable(*field)) {
        Emit("ignored " + std::string(FieldToken(*field)));
        continue;
      }
      const std::string value = token.substr(eq + 1);
      EntryView view = session_.FieldChanged(*field, value);
      // A call ending in '#' has been left with Enter by the change itself.
      const bool left = *field == EntryField::kCall && !value.empty() && value.back() == '#';
      // Leaving the call field passes true, as if Enter were pressed there. Other fields are left
      // as with Tab.
      if (!left) view = session_.LeaveField(*field, *field == EntryField::kCall);
      if (Finished(view)) return ok;
    }
    // After the last token, leaving the layout's saving field with Enter tries to complete the
    // entry. Without such a field, only the current state is checked.
    const std::optional<EntryField> saving = session_.layout().SavingField();
    EntryView view = saving ? session_.LeaveField(*saving, true) : session_.View();
    if (!Finished(view)) {
      // The entry stays in the session. A following "+" line continues it, and any other entry
      // line discards it.
      kept_ = true;
      Emit("kept");
    }
    return ok;
  }

  ContestLogSession& session_;
  CliClock& clock_;
  LineDialogs& dialogs_;
  SummaryFiles files_;
  bool kept_ = false;
  int storage_error_ = 0;
};

// Reads the contest, builds its definition, opens the logging session and feeds it the input lines
// one at a time, then closes the log when the input ends.
int Enter(const std::vector<std::string>& args) {
  if (args.empty()) return EnterUsageError("CONTESTNO is required");
  auto number = ContestNumberArg(args[0]);
  if (!number) return EnterUsageError("CONTESTNO must be a contest number");
  CliClock clock;
  for (size_t i = 1; i < args.size(); ++i) {
    // --clock takes the next argument as one moment, so it must be quoted on the shell command
    // line.
    if (args[i] == "--clock" && i + 1 < args.size()) {
      auto moment = ParseMoment(args[++i]);
      if (!moment) return EnterUsageError("--clock needs \"DD.MM.YYYY HH:MM:SS\"");
      clock.Set(*moment);
    } else {
      return EnterUsageError("unknown argument \"" + args[i] + "\"");
    }
  }
  // Installs the tool's clock as the current clock before settings and files are used, so
  // everything below sees the same time.
  ScopedClock clock_scope(&clock);

  Storage storage;
  if (!storage.status().ok()) return LineStorageFailure(storage.status().error());
  Dialogs& answers = CurrentDialogs();
  LineDialogs lines(answers);
  ScopedDialogs dialogs_scope(&lines);
  // With --clock given, today is the day of that moment, not the computer's date.
  const int32_t today = clock.Today();
  (void)LoadSuiteSettings("", today);
  (void)InstallProgramPrefixData("");

  FileObject* contests = nullptr;
  FileObject* evaluations = nullptr;
  if (FileStatus s = AcquireFile("", ModuleFile::kContests, &contests); !s.ok()) {
    return LineStorageFailure(s.error());
  }
  if (FileStatus s = AcquireFile("", ModuleFile::kEvaluation, &evaluations); !s.ok()) {
    return LineStorageFailure(s.error());
  }
  ContestRecord contest;
  // A missing contest is a usage error; any other status is a storage error.
  if (FileStatus s = ReadContest(contests, *number, &contest); !s.ok()) {
    if (!s.not_found()) return LineStorageFailure(s.error());
    return EnterUsageError("no contest " + args[0]);
  }
  // Read right after ReadContest, while the file is still positioned at this contest, so the
  // summary is later stored into the same record.
  const int32_t contest_recno = contests->current_record();
  if (!IsLoggable(contest.Get(contest::kContestType))) {
    return EnterUsageError("contest " + args[0] + " has no contest type of the catalogue");
  }
  // "Starten": the evaluation record, the definition of the contest's type and class.
  if (FileStatus s = EnsureEvaluationRecord(*evaluations, contest.Get(contest::kContestNumber)); !s.ok()) {
    return LineStorageFailure(s.error());
  }
  // EnsureEvaluationRecord leaves the contest's evaluation record in the file's work buffer, and a
  // copy is taken from there.
  EvaluationRecord evaluation =
      *EvaluationRecord::FromBytes(evaluations->work_buffer().first(kEvaluationRecordLength));
  const std::string own_locator = WorkingSettings().own_locator;
  CatalogueBuild build = BuildDefinitionForContest(contest, own_locator, today);
  if (!build.Message.empty()) ShowInfo(build.Message);

  // Every beep of the rules or the session becomes a "beep" line in order with the other output.
  auto beep = [] { Emit("beep"); };
  ContestEntryRules rules(build.Definition, contest, own_locator, ProgramPrefixData(), nullptr,
                          beep);
  SessionServices services;
  services.clock = &clock;
  services.dialogs = &lines;
  services.beep = beep;
  services.own_locator = own_locator;
  services.local_time_offset_hours = ProgramLocalTimeOffset();
  // The session keeps the definition, the records and the rules; all of them are locals of this
  // function and outlive the run.
  ContestLogSession session(build.Definition, contest, evaluation, rules, services);
  if (FileStatus s = session.OpenContestLog(); !s.ok()) return LineStorageFailure(s.error());

  EnterRun run(session, clock, lines, {contests, contest_recno, evaluations});
  bool error = false;
  int line_number = 0;
  // Line numbers count every input line, including blank and comment lines, so the prefix matches
  // the line of the input file.
  for (std::string line; ReadLine(&line);) {
    ++line_number;
    g_prefix = std::to_string(line_number);
    // Input with CR LF line ends is accepted; the CR is dropped before the line is handled.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Without a set clock, the one-second timer has fired between two lines.
    if (!clock.fixed() && session.is_open()) session.ClockTick();
    if (!run.Line(line)) error = true;
    // A storage error ends the run at once. The following lines are not read, and the log is not
    // closed.
    if (run.storage_error() != 0) {
      g_prefix.clear();
      return kExitStorage;
    }
  }
  // Lines printed by the final close carry the prefix "end".
  g_prefix = "end";
  // Input that ends without a "close" command still has its log closed and its totals stored.
  if (session.is_open() && !run.CloseLog()) {
    g_prefix.clear();
    return kExitStorage;
  }
  RemoveProgramPrefixData();
  (void)ReleaseFile(evaluations);
  (void)ReleaseFile(contests);
  g_prefix.clear();
  // Any line that printed an error gives exit status 1, even if later lines worked.
  return error ? kExitRefused : kExitOk;
}

CliRegistration enter_reg({"enter", kEnterUsage, Enter});

// ---- log -------------------------------------------------------------------------------------

std::string QsoLine(const QsoRecord& q) {
  // A band-change marker carries only its new band; it has no QSO number or other fields.
  if (q.IsQsyMarker()) return "marker band=" + BandCodeText(q.Get(qso::kQsyBand));
  std::string line = "qsono=" + std::to_string(q.Get(qso::kQsoNo));
  // Date and time are trimmed of blanks, so an empty value prints as "date=" and not in quotes.
  line += " " + Pair("date", std::string(TrimBlanks(DateText(q.Get(qso::kQsoDate), "dd.mm.yyyy"))));
  line += " " + Pair("time", std::string(TrimBlanks(TimeText(q.Get(qso::kQsoTime), "hh:mm:ss"))));
  line += " " + Pair("call", q.Get(qso::kCall));
  line += " band=" + BandCodeText(q.Get(qso::kBand));
  line += " " + Pair("mode", q.Get(qso::kMode));
  line += " " + Pair("rsts", q.ReadReport(QsoReport::kSent));
  line += " " + Pair("rstr", q.ReadReport(QsoReport::kReceived));
  line += " points=" + std::to_string(q.Get(qso::kPoints));
  line += " " + Pair("prefix", q.Get(qso::kMultiPrefix));
  line += " " + Pair("continent", q.Get(qso::kContinent));
  line += " " + Pair("dok", q.ReadDok());
  line += " " + Pair("locator", q.Get(qso::kLocator));
  line += " km=" + std::to_string(q.Get(qso::kDistanceKm));
  line += " " + Pair("mark1", q.Get(qso::kNewMultiMark1));
  line += " " + Pair("mark2", q.Get(qso::kNewMultiMark2));
  line += " " + Pair("call2", q.Get(qso::kCall2));
  return line;
}

// Lists the log of one contest without opening a session; only the files are read.
int Log(const std::vector<std::string>& args) {
  auto number = args.size() == 1 ? ContestNumberArg(args[0]) : std::nullopt;
  if (!number) {
    return Usage("log", kLogUsage, "CONTESTNO is required");
  }
  Storage storage;
  if (!storage.status().ok()) return LineStorageFailure(storage.status().error());
  FileObject* contests = nullptr;
  if (FileStatus s = AcquireFile("", ModuleFile::kContests, &contests); !s.ok()) {
    return LineStorageFailure(s.error());
  }
  ContestRecord contest;
  // The contest file is only needed to check that the contest exists, so it is released before the
  // log is read.
  FileStatus found = ReadContest(contests, *number, &contest);
  (void)ReleaseFile(contests);
  if (!found.ok()) {
    if (!found.not_found()) return LineStorageFailure(found.error());
    return Usage("log", kLogUsage, "no contest " + args[0]);
  }
  FileObject* log = nullptr;
  if (FileStatus s = AcquireQsoLog("", *number, &log); !s.ok()) return LineStorageFailure(s.error());
  FileStatus s = log->ReadFirst(kQsoKeyRecordNumber);
  // The log is read in the order of the record-number key, which is the order of entry.
  for (; s.ok(); s = log->ReadNext(kQsoKeyRecordNumber)) {
    Emit(QsoLine(*QsoRecord::FromBytes(log->image().first(kQsoRecordSize))));
  }
  // Reaching the end shows up as not_found, which counts as success; any other status is a storage
  // error.
  if (!s.not_found()) return LineStorageFailure(s.error());
  if (FileStatus r = ReleaseFile(log); !r.ok()) return LineStorageFailure(r.error());
  return kExitOk;
}

CliRegistration log_reg({"log", kLogUsage, Log});

// ---- recalc ----------------------------------------------------------------------------------

int Recalc(const std::vector<std::string>& args) {
  auto number = args.size() == 1 ? ContestNumberArg(args[0]) : std::nullopt;
  if (!number) return Usage("recalc", kRecalcUsage, "CONTESTNO is required");
  Storage storage;
  if (!storage.status().ok()) return LineStorageFailure(storage.status().error());
  const int32_t today = CurrentClock().Today();
  (void)LoadSuiteSettings("", today);

  FileObject* contests = nullptr;
  FileObject* evaluations = nullptr;
  if (FileStatus s = AcquireFile("", ModuleFile::kContests, &contests); !s.ok()) {
    return LineStorageFailure(s.error());
  }
  if (FileStatus s = AcquireFile("", ModuleFile::kEvaluation, &evaluations); !s.ok()) {
    return LineStorageFailure(s.error());
  }
  ContestRecord contest;
  if (FileStatus s = ReadContest(contests, *number, &contest); !s.ok()) {
    if (!s.not_found()) return LineStorageFailure(s.error());
    return Usage("recalc", kRecalcUsage, "no contest " + args[0]);
  }
  // Taken while the contest file is still positioned at this contest, for the store below.
  const int32_t contest_recno = contests->current_record();
  if (!IsLoggable(contest.Get(contest::kContestType))) {
    return Usage("recalc", kRecalcUsage,
                 "contest " + args[0] + " has no contest type of the catalogue");
  }
  if (FileStatus s = EnsureEvaluationRecord(*evaluations, *number); !s.ok()) {
    return LineStorageFailure(s.error());
  }
  // Copied from the work buffer that EnsureEvaluationRecord left holding this contest's evaluation
  // record.
  EvaluationRecord evaluation =
      *EvaluationRecord::FromBytes(evaluations->work_buffer().first(kEvaluationRecordLength));
  // A catalogue message of the build is not shown here; only the definition is used.
  const ContestDefinition definition =
      BuildDefinitionForContest(contest, WorkingSettings().own_locator, today).Definition;

  FileObject* log = nullptr;
  if (FileStatus s = AcquireQsoLog("", *number, &log); !s.ok()) return LineStorageFailure(s.error());
  FileObjectQsoLogSearch search(log);
  // Recalculate updates contest and evaluation in place from the stored QSOs.
  if (FileStatus s = Recalculate(search, definition, contest, evaluation); !s.ok()) {
    return LineStorageFailure(s.error());
  }
  if (FileStatus s = ReleaseFile(log); !s.ok()) return LineStorageFailure(s.error());
  // The totals are stored only after the log has been released.
  if (FileStatus s =
          StoreContestSummary(*contests, contest_recno, contest, *evaluations, evaluation);
      !s.ok()) {
    return LineStorageFailure(s.error());
  }
  // The same "stored" lines that enter prints when it closes a log.
  for (const std::string& l : StoredLines(definition, contest, evaluation)) Emit(l);
  (void)ReleaseFile(evaluations);
  (void)ReleaseFile(contests);
  return kExitOk;
}

// A namespace-scope registration, like the other commands of this file.
CliRegistration recalc_reg({"recalc", kRecalcUsage, Recalc});

}  // namespace
}  // namespace korvelant::cli

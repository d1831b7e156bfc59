// Whole entry cycles through ContestLogSession on a real QSO log in a temporary data directory,
// with a fixed clock, scripted message boxes and a small prefix table.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/contest_codes.h"
#include "config/contest_definition_build.h"
#include "logging/contest_entry_rules.h"
#include "logging/contest_log_session.h"
#include "logging/qso_log_search.h"
#include "logging/score.h"
#include "suite/call_book.h"
#include "base/date_time.h"
#include "base/language.h"
#include "suite/prefix_table.h"
#include "storage/engine/fault_file.h"
#include "storage/fileobjects/error_report.h"
#include "storage/fileobjects/retry_decision.h"
#include "storage/fileobjects/storage_system.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/qso_log_file.h"

namespace korvelant {
namespace {

// Builds a prefix-table record from the lookup text, DXCC prefix and continent. All records built
// here carry dxcc number 1, so only those three texts differ between them.
PrefixRecord Prefix(const char* lookup, const char* dxcc_prefix, const char* continent) {
  PrefixRecord r;
  r.lookup = lookup;
  r.dxcc = 1;
  r.dxcc_prefix = dxcc_prefix;
  r.continent = continent;
  return r;
}

// Precondition: the date must be one DayNumberOf accepts, because its result is dereferenced
// directly.
int32_t Day(int y, unsigned m, unsigned d) {
  return *DayNumberOf(y, m, d);
}

// Each test gets its own temporary data directory with storage started, a German interface, a
// fixed clock, scripted dialogs, a four-entry prefix table and a contest record. Tests change
// contest_ (or name_case_) first and then call Open, which reads them.
class LogSession : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in place, so it needs the writable buffer of pattern
    // rather than a string literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "kvsession.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // The storage hooks are installed before StartStorage so that startup already uses them.
    SetTrailDirectory(dir_);
    // Storage retries wait through this hook; the no-op keeps a retrying test from sleeping.
    SetRetrySleep([](std::chrono::milliseconds) {});
    // A fatal storage error is recorded here instead of ending the program; TearDown expects it to
    // stay 0.
    SetProgramEnd([this](int error) { fatal_error_ = error; });
    ASSERT_TRUE(StartStorage().ok());
    EndStorageStartup();
    // DA maps to the DXCC prefix DL, and W maps to K in NA. A call such as ZZ1ZZ matches none of
    // the entries, which the unknown-prefix test relies on.
    prefixes_.AddPrefix(Prefix("DL", "DL", "EU"));
    prefixes_.AddPrefix(Prefix("DA", "DL", "EU"));
    prefixes_.AddPrefix(Prefix("ON", "ON", "EU"));
    prefixes_.AddPrefix(Prefix("W", "K", "NA"));
    contest_.Set(contest::kContestNumber, 7);
    contest_.Set(contest::kContestType, 'I');
    contest_.Set(contest::kParticipationType, 1);
    contest_.Set(contest::kOwnCall, "DL1XYZ");
    contest_.Set(contest::kOwnDok, "I01");
    // With automatic date and time, the entry takes both from clock_. TypedTimeAndDateAreCompleted
    // and ClosingRenumbers turn them off to type them.
    contest_.Set(contest::kDateAuto, true);
    contest_.Set(contest::kTimeAuto, true);
    contest_.Set(contest::kStartDate, Day(2026, 10, 3));
  }

  // The order matters: the session closes its log while storage still runs, then the hooks go back
  // to their defaults before the directory is removed.
  void TearDown() override {
    session_.reset();
    StopStorage();
    SetProgramEnd(nullptr);
    SetRetrySleep(nullptr);
    SetTrailDirectory("");
    // The error_code overload of remove_all reports a failure in ec instead of throwing from
    // TearDown.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    EXPECT_EQ(fatal_error_, 0);
  }

  // Builds the definition of the contest record and opens the session; `adjust` may change the
  // definition first.
  void Open(std::function<void(ContestDefinition&)> adjust = {}) {
    session_.reset();  // a session open before closes while its rules still exist
    // The definition is built from whatever contest_ holds at this moment, with the own locator
    // and the contest day.
    definition_ = BuildDefinitionForContest(contest_, "JO43AA", Day(2026, 10, 3)).Definition;
    // adjust runs after the build, so a test can override bands, periods or score rules that the
    // build produced.
    if (adjust) adjust(definition_);
    // The rules and the services report beeps through separate callbacks, and both count into
    // beeps_, so a test sees the sum from either source.
    rules_ = std::make_unique<ContestEntryRules>(definition_, contest_, "JO43AA", &prefixes_,
                                                 nullptr, [this] { ++beeps_; });
    SessionServices services;
    services.clock = &clock_;
    services.dialogs = &dialogs_;
    services.beep = [this] { ++beeps_; };
    services.data_directory = dir_;
    services.own_locator = "JO43AA";
    // name_case_ is read only here, so the capitalisation test sets it before each Open.
    services.name_case = name_case_;
    session_ = std::make_unique<ContestLogSession>(definition_, contest_, evaluation_, *rules_,
                                                   services);
    // ASSERT inside a void helper only returns from Open; the calling test goes on running with
    // whatever session_ now holds.
    ASSERT_TRUE(session_->OpenContestLog().ok());
  }

  // Types a text into a field character by character, as the keyboard does.
  EntryView Type(EntryField field, const std::string& text) {
    EntryView view;
    // Each prefix of the text is sent in turn ("dl" sends "d" then "dl"). Reactions to a single
    // typed character, such as # in the call, fire on the step that adds it. Only the view after
    // the last character is returned.
    for (size_t n = 1; n <= text.size(); ++n) view = session_->FieldChanged(field, text.substr(0, n));
    return view;
  }

  // Types a field and leaves it with Enter.
  EntryView Enter(EntryField field, const std::string& text) {
    EntryView view = Type(field, text);
    // If typing already ended in an outcome, that view is returned and the field is not left a
    // second time.
    if (view.outcome != EntryOutcome::kNone) return view;
    return session_->LeaveField(field, true);
  }

  // Logs a QSO as typed: the call, the DOK, Enter on the last field.
  EntryView Log(const std::string& call, const std::string& dok) {
    // The DOK is typed into RSTr2 without leaving it. The empty Enter in QTH then saves, since QTH
    // saves on Enter in the default layout.
    Enter(EntryField::kCall, call);
    Type(EntryField::kRSTr2, dok);
    return Enter(EntryField::kQTH, "");
  }

  // Walks the log in record-number order and decodes the first kQsoRecordSize bytes of each record
  // image. The FromBytes result is dereferenced unchecked, so every record must decode.
  std::vector<QsoRecord> Stored() {
    std::vector<QsoRecord> out;
    FileObject* log = session_->log();
    for (FileStatus s = log->ReadFirst(kQsoKeyRecordNumber); s.ok();
         s = log->ReadNext(kQsoKeyRecordNumber)) {
      out.push_back(*QsoRecord::FromBytes(log->image().first(kQsoRecordSize)));
    }
    return out;
  }

  std::string dir_;
  int fatal_error_ = 0;
  int beeps_ = 0;
  // Held as a member so the German interface lasts for the whole test; the expected captions and
  // messages below depend on it.
  ScopedInterfaceLanguage german_{kLanguageGerman};
  // 08:15:00 is what the entry shows as lZeit and stores as 29700 seconds while the time is
  // automatic.
  FixedClock clock_ = FixedClock::At(2026, 10, 3, 8, 15, 0);
  ScriptedDialogs dialogs_;
  PrefixTable prefixes_;
  ContestRecord contest_;
  EvaluationRecord evaluation_;
  ContestDefinition definition_;
  std::unique_ptr<ContestEntryRules> rules_;
  std::unique_ptr<ContestLogSession> session_;
  NameCase name_case_ = NameCase::kAsTyped;
};

TEST_F(LogSession, OpeningChoosesBandModeLayoutAndPresets) {
  Open();
  EntryView v = session_->View();
  // Band 'b' is the one whose score caption reads 80 m (see
  // BandAndModeSwitchShowTheTablesOfTheBand).
  EXPECT_EQ(session_->current_band(), 'b');
  EXPECT_EQ(session_->current_mode(), "CW");  // no start mode asked for: CW when listed
  EXPECT_EQ(v.caption, "Logbuch (Contest : " + definition_.ContestName + ")");
  EXPECT_EQ(v.lNummer, "1");
  EXPECT_EQ(v.lRSTs1, "599");
  EXPECT_EQ(v.lRSTs2, "I01");  // the own DOK, sent as preset
  EXPECT_EQ(v.lDatum, "03.10.2026");
  EXPECT_EQ(v.lZeit, "08:15:00");
  EXPECT_EQ(v.lQSLs, "&QSL senden: nein");
  EXPECT_EQ(v.lcallname, "QSO-Partner");
  EXPECT_EQ(v.captions[Index(EntryField::kRSTr2)], "&1 : DOK");
  // Frequency, name and QTH are shown from the start for this contest type.
  EXPECT_TRUE(v.editable[Index(EntryField::kQTH)]);
  // The own report is a preset, and the time comes from the clock, so neither can be edited here.
  EXPECT_FALSE(v.editable[Index(EntryField::kRSTs1)]);
  EXPECT_FALSE(v.editable[Index(EntryField::kZeit)]);
  EXPECT_EQ(v.focus, EntryField::kCall);
}

TEST_F(LogSession, TypedEntryIsSavedCompleteOnEnterInTheLastField) {
  Open();
  // The typed call is upper-cased, and leaving it with Enter moves the focus to the DOK field.
  EntryView v = Enter(EntryField::kCall, "dl1abc");
  EXPECT_EQ(v.fields[EntryField::kCall], "DL1ABC");
  EXPECT_EQ(v.focus, EntryField::kRSTr2);
  // The DOK field is left once without Enter and once with it; neither save happens, because only
  // Enter in the last field saves.
  session_->LeaveField(EntryField::kRSTr2, false);
  Type(EntryField::kRSTr2, "i05");
  session_->LeaveField(EntryField::kRSTr2, true);
  Type(EntryField::kName, "Hans");
  session_->LeaveField(EntryField::kName, true);
  v = Enter(EntryField::kQTH, "Oldenburg");
  ASSERT_EQ(v.outcome, EntryOutcome::kSaved);
  EXPECT_EQ(v.saved.Get(qso::kCall), "DL1ABC");

  std::vector<QsoRecord> stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  const QsoRecord& q = stored[0];
  // The first QSO gets QSO number 1 and sequence 1 on both its band and its mode.
  EXPECT_EQ(q.Get(qso::kQsoNo), 1);
  EXPECT_EQ(q.Get(qso::kBandSeqA), 1);
  EXPECT_EQ(q.Get(qso::kModeSeq), 1);
  EXPECT_EQ(q.Get(qso::kBand), 'b');
  EXPECT_EQ(q.Get(qso::kMode), "CW");
  EXPECT_EQ(q.Get(qso::kQsoDate), Day(2026, 10, 3));
  // The automatic time is the clock's 08:15:00 in seconds: 8 × 3600 + 15 × 60 = 29700.
  EXPECT_EQ(q.Get(qso::kQsoTime), 8 * 3600 + 15 * 60);
  // Each report is the RST followed by the DOK: sent 599 plus the own DOK I01, received 599 plus
  // the typed I05.
  EXPECT_EQ(q.ReadReport(QsoReport::kSent), "599I01");
  EXPECT_EQ(q.ReadReport(QsoReport::kReceived), "599I05");
  EXPECT_EQ(q.ReadDok(), "I05");
  // The multiplier prefix comes from the prefix table entry DL, which also gives continent EU.
  EXPECT_EQ(q.Get(qso::kMultiPrefix), "DL");
  EXPECT_EQ(q.Get(qso::kContinent), "EU");
  // Name and QTH are stored together in one field, joined by a semicolon.
  EXPECT_EQ(q.Get(qso::kNameQth), "Hans;Oldenburg");
  EXPECT_EQ(q.Get(qso::kQslSend), 0);

  // The next entry is prepared: empty fields, the next number, the call focused.
  EXPECT_EQ(v.fields[EntryField::kCall], "");
  EXPECT_EQ(v.fields[EntryField::kRSTr2], "");
  EXPECT_EQ(v.lNummer, "2");
  EXPECT_EQ(v.focus, EntryField::kCall);
  EXPECT_EQ(dialogs_.shown().size(), 0u);
}

TEST_F(LogSession, HashInTheCallAppendsPortableOnceAndMovesOn) {
  Open();
  // Typing # appends /P and moves on, as if the call were left.
  EntryView v = Type(EntryField::kCall, "dl2def#");
  EXPECT_EQ(v.fields[EntryField::kCall], "DL2DEF/P");
  EXPECT_EQ(v.focus, EntryField::kRSTr2);
  // Escape drops the half-typed entry so the same call can be typed again from scratch.
  session_->Escape();
  // When the call already ends in /P, a further # adds nothing.
  v = Type(EntryField::kCall, "DL2DEF/P#");
  EXPECT_EQ(v.fields[EntryField::kCall], "DL2DEF/P");
  v = Enter(EntryField::kQTH, "");
  ASSERT_EQ(v.outcome, EntryOutcome::kSaved);
  EXPECT_EQ(v.saved.Get(qso::kCall), "DL2DEF/P");
}

// A second station is a duplicate when its call, without the /P suffix, is already logged on the
// same band and mode.
TEST_F(LogSession, DuplicateOnLeavingTheCallClearsTheEntryAndStoresNothing) {
  Open();
  Enter(EntryField::kCall, "DL1ABC");
  ASSERT_EQ(Enter(EntryField::kQTH, "").outcome, EntryOutcome::kSaved);
  // The DOK is typed before the call, so the test also checks that clearing takes fields typed
  // earlier with it.
  Type(EntryField::kRSTr2, "I05");
  EntryView v = Enter(EntryField::kCall, "DL1ABC/P");
  EXPECT_EQ(v.outcome, EntryOutcome::kCleared);
  // The duplicate is reported twice: one beep and one dialog whose text names the stored call, not
  // the /P form.
  EXPECT_EQ(beeps_, 1);
  EXPECT_EQ(dialogs_.Texts(),
            std::vector<std::string>{"Call DL1ABC bereits auf Band/Mode vorhanden"});
  EXPECT_EQ(v.fields[EntryField::kCall], "");
  EXPECT_EQ(v.fields[EntryField::kRSTr2], "");
  EXPECT_EQ(Stored().size(), 1u);
  // In the other mode the same station is welcome.
  session_->SwitchMode("SSB");
  EXPECT_EQ(Enter(EntryField::kCall, "DL1ABC").outcome, EntryOutcome::kNone);
  EXPECT_EQ(Enter(EntryField::kQTH, "").outcome, EntryOutcome::kSaved);
}

TEST_F(LogSession, RefusedSaveKeepsTheEntryAndStoresNothing) {
  Open();
  // DL0 has a prefix and digits but no suffix, so the save is refused.
  Enter(EntryField::kCall, "DL0");  // not a valid call
  EntryView v = Enter(EntryField::kQTH, "Emden");
  EXPECT_EQ(v.outcome, EntryOutcome::kKept);
  EXPECT_EQ(v.fields[EntryField::kCall], "DL0");
  EXPECT_EQ(v.fields[EntryField::kQTH], "Emden");
  EXPECT_TRUE(Stored().empty());
  // Correcting the call saves the same entry.
  Enter(EntryField::kCall, "DL0AB");
  v = session_->LeaveField(EntryField::kQTH, true);
  ASSERT_EQ(v.outcome, EntryOutcome::kSaved);
  // With no name typed, the stored text starts with the semicolon: empty name, then Emden.
  EXPECT_EQ(v.saved.Get(qso::kNameQth), ";Emden");
  // Esc throws a kept entry away.
  Enter(EntryField::kCall, "X");
  session_->LeaveField(EntryField::kQTH, true);
  v = session_->Escape();
  EXPECT_EQ(v.fields[EntryField::kCall], "");
  EXPECT_EQ(Stored().size(), 1u);
}

TEST_F(LogSession, UnknownPrefixBeepsAndTellsButTheQsoCanBeSaved) {
  Open();
  // No entry of the prefix table matches ZZ, so the warning comes while the call is left, before
  // any save.
  Enter(EntryField::kCall, "ZZ1ZZ");
  EXPECT_EQ(beeps_, 1);
  // The literal is split after the hex escape because a following hex digit, here f, would
  // otherwise be read as part of that escape.
  EXPECT_EQ(dialogs_.Texts(), std::vector<std::string>{"Pr\xE4"
                                                       "fix unbekannt"});
  EXPECT_EQ(Enter(EntryField::kQTH, "").outcome, EntryOutcome::kSaved);
}

TEST_F(LogSession, OnlyTheCallFieldSavesOnEnterInTheCall) {
  contest_.Set(contest::kContestType, 'D');
  // With every received exchange kind set to 0 there is no exchange field left, and the call field
  // becomes the saving field.
  Open([](ContestDefinition& d) { d.ReceivedExchangeKinds = {0, 0, 0}; });
  EXPECT_EQ(session_->layout().SavingField(), EntryField::kCall);
  EntryView v = Enter(EntryField::kCall, "DL1ABC");
  ASSERT_EQ(v.outcome, EntryOutcome::kSaved);
  EXPECT_EQ(Stored().size(), 1u);
}

// Manual time and date: typed digits are completed to a full time and a short date to a full date.
TEST_F(LogSession, TypedTimeAndDateAreCompleted) {
  contest_.Set(contest::kDateAuto, false);
  contest_.Set(contest::kTimeAuto, false);
  Open();
  struct Case {
    const char* time;
    int32_t seconds;
    const char* date;
    int32_t day;
  };
  // 1234 becomes 12:34 and 930 becomes 09:30. A date without a year, such as 3.10, gets the year
  // of this setup.
  const Case cases[] = {
      {"1234", 12 * 3600 + 34 * 60, "3.10", Day(2026, 10, 3)},
      {"930", 9 * 3600 + 30 * 60, "04.10.2026", Day(2026, 10, 4)},
      {"00:00", 0, "5.10", Day(2026, 10, 5)},  // midnight is a time like any other
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    // Each case logs a different call, so none of them is cleared as a duplicate.
    Enter(EntryField::kCall, "DL" + std::to_string(++n) + "AB");
    Type(EntryField::kDatum, c.date);
    session_->LeaveField(EntryField::kDatum, false);
    Type(EntryField::kZeit, c.time);
    EntryView v = session_->LeaveField(EntryField::kZeit, true);
    ASSERT_EQ(v.outcome, EntryOutcome::kSaved);
    EXPECT_EQ(v.saved.Get(qso::kQsoTime), c.seconds);
    EXPECT_EQ(v.saved.Get(qso::kQsoDate), c.day);
    // The next entry starts from the last date and time.
    EXPECT_EQ(session_->entry().Get(qso::kQsoTime), c.seconds);
  }
}

TEST_F(LogSession, SerialNumbersArePaddedAndNeverStoredAsStars) {
  contest_.Set(contest::kContestType, 'D');
  Open();
  EntryView v = session_->View();
  // The sent serial is padded to three digits and followed by the own DOK: 001/I01 for QSO 1.
  EXPECT_EQ(v.lRSTs2, "001/I01");
  Enter(EntryField::kCall, "DL1ABC");
  Type(EntryField::kRSTr2, "7");
  v = Enter(EntryField::kRSTr3, "I05");
  ASSERT_EQ(v.outcome, EntryOutcome::kSaved);
  // Stored reports keep the RST in front: 599 + 001/I01.
  EXPECT_EQ(v.saved.ReadReport(QsoReport::kSent), "599001/I01");
  EXPECT_EQ(v.saved.ReadReport(QsoReport::kReceived), "599007/I05");

  struct Case {
    const char* call;
    const char* typed;
    const char* stored;
  };
  // Received serials get the same padding: 12 is stored as 012, while 1234 already has more than
  // three digits and is stored as typed.
  for (const Case& c : {Case{"DL2AB", "12", "599012/I06"}, Case{"DL3AB", "1234", "5991234/I06"}}) {
    Enter(EntryField::kCall, c.call);
    Type(EntryField::kRSTr2, c.typed);
    v = Enter(EntryField::kRSTr3, "I06");
    ASSERT_EQ(v.outcome, EntryOutcome::kSaved) << c.typed;
    EXPECT_EQ(v.saved.ReadReport(QsoReport::kReceived), c.stored);
  }

  // The 1000th QSO: the display has no room, the record keeps the number.
  QsoRecord old = Stored().back();
  old.Set(qso::kQsoNo, 999);
  // The copy gets a call not used elsewhere, so the later entries do not collide with it.
  old.Set(qso::kCall, "DK9ZZ");
  old.Set(qso::kRecordNo, 0);
  session_->log()->ClearBuffer();
  ASSERT_TRUE(old.CopyTo(session_->log()->work_buffer()));
  ASSERT_TRUE(session_->log()->InsertCurrent().ok());
  // Escape prepares a new entry, whose number is taken after the inserted record: 1000.
  v = session_->Escape();
  EXPECT_EQ(v.lNummer, "1000");
  // Four digits do not fit the three-place display, which shows *** instead; the saved report
  // below still holds 1000.
  EXPECT_EQ(v.lRSTs2, "***/I01");
  Enter(EntryField::kCall, "DL4AB");
  Type(EntryField::kRSTr2, "55");
  v = Enter(EntryField::kRSTr3, "I07");
  ASSERT_EQ(v.outcome, EntryOutcome::kSaved);
  EXPECT_EQ(v.saved.Get(qso::kQsoNo), 1000);
  EXPECT_EQ(v.saved.ReadReport(QsoReport::kSent), "5991000/I01");
}

TEST_F(LogSession, FrequencyMovesToAListedBandOnly) {
  contest_.Set(contest::kContestType, 'D');  // 80 m and 40 m
  Open();
  // The frequency field is only editable once the name and QTH row is toggled on, which the assert
  // checks.
  session_->ToggleNameQth();
  ASSERT_TRUE(session_->layout().IsEditable(EntryField::kFreq));
  struct Case {
    const char* typed;
    BandCode band;
    float mhz;
  };
  // The cases run in order and the band carries over. 14020 stays on 'c' because 7010 moved there;
  // 80 and 5 then leave it on 'b'.
  const Case cases[] = {
      {"3550", 'b', 3.55f},   // kHz on the current band
      {"7010", 'c', 7.01f},   // another band of the contest: the band follows
      {"14020", 'c', 7.0f},   // 20 m is not a band of the contest: nominal of the current band
      {"80", 'b', 3.5f},      // a band number
      {"5", 'b', 3.5f},       // outside every band
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Type(EntryField::kFreq, c.typed);
    session_->LeaveField(EntryField::kFreq, false);
    EXPECT_EQ(session_->current_band(), c.band);
    EXPECT_FLOAT_EQ(session_->entry().Get(qso::kFreqMHz), c.mhz);
  }
}

TEST_F(LogSession, BandAndModeSwitchKeepTheirOwnSequences) {
  contest_.Set(contest::kContestType, '1');  // SSB and CW, one band
  contest_.Set(contest::kStartSsb, true);
  Open();
  // kStartSsb makes SSB the opening mode, and its report preset is 59 instead of 599.
  EXPECT_EQ(session_->current_mode(), "SSB");
  EXPECT_EQ(session_->View().lRSTs1, "59");
  Enter(EntryField::kCall, "DL1ABC");
  Type(EntryField::kRSTr2, "1");
  EntryView v = Enter(EntryField::kRSTr3, "I05");
  ASSERT_EQ(v.outcome, EntryOutcome::kSaved);
  // The two-digit RST is followed by a space: 59, space, 001/I05.
  EXPECT_EQ(v.saved.ReadReport(QsoReport::kReceived), "59 001/I05");
  // Two modes: the key switches directly.
  EXPECT_TRUE(session_->ToggleMode());
  EXPECT_EQ(session_->current_mode(), "CW");
  EXPECT_EQ(session_->View().lRSTs1, "599");
  // The new mode starts its own sequence at 1, while the QSO number keeps counting across modes.
  EXPECT_EQ(session_->next_numbers().mode_seq, 1);
  EXPECT_EQ(session_->next_numbers().qso_no, 2);
  // With a single band, ToggleBand returns false, which the trailing comment reads as the band
  // list opening.
  EXPECT_FALSE(session_->ToggleBand());  // one band: the list would open
}

TEST_F(LogSession, BandFollowsThePeriodWhileTheCallIsEmpty) {
  contest_.Set(contest::kBandAuto, true);
  // At 10:30 the second period (10:00 to 11:30, band 'c') is running when the log opens.
  clock_.Set(FixedClock::At(2026, 10, 3, 10, 30, 0).NowUtc());
  Open([](ContestDefinition& d) {
    d.Bands = {'b', 'c'};
    // The periods are emptied first so that only the two set below apply.
    d.Periods = {};
    d.Periods[0].PeriodStartDate = "03.10.2026";
    d.Periods[0].PeriodStartTime = "08:00:00";
    d.Periods[0].PeriodEndTime = "10:00:00";
    d.Periods[0].PeriodBands = {'b'};
    d.Periods[1].PeriodStartDate = "03.10.2026";
    d.Periods[1].PeriodStartTime = "10:00:00";
    d.Periods[1].PeriodEndTime = "11:30:00";
    d.Periods[1].PeriodBands = {'c'};
  });
  EXPECT_EQ(session_->current_band(), 'c');
  clock_.Set(FixedClock::At(2026, 10, 3, 9, 0, 0).NowUtc());
  Type(EntryField::kCall, "DL1");
  // At 09:00 the first period, band 'b', applies, but the switch waits while a call is typed.
  session_->ClockTick();
  EXPECT_EQ(session_->current_band(), 'c');  // not while a call is typed
  session_->Escape();
  Type(EntryField::kName, "Hans");  // typed before the call: the band switch keeps it
  session_->ClockTick();
  EXPECT_EQ(session_->current_band(), 'b');
  EXPECT_EQ(session_->fields()[EntryField::kName], "Hans");
  // The tick also moves the displayed time to the clock's 09:00:00.
  EXPECT_EQ(session_->View().lZeit, "09:00:00");
}

TEST_F(LogSession, CallBookFillsAndLearnsFromTheSavedQso) {
  FileObject* book = nullptr;
  // The call book is opened and given a DOK before the session opens; the session's later writes
  // are read back through this same file object.
  ASSERT_TRUE(AcquireFile(dir_, ModuleFile::kCallBook, &book).ok());
  DokStoreResult result;
  ASSERT_TRUE(StoreCallBookDok(book, "DL1ABC", "I05", &result).ok());
  Open();
  EntryView v = Enter(EntryField::kCall, "DL1ABC");
  // Leaving the call fills the DOK field from the call book.
  EXPECT_EQ(v.fields[EntryField::kRSTr2], "I05");
  Type(EntryField::kName, "Hans");
  v = Enter(EntryField::kQTH, "Emden");
  ASSERT_EQ(v.outcome, EntryOutcome::kSaved);
  EXPECT_EQ(v.saved.ReadDok(), "I05");

  CallBookEntry entry;
  // Saving taught the call book the name and QTH typed in the QSO, next to the DOK it already had.
  ASSERT_TRUE(FindCallBookEntry(book, "DL1ABC", &entry).ok());
  EXPECT_EQ(entry.name, "Hans");
  EXPECT_EQ(entry.qth, "Emden");
  EXPECT_EQ(entry.dok, "I05");
  // A station the call-book did not know is added with what the QSO taught.
  Enter(EntryField::kCall, "DL7NEW");
  Type(EntryField::kRSTr2, "I17");
  ASSERT_EQ(Enter(EntryField::kQTH, "").outcome, EntryOutcome::kSaved);
  ASSERT_TRUE(FindCallBookEntry(book, "DL7NEW", &entry).ok());
  EXPECT_EQ(entry.dok, "I17");
  // The name is offered when the station is worked again (here in the other mode).
  session_->SwitchMode("SSB");
  v = Enter(EntryField::kCall, "DL1ABC");
  EXPECT_EQ(v.lcallname, "Hans");
  (void)ReleaseFile(book);
}

TEST_F(LogSession, QslMarkTogglesAndIsStored) {
  Open();
  // The label toggles from nein to ja, and the saved QSO stores 'Y'.
  EXPECT_EQ(session_->ToggleQsl().lQSLs, "&QSL senden: ja");
  Enter(EntryField::kCall, "DL1ABC");
  EntryView v = Enter(EntryField::kQTH, "");
  ASSERT_EQ(v.outcome, EntryOutcome::kSaved);
  EXPECT_EQ(v.saved.Get(qso::kQslSend), 'Y');
  EXPECT_EQ(v.lQSLs, "&QSL senden: nein");  // the next entry starts from the default again
}

TEST_F(LogSession, ListenerLogTakesBothStationsInTwoRows) {
  contest_.Set(contest::kContestType, 'V');
  contest_.Set(contest::kParticipationType, 9);
  contest_.Set(contest::kOwnDok, "V01");
  Open();
  // Contest type 'V' with participation type 9 yields a listener log, with two calls and two
  // exchange rows.
  ASSERT_TRUE(definition_.ListenerLog);
  const EntryLayout& layout = session_->layout();
  EXPECT_TRUE(layout.IsEditable(EntryField::kCall2));
  EXPECT_TRUE(layout.IsEditable(EntryField::kRSTs2));
  EXPECT_FALSE(layout.IsEditable(EntryField::kQTH));
  EXPECT_FALSE(layout.SavesOnLeave(EntryField::kCall));
  EXPECT_EQ(layout.SavingField(), EntryField::kRSTr3);
  EXPECT_EQ(session_->View().captions[Index(EntryField::kRSTr1)], "RSTs2");

  // The first row is what the first station sent, the second row the other station's.
  Enter(EntryField::kCall, "DL1ABC");
  Type(EntryField::kRSTs2, "V05");
  Type(EntryField::kRSTs3, "17033");
  Type(EntryField::kRSTr2, "V07");
  EntryView v = Enter(EntryField::kRSTr3, "17034");
  // The entry is complete but not saved until the second call is given.
  EXPECT_EQ(v.outcome, EntryOutcome::kKept);  // no second station yet
  Type(EntryField::kCall2, "DL2DEF");
  v = session_->LeaveField(EntryField::kRSTr3, true);
  ASSERT_EQ(v.outcome, EntryOutcome::kSaved);
  EXPECT_EQ(v.saved.Get(qso::kCall2), "DL2DEF");
  // The RSTs row, typed first, is stored as the received report and supplies the DOK; the RSTr row
  // is stored as the sent report.
  EXPECT_EQ(v.saved.ReadReport(QsoReport::kReceived), "599V05/17033");
  EXPECT_EQ(v.saved.ReadReport(QsoReport::kSent), "599V07/17034");
  EXPECT_EQ(v.saved.ReadDok(), "V05");
}

TEST_F(LogSession, DigitalModeTakesTheFreeModeText) {
  contest_.Set(contest::kContestType, 'V');
  contest_.Set(contest::kParticipationType, 9);
  Open();
  EXPECT_FALSE(session_->layout().IsEditable(EntryField::kMode));
  // The mode text field only becomes editable after DIGITAL is chosen, and it shows DIGI as its
  // start text.
  EntryView v = session_->SwitchMode("DIGITAL");
  EXPECT_TRUE(session_->layout().IsEditable(EntryField::kMode));
  EXPECT_EQ(v.lMode, "DIGI");
  EXPECT_EQ(v.fields[EntryField::kMode], "DIGI");
  Type(EntryField::kMode, "psk");
  Enter(EntryField::kCall, "DL1ABC");
  Type(EntryField::kCall2, "DL2DEF");
  v = Enter(EntryField::kRSTr3, "");
  ASSERT_EQ(v.outcome, EntryOutcome::kSaved);
  // The free mode text typed in lower case is stored upper-cased.
  EXPECT_EQ(v.saved.Get(qso::kMode), "PSK");
  EXPECT_EQ(v.saved.ReadReport(QsoReport::kReceived).substr(0, 3), "599");
}

TEST_F(LogSession, FailedInsertKeepsTheEntryAndNeverShiftsTheTime) {
  // Storage is restarted on a fault-injecting file system wrapped around the POSIX one, so that a
  // write can be made to fail.
  StopStorage();
  engine::FaultFileSystem fault(engine::PosixFileSystem());
  ASSERT_TRUE(StartStorage(&fault).ok());
  EndStorageStartup();
  Open();
  Enter(EntryField::kCall, "DL1ABC");
  Type(EntryField::kRSTr2, "I05");
  // Arms an EIO failure in the file system just before the save.
  fault.FailNth(engine::FaultOp::kAny, 1, EIO, true);
  EntryView v = Enter(EntryField::kQTH, "Emden");
  EXPECT_EQ(v.outcome, EntryOutcome::kStorageFailed);
  EXPECT_NE(v.storage.error(), 0);
  EXPECT_EQ(v.fields[EntryField::kCall], "DL1ABC");
  EXPECT_EQ(v.fields[EntryField::kRSTr2], "I05");
  EXPECT_EQ(v.fields[EntryField::kQTH], "Emden");
  // The entry keeps its time of 29700 seconds; a failed save leaves it unchanged.
  EXPECT_EQ(session_->entry().Get(qso::kQsoTime), 8 * 3600 + 15 * 60);
  EXPECT_EQ(session_->last_time(), -1);  // nothing counts as saved
  EXPECT_EQ(session_->ShowScore().total_qsos, 0);
  // Storage was started on the local fault object, so it is stopped here before that object goes
  // out of scope; TearDown then stops it again.
  session_.reset();
  StopStorage();
  fatal_error_ = 0;  // the storage error path ran, as it should
}

TEST_F(LogSession, ClosingRenumbersTheLogInDateTimeOrder) {
  contest_.Set(contest::kTimeAuto, false);
  Open();
  struct Typed {
    const char* call;
    const char* time;
  };
  // Entered in the order 09:00, 08:00, 08:30, so the record numbers disagree with the time order.
  for (const Typed& t : {Typed{"DL1ABC", "0900"}, Typed{"DL2ABC", "0800"}, Typed{"DL3ABC", "0830"}}) {
    Enter(EntryField::kCall, t.call);
    Type(EntryField::kZeit, t.time);
    ASSERT_EQ(session_->LeaveField(EntryField::kZeit, true).outcome, EntryOutcome::kSaved);
  }
  EXPECT_EQ(Stored()[0].Get(qso::kCall), "DL1ABC");  // numbered as entered while logging
  // Close renumbers by date and time; reopening shows DL2ABC, DL3ABC, DL1ABC numbered 1 to 3, and
  // the next number is 4.
  ASSERT_TRUE(session_->Close().ok());

  Open();
  std::vector<std::string> calls;
  for (const QsoRecord& q : Stored()) {
    calls.push_back(q.Get(qso::kCall));
    EXPECT_EQ(q.Get(qso::kQsoNo), static_cast<int32_t>(calls.size()));
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"DL2ABC", "DL3ABC", "DL1ABC"}));
  EXPECT_EQ(session_->View().lNummer, "4");
}

// ---- The running score ------------------------------------------------------------------------

// A scripted QSO: the band it is logged on, the call and the DOK typed.
struct ScriptedQso {
  BandCode band;
  const char* call;
  const char* dok;
};

// One score scenario: the definition change, the QSOs in order, and the expected totals and final
// score.
struct ScoreCase {
  const char* name;
  std::function<void(ContestDefinition&)> adjust;
  std::vector<ScriptedQso> qsos;
  int64_t qsos_total;
  int64_t multis_total;
  int64_t points_total;
  int64_t score;
};

// The contest's own district counts (I05, I07); a DOK of another district (A01) does not; a
// district code in the DOK field (J12) stores no DOK.
const std::vector<ScriptedQso> kOneBand = {{'b', "DL1ABC", "I05"}, {'b', "DL2ABC", "I07"},
                                           {'b', "DL3ABC", "I05"}, {'b', "DL4ABC", "A01"},
                                           {'b', "DL5ABC", "J12"}};
const std::vector<ScriptedQso> kTwoBands = {
    {'b', "DL1ABC", "I05"}, {'b', "DL2ABC", "I07"}, {'c', "DL1ABC", "I05"}};

void TwoBands(ContestDefinition& d) { d.Bands = {'b', 'c'}; }

// Each QSO is worth one point. PerBand: 5 QSOs × 2 DOKs (I05, I07) = 10. On two bands, 'b' has I05
// and I07 and 'c' has I05, which gives 3 multipliers and 3 × 3 = 9.
const ScoreCase kScoreCases[] = {
    {"PerBand", {}, kOneBand, 5, 2, 5, 10},
    {"PerBandOnTwoBands", TwoBands, kTwoBands, 3, 3, 3, 9},
    {"PerContest",
     [](ContestDefinition& d) {
       TwoBands(d);
       // Counted once for the whole contest, I05 on 'c' is no new multiplier: 3 QSOs × 2 = 6.
       d.MultiplierScope = static_cast<uint8_t>(MultiplierScope::kPerContest);
     },
     kTwoBands, 3, 2, 3, 6},
    {"PointsOnly",
     [](ContestDefinition& d) {
       TwoBands(d);
       // The score is the point sum alone: 3.
       d.ScoreIsPointSum = true;
     },
     kTwoBands, 3, 3, 3, 3},
    // 80 m: 2 points x 2 multipliers; 40 m: 1 x 1.
    {"ProductPerBand",
     [](ContestDefinition& d) {
       TwoBands(d);
       // The product is formed per band and then added: 2 × 2 on 'b' + 1 × 1 on 'c' = 5.
       d.ScorePerBand = true;
     },
     kTwoBands, 3, 3, 3, 5},
};

// For each case the same figure is checked four ways: the live score, a recount from the file,
// what Close stores, and the score after reopening.
TEST_F(LogSession, ScriptedLogsGiveTheSameLiveStoredAndRecountedScore) {
  for (const ScoreCase& c : kScoreCases) {
    SCOPED_TRACE(c.name);
    Open(c.adjust);
    for (const ScriptedQso& q : c.qsos) {
      // The band is switched only when the next QSO is on another band.
      if (q.band != session_->current_band()) session_->SwitchBand(q.band);
      ASSERT_EQ(Log(q.call, q.dok).outcome, EntryOutcome::kSaved) << q.call;
    }
    const ScoreView live = session_->ShowScore();
    EXPECT_EQ(live.total_qsos, c.qsos_total);
    EXPECT_EQ(live.total_multis, c.multis_total);
    EXPECT_EQ(live.total_points, c.points_total);
    EXPECT_EQ(live.score, c.score);

    // What closing stores is what recalculation counts from the file.
    ContestRecord contest = session_->contest();
    EvaluationRecord evaluation = session_->evaluation();
    FileObjectQsoLogSearch search(session_->log());
    // The recount works on copies of the session's records, so it does not change the session.
    ASSERT_TRUE(Recalculate(search, definition_, contest, evaluation).ok());
    EXPECT_EQ(StoredScore(definition_, contest, evaluation), c.score);
    ASSERT_TRUE(session_->Close().ok());
    // After Close, the session's records match the recount field by field.
    EXPECT_EQ(session_->contest(), contest);
    EXPECT_EQ(session_->evaluation(), evaluation);
    EXPECT_EQ(StoredScore(definition_, session_->contest(), session_->evaluation()), c.score);
    // Opening the log again counts the same figures from the file.
    Open(c.adjust);
    const ScoreView reopened = session_->ShowScore();
    EXPECT_EQ(reopened.total_qsos, live.total_qsos);
    EXPECT_EQ(reopened.total_multis, live.total_multis);
    EXPECT_EQ(reopened.score, live.score);
    session_.reset();
    // The log files are deleted so the next case opens an empty log and its totals start from
    // zero.
    std::filesystem::remove(std::filesystem::path(dir_) / "KVLK0007.DAT");
    std::filesystem::remove(std::filesystem::path(dir_) / "KVLK0007.IX");
  }
}

// The cell of the matrix that shows `value`, or null.
const MatrixCell* CellOf(const ScoreView& view, const std::string& value) {
  for (const auto& row : view.matrix) {
    for (const MatrixCell& cell : row) {
      if (cell.has_value && cell.text == value) return &cell;
    }
  }
  return nullptr;
}

TEST_F(LogSession, NewDokIsMarkedInTheStoredQsoAndAbandonedEntriesLeaveTheCount) {
  // Naming multiplier 0 DOK makes the new-DOK mark be stored with the QSO.
  Open([](ContestDefinition& d) { d.MultiplierNames[0] = "DOK"; });
  EntryView v = Log("DL1ABC", "I05");
  ASSERT_EQ(v.outcome, EntryOutcome::kSaved);
  EXPECT_EQ(v.saved.Get(qso::kNewMultiMark1), "I05");  // stored with the QSO, not afterwards
  EXPECT_EQ(Stored()[0].Get(qso::kNewMultiMark1), "I05");
  EXPECT_EQ(session_->ShowScore().total_multis, 1);

  // A new DOK typed: counted and shown as new while it is typed; Esc takes it out again.
  Enter(EntryField::kCall, "DL2ABC");
  Type(EntryField::kRSTr2, "I07");
  ScoreView typing = session_->ShowScore();
  EXPECT_EQ(typing.total_multis, 2);
  // The multiplier total is right-aligned to eight characters.
  EXPECT_EQ(typing.multi.value, "       2");
  ASSERT_NE(CellOf(typing, "I07"), nullptr);
  EXPECT_EQ(CellOf(typing, "I07")->state, MultiplierState::kNew);
  session_->Escape();
  ScoreView cleared = session_->ShowScore();
  EXPECT_EQ(cleared.total_multis, 1);
  EXPECT_EQ(CellOf(cleared, "I07"), nullptr);
  EXPECT_EQ(CellOf(cleared, "I05")->state, MultiplierState::kWorked);

  // A worked DOK typed again shows as repeated and adds nothing.
  Type(EntryField::kRSTr2, "I05");  // before the call: read as a German station's
  EXPECT_EQ(CellOf(session_->ShowScore(), "I05")->state, MultiplierState::kRepeated);
  Enter(EntryField::kCall, "DL3ABC");
  EXPECT_EQ(session_->ShowScore().total_multis, 1);
  v = Enter(EntryField::kQTH, "");
  ASSERT_EQ(v.outcome, EntryOutcome::kSaved);
  // A repeated DOK stores no new-multiplier mark.
  EXPECT_EQ(v.saved.Get(qso::kNewMultiMark1), "");
  EXPECT_EQ(CellOf(session_->ShowScore(), "I05")->state, MultiplierState::kWorked);

  // A duplicate clears the entry, and what it brought goes with it.
  Type(EntryField::kRSTr2, "I09");
  // The DOK I09, typed before the call, counts as a new multiplier until the duplicate below
  // clears the entry.
  EXPECT_EQ(session_->ShowScore().total_multis, 2);
  ASSERT_EQ(Enter(EntryField::kCall, "DL1ABC").outcome, EntryOutcome::kCleared);
  EXPECT_EQ(session_->ShowScore().total_multis, 1);
  EXPECT_EQ(session_->ShowScore().total_qsos, 2);
}

TEST_F(LogSession, BandAndModeSwitchShowTheTablesOfTheBand) {
  Open(TwoBands);
  ASSERT_EQ(Log("DL1ABC", "I05").outcome, EntryOutcome::kSaved);
  ScoreView b = session_->ShowScore();
  EXPECT_EQ(b.points.caption, "Punkte 80 m");
  // Points and multiplier values are per band: after the first QSO, 80 m shows 1.
  EXPECT_EQ(b.multi.value, "       1");
  // On 40 m the DOK is not worked yet: the table of the band is empty and the entry's DOK new.
  session_->SwitchBand('c');
  Type(EntryField::kRSTr2, "I05");
  ScoreView c = session_->ShowScore();
  EXPECT_EQ(c.points.caption, "Punkte 40 m");
  EXPECT_EQ(c.multi.value, "       1");
  EXPECT_EQ(CellOf(c, "I05")->state, MultiplierState::kNew);
  // The total adds the bands: I05 worked on 80 m plus I05 new on 40 m gives 2.
  EXPECT_EQ(c.total_multis, 2);
  // Back on 80 m the same entry repeats a worked DOK.
  session_->SwitchBand('b');
  EXPECT_EQ(CellOf(session_->ShowScore(), "I05")->state, MultiplierState::kRepeated);
  EXPECT_EQ(session_->ShowScore().total_multis, 1);
  // A mode change rebuilds the tables and keeps the count.
  session_->SwitchMode("SSB");
  EXPECT_EQ(session_->ShowScore().total_multis, 1);
  // After the mode switch, column 0 still counts the one QSO logged in CW.
  EXPECT_EQ(session_->ShowScore().columns[0].qsos, 1);
}

TEST_F(LogSession, CorrectionsKeepTheRunningScoreEqualToTheRecount) {
  Open();
  ASSERT_EQ(Log("DL1ABC", "I05").outcome, EntryOutcome::kSaved);
  ASSERT_EQ(Log("DL2ABC", "I07").outcome, EntryOutcome::kSaved);
  ASSERT_EQ(Log("DL3ABC", "I09").outcome, EntryOutcome::kSaved);
  auto recounted = [&] {
    ContestRecord contest = session_->contest();
    EvaluationRecord evaluation = session_->evaluation();
    FileObjectQsoLogSearch search(session_->log());
    EXPECT_TRUE(Recalculate(search, definition_, contest, evaluation).ok());
    return StoredScore(definition_, contest, evaluation);
  };
  // 3 QSOs × 3 DOKs (I05, I07, I09) = 9.
  EXPECT_EQ(session_->ShowScore().score, 9);

  // The DOK of QSO 2 corrected to one already worked: one multiplier less.
  std::optional<QsoEditForm> form = session_->EditForm(2);
  ASSERT_TRUE(form);
  form->fields[EntryField::kRSTr2] = "I05";
  CorrectionResult edited = session_->EditQso(2, *form);
  ASSERT_TRUE(edited.status.ok());
  EXPECT_TRUE(edited.score_relevant);
  // With QSO 2 changed to I05, 3 QSOs × 2 DOKs = 6.
  EXPECT_EQ(session_->ShowScore().score, 6);
  EXPECT_EQ(recounted(), 6);

  // Deleting QSO 3 (asked and answered Yes): its QSO, point and DOK go.
  dialogs_.QueueAnswer(true);
  CorrectionResult deleted = session_->DeleteQso(3);
  ASSERT_TRUE(deleted.status.ok());
  EXPECT_TRUE(deleted.changed);
  // 2 QSOs × 1 DOK (I05) = 2.
  EXPECT_EQ(session_->ShowScore().score, 2);
  EXPECT_EQ(recounted(), 2);
  EXPECT_EQ(session_->View().lNummer, "3");  // the next entry follows the new numbers
  // After the delete, number 3 no longer exists, so no form is returned.
  EXPECT_FALSE(session_->EditForm(3));
}

TEST_F(LogSession, ADistrictCodeInTheDokFieldIsClearedFromScreenAndRecord) {
  Open();
  Enter(EntryField::kCall, "DL1ABC");
  // For a German station, J12 in the DOK field is refused with a dialog and removed at once.
  EntryView v = Type(EntryField::kRSTr2, "J12");
  EXPECT_EQ(dialogs_.Texts(), std::vector<std::string>{"Fehler bei DOK-Angabe"});
  EXPECT_EQ(v.fields[EntryField::kRSTr2], "");
  v = Enter(EntryField::kQTH, "");
  ASSERT_EQ(v.outcome, EntryOutcome::kSaved);
  EXPECT_EQ(v.saved.ReadDok(), "");
  // With no DOK, the received report is the RST alone.
  EXPECT_EQ(v.saved.ReadReport(QsoReport::kReceived), "599");
  // A foreign station's exchange is not a DOK: it stays as typed.
  Enter(EntryField::kCall, "ON4XX");
  v = Type(EntryField::kRSTr2, "J12");
  // ON4XX matches the prefix ON, not DL, so J12 is kept as its exchange.
  EXPECT_EQ(v.fields[EntryField::kRSTr2], "J12");
}

TEST_F(LogSession, NameAndQthFollowTheCapitalisationSetting) {
  struct Case {
    NameCase rule;
    const char* stored;
  };
  // kCapitalFirst raises only the first letter of the name and of the QTH and lowers the rest, so
  // Bad zwischenahn.
  const Case cases[] = {
      {NameCase::kAsTyped, "hANS;bAD zWISCHENAHN"},
      {NameCase::kUpper, "HANS;BAD ZWISCHENAHN"},
      {NameCase::kLower, "hans;bad zwischenahn"},
      {NameCase::kCapitalFirst, "Hans;Bad zwischenahn"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    name_case_ = c.rule;
    Open();
    // A new call for each Open avoids a duplicate; the log file stays between cases.
    Enter(EntryField::kCall, "DL" + std::to_string(++n) + "ABC");
    Type(EntryField::kName, "hANS");
    session_->LeaveField(EntryField::kName, true);
    EntryView v = Enter(EntryField::kQTH, "bAD zWISCHENAHN");
    ASSERT_EQ(v.outcome, EntryOutcome::kSaved);
    EXPECT_EQ(v.saved.Get(qso::kNameQth), c.stored);
  }
  // The escaped bytes are case-converted as well, not only ASCII letters. The literals are split
  // so that the letters B and E are not read as hex digits of the escape.
  EXPECT_EQ(ApplyNameCase("\xC4RGER \xFC" "BER", NameCase::kLower), "\xE4rger \xFC" "ber");
  // Leading spaces are skipped, and the first letter after them is raised.
  EXPECT_EQ(ApplyNameCase(" \xFC" "BER", NameCase::kCapitalFirst), " \xDC" "ber");
}

}  // namespace
}  // namespace korvelant

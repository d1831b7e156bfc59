// A contest logged the way a user logs it: the contest and the suite settings stored in a
// temporary data directory, QSOs typed into the logging window's entry cycle (ContestLogSession)
// field by field with a fixed clock, as `korvelant-cli enter` drives it (the session marks the
// multipliers of each QSO before its insert), and the window closed: the whole log counted
// again and the summary stored in the contest and evaluation records. The exports then read the
// stored contest as they do after a real contest.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "base/dialogs.h"
#include "base/language.h"
#include "config/contest_definition_build.h"
#include "logging/contest_entry_rules.h"
#include "logging/contest_log_session.h"
#include "logging/qso_log_search.h"
#include "logging/score.h"
#include "output_fixture.h"
#include "storage/files/key_encoding.h"
#include "suite/prefix_table.h"

namespace korvelant::testing {

class SessionLogFixture : public OutputFixture {
 protected:
  // Stores the settings of `station` and a contest of `type` and class `class_number` (dates,
  // times and the automatic date and time on), then opens the entry cycle at `start` (UTC).
  void BeginContest(char type, uint8_t class_number, const StationSpec& station, FixedClock start) {
    clock_ = start;
    StoreSettings(station);
    for (const char* p : {"DL", "DA", "DF", "DJ", "DK"}) AddPrefix(p, "DL", "EU");
    AddPrefix("PA", "PA", "EU");
    AddPrefix("OE", "OE", "EU");
    contest_ = MakeContest(type, class_number, station.call, station.dok);
    contest_.Set(contest::kDateAuto, true);
    contest_.Set(contest::kTimeAuto, true);
    const int32_t today = clock_.Today();
    CatalogueBuild build = BuildDefinitionForContest(contest_, station.locator, today);
    if (build.UsesEvaluationRecord) contest_.Set(contest::kUsesEvaluationRecord, true);
    number_ = StoreContestKeepingPlace(contest_);
    contest_.Set(contest::kContestNumber, number_);
    definition_ = build.Definition;
    rules_ = std::make_unique<ContestEntryRules>(definition_, contest_, station.locator, &prefixes_,
                                                 nullptr, nullptr);
    SessionServices services;
    services.clock = &clock_;
    services.dialogs = &dialogs_;
    services.data_directory = dir_;
    services.own_locator = station.locator;
    session_ =
        std::make_unique<ContestLogSession>(definition_, contest_, evaluation_, *rules_, services);
    ASSERT_TRUE(session_->OpenContestLog().ok());
  }

  // Sets the clock to `hh:mm` of the start day and lets the window's timer fire.
  void At(int hour, int minute) {
    const auto day = std::chrono::floor<std::chrono::days>(clock_.NowUtc());
    clock_.Set(day + std::chrono::hours(hour) + std::chrono::minutes(minute));
    session_->ClockTick();
  }

  void Mode(const std::string& mode) { session_->SwitchMode(mode); }

  // Types each field's text and leaves it (the call with Enter), then Enter on the saving
  // field; the QSO must be saved.
  void Qso(const std::vector<std::pair<EntryField, std::string>>& fields) {
    EntryView view;
    for (const auto& [field, text] : fields) {
      view = session_->FieldChanged(field, text);
      if (view.outcome != EntryOutcome::kNone) break;
      view = session_->LeaveField(field, field == EntryField::kCall);
      if (view.outcome != EntryOutcome::kNone) break;
    }
    if (view.outcome == EntryOutcome::kNone) {
      const std::optional<EntryField> saving = session_->layout().SavingField();
      ASSERT_TRUE(saving.has_value());
      view = session_->LeaveField(*saving, true);
    }
    ASSERT_EQ(view.outcome, EntryOutcome::kSaved) << fields.front().second;
  }

  // Closing the window: the log counted again and the summary stored; the session closed.
  // Returns the contest number.
  int32_t CloseContest() {
    FileObjectQsoLogSearch search(session_->log());
    EXPECT_TRUE(Recalculate(search, definition_, contest_, evaluation_).ok());
    EXPECT_TRUE(session_->Close().ok());
    session_.reset();
    FileObject* file = nullptr;
    EXPECT_TRUE(AcquireFile(dir_, ModuleFile::kContests, &file).ok());
    EXPECT_TRUE(file->ReadRecordNumber(contest_record_).ok());
    EXPECT_TRUE(contest_.CopyTo(file->work_buffer()));
    EXPECT_TRUE(file->UpdateCurrent().ok());
    EXPECT_TRUE(ReleaseFile(file).ok());
    evaluation_.Set(evaluation::kContestNumber, number_);
    EXPECT_TRUE(AcquireFile(dir_, ModuleFile::kEvaluation, &file).ok());
    EXPECT_TRUE(file->ReadExact(1, NumberToKey(number_)).ok());
    EXPECT_TRUE(evaluation_.CopyTo(file->work_buffer()));
    EXPECT_TRUE(file->UpdateCurrent().ok());
    EXPECT_TRUE(ReleaseFile(file).ok());
    return number_;
  }

  void TearDown() override {
    if (session_) (void)session_->Close();
    session_.reset();
    OutputFixture::TearDown();
  }

  int32_t number_ = 0;
  ContestRecord contest_;
  EvaluationRecord evaluation_;
  ContestDefinition definition_;

 private:
  void AddPrefix(const char* lookup, const char* dxcc_prefix, const char* continent) {
    PrefixRecord r;
    r.lookup = lookup;
    r.dxcc = 1;
    r.dxcc_prefix = dxcc_prefix;
    r.continent = continent;
    prefixes_.AddPrefix(r);
  }

  // Stores the contest and an empty evaluation record; remembers where the contest record is.
  int32_t StoreContestKeepingPlace(const ContestRecord& contest) {
    const int32_t number = StoreContest(contest, EvaluationRecord());
    FileObject* file = nullptr;
    EXPECT_TRUE(AcquireFile(dir_, ModuleFile::kContests, &file).ok());
    for (FileStatus s = file->ReadFirst(1); s.ok(); s = file->ReadNext(1)) {
      const auto stored = ContestRecord::FromBytes(file->image().first(kContestRecordSize));
      if (stored && stored->Get(contest::kContestNumber) == number) {
        contest_record_ = file->current_record();
        break;
      }
    }
    EXPECT_GT(contest_record_, 0);
    EXPECT_TRUE(ReleaseFile(file).ok());
    return number;
  }

  FixedClock clock_ = FixedClock::At(2008, 10, 3, 8, 0, 0);
  ScriptedDialogs dialogs_;
  ScopedInterfaceLanguage german_{kLanguageGerman};
  PrefixTable prefixes_;
  std::unique_ptr<ContestEntryRules> rules_;
  std::unique_ptr<ContestLogSession> session_;
  int32_t contest_record_ = 0;
};

}  // namespace korvelant::testing

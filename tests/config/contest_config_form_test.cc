/*
 * Drives ContestConfigForm with a fake storage, a fixed clock, scripted dialogs and German
 * interface texts, then checks what the form shows, which messages it raises and what it writes.
 * Each test opens the form through OpenNew or OpenExisting, edits its public fields as a user
 * would, and calls the event methods: Save, ClassClick, FieldEnter and FieldExit, FieldChanged,
 * CloseClick, EscapePressed and OutputClick. The form writes into the fixture's contest_ and
 * evaluation_ directly, so tests read those records as well as the counters and last records of
 * FakeStorage.
 */
#include "config/contest_config_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "catalogue/contest_catalogue.h"
#include "base/clock.h"
#include "base/date_time.h"
#include "base/dialogs.h"
#include "base/language.h"

namespace korvelant {
namespace {

// Stands in for the database: counts every call, keeps the last record written, and can fail
// contest or evaluation writes on demand so the form's error paths can be reached.
class FakeStorage : public ContestConfigStorage {
 public:
  // Like a database insert, gives the record its contest number (next_number, 7 unless changed)
  // before storing it; a failing insert is still counted but assigns and stores nothing.
  bool InsertContest(ContestRecord& contest) override {
    ++contest_inserts;
    if (fail_contest) return false;
    contest.Set(contest::kContestNumber, next_number);
    stored_contest = contest;
    return true;
  }
  bool UpdateContest(const ContestRecord& contest) override {
    ++contest_updates;
    if (fail_contest) return false;
    stored_contest = contest;
    return true;
  }
  bool InsertEvaluation(const EvaluationRecord& evaluation) override {
    ++evaluation_inserts;
    if (fail_evaluation) return false;
    stored_evaluation = evaluation;
    return true;
  }
  bool UpdateEvaluation(const EvaluationRecord& evaluation) override {
    ++evaluation_updates;
    if (fail_evaluation) return false;
    stored_evaluation = evaluation;
    return true;
  }
  bool WriteOwnStation(const ConfigStationData& data) override {
    ++station_writes;
    station = data;
    return true;
  }
  // The key is the type character followed by the call: '7' and "DL1ABC" give "7DL1ABC"; an
  // unknown pair gives empty text.
  std::string MemberNumberOf(std::string_view call, char contest_type) override {
    auto it = members.find(std::string(1, contest_type) + std::string(call));
    return it == members.end() ? std::string() : it->second;
  }
  // Own-station writes are left out, so this counts only contest and evaluation records.
  int Writes() const {
    return contest_inserts + contest_updates + evaluation_inserts + evaluation_updates;
  }

  // The number the next contest insert assigns; tests look for it again in the evaluation record.
  int32_t next_number = 7;
  bool fail_contest = false, fail_evaluation = false;
  int contest_inserts = 0, contest_updates = 0, evaluation_inserts = 0, evaluation_updates = 0;
  int station_writes = 0;
  ContestRecord stored_contest;
  EvaluationRecord stored_evaluation;
  ConfigStationData station;
  std::map<std::string, std::string> members;  // type + call -> member number
};

// The own-station data handed to Open; postcode_place holds postcode and place in one text, which
// the form splits into ePLZ and eOrt.
ConfigStationData Station() {
  ConfigStationData s;
  s.name = "Hans";
  s.street = "Deichweg 1";
  s.postcode_place = "26123 Oldenburg Nord";
  s.country = "Deutschland";
  s.dok = "I01";
  s.locator = "JO43AB";
  s.own_call = "DL1ABC";
  return s;
}

class ConfigFormTest : public ::testing::Test {
 protected:
  // The fixed clock makes every date the form takes from today repeatable, the scopes install the
  // clock and the scripted dialogs for the fixture's lifetime, and the German language is what the
  // expected texts assume.
  ConfigFormTest()
      : clock_(FixedClock::At(2008, 9, 1, 12)),
        clock_scope_(&clock_),
        dialog_scope_(&dialogs_),
        language_(kLanguageGerman) {}

  // A new contest of `type` as the contest list opens it.
  void OpenNew(char type, std::string dir = "") {
    // Built for class 0 without own-station inputs, so the station values the form shows come from
    // Station().
    definition_ = BuildContestDefinition(type, 0, {}).Definition;
    form_ = std::make_unique<ContestConfigForm>(contest_, evaluation_, definition_, storage_,
                                                std::move(dir));
    // false opens the form for a new contest; -2 is the local time offset that becomes the form's
    // offset once local time is checked.
    form_->Open(false, type, false, Station(), -2, "JO43AB");
  }

  // An existing contest stored with `class_number`.
  void OpenExisting(char type, uint8_t class_number, int32_t offset = 0) {
    // Cleared first so values from an earlier case do not stay in the record.
    contest_.Clear();
    contest_.Set(contest::kContestNumber, 3);
    contest_.Set(contest::kContestType, type);
    contest_.Set(contest::kContestTitle, "Nordsee 08");
    contest_.Set(contest::kOwnCall, "DL1ABC");
    contest_.Set(contest::kParticipationType, class_number);
    contest_.Set(contest::kStartDate, *DayNumberOf(2008, 10, 3));
    contest_.Set(contest::kEndDate, *DayNumberOf(2008, 10, 3));
    // Times are seconds since midnight: 8 * 3600 is 08:00 and 11 * 3600 + 1800 is 11:30.
    contest_.Set(contest::kStartTime, 8 * 3600);
    contest_.Set(contest::kEndTime, 11 * 3600 + 1800);
    contest_.Set(contest::kStartFm, true);
    evaluation_.Set(evaluation::kContestNumber, 3);
    definition_ = BuildContestDefinition(type, class_number, {}).Definition;
    form_ = std::make_unique<ContestConfigForm>(contest_, evaluation_, definition_, storage_, "");
    form_->Open(true, type, false, Station(), offset, "JO43AB");
  }

  // Fills what every contest type needs for a save to pass.
  void FillValid() {
    // Station() already supplies call, postcode, DOK and locator; this adds a name, states that
    // the computer runs on UTC, and picks the first class where a class must still be chosen.
    auto& f = form_->fields();
    f.eName = "Nordsee 08";
    f.utc_time_checked = true;
    if (f.class_enabled && f.class_index < 0) f.class_index = 0;
  }

  ContestConfigFields& fields() { return form_->fields(); }

  FixedClock clock_;
  ScopedClock clock_scope_;
  ScriptedDialogs dialogs_;
  ScopedDialogs dialog_scope_;
  ScopedInterfaceLanguage language_;
  ContestRecord contest_;
  EvaluationRecord evaluation_;
  ContestDefinition definition_;
  FakeStorage storage_;
  std::unique_ptr<ContestConfigForm> form_;
};

TEST_F(ConfigFormTest, NewContestOpensWithDefaultsAndSuiteData) {
  OpenNew('I');
  const auto& f = fields();
  EXPECT_EQ(f.eDatumvon, "03.10.2008");
  EXPECT_EQ(f.eDatumbis, "03.10.2008");
  EXPECT_EQ(f.eZeitvon, "08:00");
  EXPECT_EQ(f.eZeitbis, "11:30");
  EXPECT_EQ(f.eCall, "DL1ABC");
  EXPECT_EQ(f.ePLZ, "26123");
  EXPECT_EQ(f.eOrt, "Oldenburg Nord");
  EXPECT_EQ(f.eDOK, "I01");
  EXPECT_EQ(Caption(f.district_label), "DOK");
  EXPECT_EQ(f.classes, (std::vector<std::string>{"A: 80 m", "B: 40 m"}));
  EXPECT_TRUE(f.class_enabled);
  // A new contest has no class and neither time choice preselected, which the refusal cases below
  // rely on.
  EXPECT_EQ(f.class_index, -1);
  EXPECT_FALSE(f.local_time_checked || f.utc_time_checked);
  EXPECT_TRUE(f.rst_sent_fixed && f.rst_rcvd_fixed);
  EXPECT_EQ(f.caption,
            "\"Kurzwellenaktivit\xE4tstag des Distriktes Nordsee\"  Contest-Konfiguration");
  EXPECT_EQ(f.pr_caption, "DIGI");  // the edition's modes name DIGITAL
  // Opening alone writes nothing.
  EXPECT_EQ(storage_.Writes(), 0);
}

TEST_F(ConfigFormTest, ExistingContestKeepsItsClassAndShowsTheComputerTime) {
  OpenExisting('I', 2, -2);
  // For an existing contest the class list is locked and shows the stored class: class 2 is index
  // 1. The offset -2 passed to Open leaves local time checked.
  EXPECT_FALSE(fields().class_enabled);
  EXPECT_EQ(fields().class_index, 1);
  EXPECT_TRUE(fields().local_time_checked);
  EXPECT_FALSE(fields().utc_time_checked);
  EXPECT_EQ(fields().start_mode, StartMode::kFm);
  EXPECT_EQ(storage_.Writes(), 0);  // selecting the class while filling the list saves nothing

  // Saving never asks for a class; the record is updated, not added.
  fields().eName = "Nordsee 08";
  EXPECT_EQ(form_->Save(SaveTrigger::kClose), SaveResult::kSaved);
  EXPECT_TRUE(dialogs_.Texts().empty());
  EXPECT_EQ(storage_.contest_updates, 1);
  EXPECT_EQ(storage_.evaluation_updates, 1);
  EXPECT_EQ(storage_.contest_inserts, 0);
  EXPECT_EQ(storage_.stored_contest.Get(contest::kParticipationType), 2);
}

// One refusal: an edit that spoils a filled form, the field that must then be marked and focused,
// and the single message expected.
struct RefusalCase {
  const char* name;
  void (*edit)(ContestConfigFields&);
  ConfigField field;
  const char* message;
};

TEST_F(ConfigFormTest, FailedChecksMarkTheFieldAndSaveNothing) {
  const RefusalCase cases[] = {
      {"empty name", [](ContestConfigFields& f) { f.eName.clear(); }, ConfigField::kName,
       "Eingabe eines Contest-Namens notwendig."},
      {"empty postcode", [](ContestConfigFields& f) { f.ePLZ.clear(); }, ConfigField::kPostcode,
       "Angabe der Postleitzahl und des Ortes notwendig."},
      {"no call, no SWL",
       [](ContestConfigFields& f) {
         f.eCall.clear();
         f.eSWL.clear();
       },
       ConfigField::kCall, "Eingabe des Rufzeichens notwendig."},
      {"start date no date", [](ContestConfigFields& f) { f.eDatumvon = "31.02.2008"; },
       ConfigField::kDateFrom, "Eingabe eines Contest-Datums notwendig."},
      {"empty end date", [](ContestConfigFields& f) { f.eDatumbis.clear(); }, ConfigField::kDateTo,
       "Eingabe eines Contest-Datums notwendig."},
      {"computer time open", [](ContestConfigFields& f) { f.utc_time_checked = false; },
       ConfigField::kComputerTime,
       "Es wurde nicht bestimmt, ob der Computer mit Ortszeit l\xE4uft."},
      {"no class", [](ContestConfigFields& f) { f.class_index = -1; }, ConfigField::kClass,
       "Sie haben keine Teilnahmeart angegeben."},
  };
  // Each case starts from a fresh form and an empty message list, so only this case's refusal is
  // compared.
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs_.Clear();
    OpenNew('I');
    FillValid();
    c.edit(fields());
    EXPECT_EQ(form_->Save(SaveTrigger::kClose), SaveResult::kRefused);
    EXPECT_EQ(dialogs_.Texts(), std::vector<std::string>{c.message});
    // A refused save marks the field, moves the focus to it, writes nothing and leaves the form
    // new.
    EXPECT_TRUE(form_->IsMarked(c.field));
    EXPECT_EQ(form_->focus(), c.field);
    EXPECT_EQ(storage_.Writes(), 0);
    EXPECT_FALSE(form_->is_existing());
  }
}

TEST_F(ConfigFormTest, EditingAMarkedFieldResetsItsColour) {
  OpenNew('I');
  FillValid();
  fields().eName.clear();
  EXPECT_EQ(form_->Save(SaveTrigger::kClose), SaveResult::kRefused);
  ASSERT_TRUE(form_->IsMarked(ConfigField::kName));
  fields().eName = "N";
  // The mark is dropped through FieldChanged, the call the field's change event makes.
  form_->FieldChanged(ConfigField::kName);
  EXPECT_FALSE(form_->IsMarked(ConfigField::kName));
}

TEST_F(ConfigFormTest, LocatorIsRequiredWhenTheClassSendsIt) {
  // BWA class 2 sends the DOK and the locator.
  OpenNew('B');
  FillValid();
  // Index 1 is class 2, the class that sends the locator.
  form_->ClassClick(1);
  // Clearing the texts keeps anything shown before the save out of the comparison.
  dialogs_.Clear();
  fields().eLoc.clear();
  EXPECT_EQ(form_->Save(SaveTrigger::kClose), SaveResult::kRefused);
  EXPECT_EQ(dialogs_.Texts(), std::vector<std::string>{"Angabe des Standortlocators notwendig."});
  EXPECT_TRUE(form_->IsMarked(ConfigField::kLocator));
}

TEST_F(ConfigFormTest, MissingDokAsksAndNoStops) {
  OpenNew('I');  // multiplier kind 4: the DOK counts
  FillValid();
  fields().eDOK.clear();
  // The answer is used by the DOK question: false refuses the save and marks the DOK field, and
  // the second save, answered true, goes through.
  dialogs_.QueueAnswer(false);
  EXPECT_EQ(form_->Save(SaveTrigger::kClose), SaveResult::kRefused);
  EXPECT_EQ(dialogs_.Texts(), std::vector<std::string>{"Kein DOK angegeben. Trotzdem weiter?"});
  EXPECT_TRUE(form_->IsMarked(ConfigField::kDok));
  EXPECT_EQ(storage_.Writes(), 0);

  dialogs_.QueueAnswer(true);
  EXPECT_EQ(form_->Save(SaveTrigger::kClose), SaveResult::kSaved);
  EXPECT_EQ(dialogs_.unexpected_questions(), 0);
}

TEST_F(ConfigFormTest, NewContestIsInsertedThenUpdated) {
  OpenNew('I');
  FillValid();
  // Index 1 is stored as participation type 2.
  fields().class_index = 1;
  fields().rst_sent_fixed = false;
  fields().rst_not_locked = true;
  fields().start_mode = StartMode::kSsb;
  // A time typed without a colon is stored as 9 * 3600 + 30 * 60 = 34200 seconds and written back
  // to the field as "09:30".
  fields().eZeitvon = "0930";
  ASSERT_EQ(form_->Save(SaveTrigger::kClose), SaveResult::kSaved);
  EXPECT_TRUE(dialogs_.Texts().empty());
  EXPECT_TRUE(form_->is_existing());
  EXPECT_EQ(storage_.contest_inserts, 1);
  EXPECT_EQ(storage_.evaluation_inserts, 1);
  EXPECT_EQ(storage_.stored_evaluation.Get(evaluation::kContestNumber), 7);
  EXPECT_TRUE(storage_.stored_evaluation.Get(evaluation::kRstNotLocked));

  const ContestRecord& r = storage_.stored_contest;
  EXPECT_EQ(r.Get(contest::kContestTitle), "Nordsee 08");
  EXPECT_EQ(r.Get(contest::kParticipationType), 2);
  EXPECT_EQ(r.Get(contest::kStartTime), 9 * 3600 + 30 * 60);
  EXPECT_EQ(fields().eZeitvon, "09:30");
  EXPECT_EQ(r.Get(contest::kStartDate), *DayNumberOf(2008, 10, 3));
  EXPECT_TRUE(r.Get(contest::kRstSentFree));
  EXPECT_FALSE(r.Get(contest::kRstRcvdFree));
  EXPECT_TRUE(r.Get(contest::kStartSsb));
  EXPECT_FALSE(r.Get(contest::kStartFm) || r.Get(contest::kStartPr));
  EXPECT_EQ(r.Get(contest::kOwnDok), "I01");
  EXPECT_EQ(r.Get(contest::kOwnPostcode), "26123");
  EXPECT_EQ(r.Bytes()[194], 'D');
  EXPECT_EQ(storage_.station.postcode_place, "26123 Oldenburg Nord");
  EXPECT_EQ(form_->local_time_offset(), 0);  // UTC checked, whatever the definition says

  fields().utc_time_checked = false;
  fields().local_time_checked = true;
  // The second save updates both records instead of inserting again, and with local time checked
  // the form's offset becomes the -2 passed to Open.
  ASSERT_EQ(form_->Save(SaveTrigger::kStart), SaveResult::kSaved);
  EXPECT_EQ(storage_.contest_inserts, 1);
  EXPECT_EQ(storage_.contest_updates, 1);
  EXPECT_EQ(storage_.evaluation_updates, 1);
  EXPECT_EQ(form_->local_time_offset(), -2);
}

TEST_F(ConfigFormTest, FailedStatisticsInsertDoesNotAddTheContestTwice) {
  OpenNew('I');
  FillValid();
  // The contest insert succeeds and assigns number 7, then the evaluation insert fails, so
  // CloseClick shows the error and keeps the form open.
  storage_.fail_evaluation = true;
  EXPECT_EQ(form_->CloseClick(), CloseResult::kStay);
  EXPECT_EQ(dialogs_.Texts(),
            std::vector<std::string>{"Fehler bei Dateneingabe. Datensatz evtl. schon vorhanden."});
  storage_.fail_evaluation = false;
  // The retry updates the contest already inserted and inserts only the evaluation again, still
  // under number 7: one contest insert, one update, two evaluation inserts.
  EXPECT_EQ(form_->CloseClick(), CloseResult::kClose);
  EXPECT_EQ(storage_.contest_inserts, 1);
  EXPECT_EQ(storage_.contest_updates, 1);
  EXPECT_EQ(storage_.evaluation_inserts, 2);
  EXPECT_EQ(storage_.stored_evaluation.Get(evaluation::kContestNumber), 7);
}

TEST_F(ConfigFormTest, ClassClickSavesSilentlyAndTakesThePeriod) {
  OpenNew('B');
  fields().eName.clear();  // the silent save shows nothing, even for a missing name
  form_->ClassClick(1);    // "2. 144 MHz": period 2
  EXPECT_TRUE(dialogs_.Texts().empty());
  EXPECT_EQ(storage_.contest_inserts, 1);
  // The class goes into contest_ straight away, and period 2's dates and times replace the
  // defaults in the fields.
  EXPECT_EQ(contest_.Get(contest::kParticipationType), 2);
  EXPECT_EQ(fields().eDatumvon, "11.04.2009");
  EXPECT_EQ(fields().eDatumbis, "11.04.2009");
  EXPECT_EQ(fields().eZeitvon, "09:00");
  EXPECT_EQ(fields().eZeitbis, "11:00");
  // The mode entries follow the class: only the first two are enabled here.
  EXPECT_EQ(fields().mode_enabled, (std::array<bool, 4>{true, true, false, false}));
}

TEST_F(ConfigFormTest, HandEditedTimesKeepTheirValueOnClassClick) {
  OpenNew('B');
  // A changed time sets its manual bit on FieldExit, so ClassClick keeps it, while the untouched
  // end time still takes period 3's value.
  form_->FieldEnter(ConfigField::kTimeFrom);
  fields().eZeitvon = "1015";
  form_->FieldExit(ConfigField::kTimeFrom);
  EXPECT_EQ(fields().eZeitvon, "10:15");
  EXPECT_EQ(contest_.Get(contest::kManualTimes), kManualStartTime);
  form_->ClassClick(2);  // "3. 432 MHz": period 3
  EXPECT_EQ(fields().eZeitvon, "10:15");
  EXPECT_EQ(fields().eZeitbis, "12:00");
}

TEST_F(ConfigFormTest, LeavingADateSetsItsBitOnlyWhenTheCompletedTextChanged) {
  struct Case {
    const char* typed;
    bool manual;
  } cases[] = {{"03.10.2008", false}, {"3.10.08", false}, {"4.10.08", true}, {"", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // OpenNew does not clear contest_, so it is cleared here to keep a bit set in one case out of
    // the next.
    contest_.Clear();
    OpenNew('I');
    ASSERT_EQ(fields().eDatumbis, "03.10.2008");
    form_->FieldEnter(ConfigField::kDateTo);
    fields().eDatumbis = c.typed;
    form_->FieldExit(ConfigField::kDateTo);
    EXPECT_EQ(contest_.IsManual(kManualEndDate), c.manual);
    EXPECT_FALSE(contest_.IsManual(kManualStartDate));
  }
}

TEST_F(ConfigFormTest, SummaryFromTheEvaluationRecord) {
  OpenNew('I');  // keeps its summary in the evaluation record
  ASSERT_TRUE(contest_.Get(contest::kUsesEvaluationRecord));
  // Row 1 holds 12 QSOs, 3 multipliers and 24 points, row 40 adds 2, 1 and 4: only row 1 is shown,
  // but the totals are 14, 4 and 28, and the score is 28 x 4 = 112.
  evaluation_.Set(evaluation::kEvalQso, 1, 12);
  evaluation_.Set(evaluation::kEvalMulti, 1, 3);
  evaluation_.Set(evaluation::kEvalPoints, 1, 24);
  evaluation_.Set(evaluation::kEvalQso, 40, 2);  // beyond the seven rows, still in the totals
  evaluation_.Set(evaluation::kEvalMulti, 40, 1);
  evaluation_.Set(evaluation::kEvalPoints, 40, 4);
  SummaryView view = form_->Summary();
  EXPECT_TRUE(view.rows[0].visible);
  EXPECT_EQ(view.rows[0].qso, "   12");
  EXPECT_EQ(view.rows[0].multi, "    3");
  EXPECT_FALSE(view.rows[1].visible);
  EXPECT_EQ(view.qso_total, "14 QSO");
  EXPECT_EQ(view.multi_total, "4 Multi x");
  EXPECT_EQ(view.points_total, "28 Punkte =");
  EXPECT_EQ(view.score, "112 Pkt.");
}

TEST_F(ConfigFormTest, PointSumSummaryNamesTheMultipliersByTheirKind) {
  const std::pair<char, std::string> cases[] = {
      {'5', "3 PLZ"},      // postcode multiplier
      {'P', "3 Prefixe"},  // prefix multiplier
      {'N', "3 Multi"},    // locator multiplier
  };
  for (const auto& [type, multi_total] : cases) {
    OpenNew(type);
    // The count is set in both records, as the summary of some types is kept in the evaluation
    // record; the unit after the total follows the type's multiplier kind.
    contest_.Set(contest::kSlotMulti, 1, 3);
    evaluation_.Set(evaluation::kEvalMulti, 1, 3);
    SummaryView view = form_->Summary();
    EXPECT_EQ(view.multi_total, multi_total) << "contest type " << type;
    // Only the postcode party hides its score.
    EXPECT_EQ(view.score_visible, type != '5') << "contest type " << type;
  }
}

TEST_F(ConfigFormTest, SchoolDaySummaryHidesBandRowsAndCountsPointsOnly) {
  OpenNew('E');
  // Slots 1 and 2 are summed: 5 + 1 = 6 QSOs and 10 + 2 = 12 points, and without multipliers the
  // score is the point sum.
  contest_.Set(contest::kSlotQso, 1, 5);
  contest_.Set(contest::kSlotPoints, 1, 10);
  contest_.Set(contest::kSlotQso, 2, 1);
  contest_.Set(contest::kSlotPoints, 2, 2);
  SummaryView view = form_->Summary();
  EXPECT_TRUE(view.band_rows_hidden);
  for (const SummaryRow& row : view.rows) EXPECT_FALSE(row.visible);
  EXPECT_FALSE(view.multi_enabled);
  EXPECT_EQ(view.qso_total, "6 QSO");
  EXPECT_TRUE(view.multi_total.empty());
  EXPECT_EQ(view.score, "12 Pkt.");
}

TEST_F(ConfigFormTest, NavalClubCodeMayBeEmptyOnlyForClassSix) {
  OpenNew('i');
  FillValid();
  fields().eJahre.clear();
  EXPECT_EQ(form_->Save(SaveTrigger::kClose), SaveResult::kRefused);
  EXPECT_EQ(dialogs_.Texts(), std::vector<std::string>{"Sie haben keine Angabe \xFC"
                                                       "ber die Naval-Mitgliedschaft "
                                                       "get\xE4tigt."});
  EXPECT_TRUE(form_->IsMarked(ConfigField::kExtra));

  // Index 5 is class 6, the one class that saves without a club code; the code given next is
  // stored as typed.
  fields().class_index = 5;
  EXPECT_EQ(form_->Save(SaveTrigger::kClose), SaveResult::kSaved);
  fields().eJahre = "NA123";
  EXPECT_EQ(form_->Save(SaveTrigger::kClose), SaveResult::kSaved);
  EXPECT_EQ(storage_.stored_contest.Get(contest::kClubCode), "NA123");
}

TEST_F(ConfigFormTest, AgeFieldStoresNumbersAndRefusesOtherText) {
  struct Case {
    const char* text;
    bool saved;
    int32_t stored;
  } cases[] = {{"XX", true, -1}, {"42", true, 42}, {"", false, 0}, {"4x", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // OpenNew does not clear contest_, so each case clears it.
    contest_.Clear();
    OpenNew('P');
    EXPECT_EQ(fields().zusatz_caption1, "Lebensalter:");
    FillValid();
    fields().eLoc = "JO43AB";
    fields().eJahre = c.text;
    EXPECT_EQ(form_->Save(SaveTrigger::kClose) == SaveResult::kSaved, c.saved);
    if (c.saved) {
      EXPECT_EQ(storage_.stored_contest.Get(contest::kExtraNumber), c.stored);
    } else {
      EXPECT_TRUE(form_->IsMarked(ConfigField::kExtra));
    }
  }
}

TEST_F(ConfigFormTest, LeavingTheCallFillsTheMemberNumberFromTheCallBook) {
  storage_.members["7DL1ABC"] = "1234";
  storage_.members["fDL1ABC"] = "0";  // a stored 0 is no membership
  storage_.members["fDK2XY"] = "567";
  struct Case {
    char type;
    std::string number_before, call, number_after;
  } cases[] = {
      {'7', "0", "DL1ABC", "1234"},    // DIG number found
      {'7', "0", "DK9ZZ", "0"},        // no entry
      {'7', "88", "DL1ABC", "88"},     // a number typed already stays
      {'f', "0", "DL1ABC", "0"},       // stored "0"
      {'f', "0", "DK2XY", "567"},      // AGCW number found
      {'I', "", "DL1ABC", ""},         // other types look nothing up
  };
  // The lookup runs on leaving the call field and replaces a number field holding "0"; a typed
  // number, an unknown call or a stored "0" leaves it unchanged, and type 'I' looks nothing up.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.type) + " " + c.call);
    contest_.Clear();
    OpenNew(c.type);
    fields().eJahre = c.number_before;
    fields().eCall = c.call;
    form_->FieldExit(ConfigField::kCall);
    EXPECT_EQ(fields().eJahre, c.number_after);
  }
}

TEST_F(ConfigFormTest, DistrictQuestionFollowsTheDok) {
  OpenNew('U');
  EXPECT_TRUE(fields().party_visible);
  EXPECT_FALSE(fields().party_yes);  // "I01" is no district U DOK
  fields().eDOK = "U12";
  // FieldChanged on the DOK writes it into contest_ at once and sets the district answer from it:
  // "U12" and "Z44" give yes, "Z45" gives no.
  form_->FieldChanged(ConfigField::kDok);
  EXPECT_TRUE(fields().party_yes);
  EXPECT_EQ(contest_.Get(contest::kOwnDok), "U12");
  fields().eDOK = "Z44";
  form_->FieldChanged(ConfigField::kDok);
  EXPECT_TRUE(fields().party_yes);
  fields().eDOK = "Z45";
  form_->FieldChanged(ConfigField::kDok);
  EXPECT_FALSE(fields().party_yes);
}

TEST_F(ConfigFormTest, StationTextIsWrittenAndReadBack) {
  // A fresh directory under the test temp dir takes the station file and is removed at the end.
  auto dir = std::filesystem::path(::testing::TempDir()) / "config_form_station";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  OpenNew('b', dir.string());
  FillValid();
  // Type 'b' needs a station description, so the first save is refused with that message.
  EXPECT_EQ(form_->Save(SaveTrigger::kClose), SaveResult::kRefused);
  EXPECT_EQ(dialogs_.Texts(),
            std::vector<std::string>{"Sie haben keine Angaben zur Station get\xE4tigt."});

  fields().station_text = "Eigenbau\r\n2 W";
  fields().station_unique = true;
  ASSERT_EQ(form_->Save(SaveTrigger::kClose), SaveResult::kSaved);
  EXPECT_EQ(storage_.stored_contest.Get(contest::kExtraNumber), 3);
  // Read in binary mode so the CRLF comes back unchanged.
  std::ifstream in(dir / "OQRP     7.STN", std::ios::binary);
  ASSERT_TRUE(in);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "Eigenbau\r\n2 W");

  // Opening the stored contest loads the text again.
  ContestConfigForm again(contest_, evaluation_, definition_, storage_, dir.string());
  // Opened as an existing contest with the third argument true: the text and its flag are read
  // back, the caption lacks the configuration suffix and the start control is hidden.
  again.Open(true, 'b', true, Station(), 0, "JO43AB");
  EXPECT_EQ(again.fields().station_text, "Eigenbau\r\n2 W");
  EXPECT_TRUE(again.fields().station_unique);
  EXPECT_EQ(again.fields().caption.find("Contest-Konfiguration"), std::string::npos);
  EXPECT_FALSE(again.fields().start_visible);
  std::filesystem::remove_all(dir);
}

TEST_F(ConfigFormTest, EscapeAsksWhetherToSave) {
  OpenNew('I');
  FillValid();
  // Answered no, Escape cancels and saves nothing; answered yes, the form saves, with one insert,
  // and closes. The same question is asked both times.
  dialogs_.QueueAnswer(false);
  EXPECT_EQ(form_->EscapePressed(), CloseResult::kCancel);
  EXPECT_EQ(storage_.Writes(), 0);
  dialogs_.QueueAnswer(true);
  EXPECT_EQ(form_->EscapePressed(), CloseResult::kClose);
  EXPECT_EQ(storage_.contest_inserts, 1);
  EXPECT_EQ(dialogs_.Texts(), (std::vector<std::string>{"\xC4nderungen \xFC"
                                                        "bernehmen?",
                                                        "\xC4nderungen \xFC"
                                                        "bernehmen?"}));
}

TEST_F(ConfigFormTest, OutputMenuSavesFirstAndFollowsTheOutputKinds) {
  OpenNew('I');
  FillValid();
  // A missing street only warns: the output click still saves and returns the full menu of 14
  // entries.
  fields().eStrasse.clear();
  std::vector<OutputMenuItem> menu = form_->OutputClick();
  ASSERT_EQ(menu.size(), 14u);
  EXPECT_EQ(dialogs_.Texts(),
            std::vector<std::string>{"Die Adress-Angaben sind nicht vollst\xE4ndig."});
  EXPECT_EQ(storage_.contest_inserts, 1);
  // The entries that are enabled follow the definition's output kinds.
  EXPECT_EQ(menu[0].caption, "STF-Datei (empfohlen)");
  EXPECT_TRUE(menu[0].enabled);
  EXPECT_EQ(menu[1].caption, "EDI-Datei");
  EXPECT_FALSE(menu[1].enabled);
  EXPECT_FALSE(menu[7].enabled);  // Cabrillo
  EXPECT_TRUE(menu[9].enabled);   // CSV always

  // A save refused for an empty name gives an empty menu.
  fields().eName.clear();
  EXPECT_TRUE(form_->OutputClick().empty());
}

TEST_F(ConfigFormTest, OutputMenuEntriesRunTheirOutputKinds) {
  OpenNew('I');
  // Caption and output kind of every entry, in menu order.
  const std::vector<std::pair<std::string, int>> expected = {
      {"STF-Datei (empfohlen)", 9},
      {"EDI-Datei", 16},
      {"E-Log Gesamtdatei", 13},
      {"E-Log Deckblatt", 7},
      {"E-Log QSO-Liste", 8},
      {"E-Log Band-Liste", 12},
      {"E-Log Multi-Checkliste", 15},
      {"Cabrillo-Datei", 11},
      {"ADIF- Exportdatei der QSO-Liste", 10},
      {"CSV- Exportdatei der QSO-Liste", 14},
      {"Papierlog - Deckblatt", 1},
      {"Papierlog - QSO-Liste", 5},
      {"Papierlog - Band-Liste", 4},
      {"Papierlog - Multi-Checkliste", 3},
  };
  std::vector<std::pair<std::string, int>> menu;
  for (const OutputMenuItem& item : form_->OutputMenu()) {
    // Number turns each entry's output into its kind, so the list compares caption and kind in
    // menu order.
    menu.emplace_back(item.caption, Number(item.output));
  }
  EXPECT_EQ(menu, expected);
}

TEST_F(ConfigFormTest, DokLabelFollowsTheMultiplierKindsAndTheContestType) {
  const std::pair<char, std::string_view> cases[] = {
      {'I', "DOK"},
      {'H', "Area"},  // area multiplier
      {'4', "LDK"},   // LDK multiplier
      {'A', "LDK"},   // asks the district code without counting it
  };
  for (const auto& [type, label] : cases) {
    OpenNew(type);
    // The label depends on the type's multiplier kinds: DOK, area or LDK.
    EXPECT_EQ(Caption(fields().district_label), label) << "contest type " << type;
  }
}

}  // namespace
}  // namespace korvelant

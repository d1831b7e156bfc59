// Correcting logged QSOs on a real QSO log: the edit dialog's fields and accept, the
// score-relevant test, deletion with its texts, and what renumbering and the recount make of
// both.
#include "logging/qso_correction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/text.h"
#include "catalogue/contest_codes.h"
#include "logging/exchange_check.h"
#include "logging/qso_log_search.h"
#include "multiplier_fixtures.h"
#include "qso_log_fixture.h"

namespace korvelant {
namespace {

// Rules whose answers a test can follow: the prefix is the call's first two characters (when
// none is set), a QSO on 40 m scores 2 points and any other 1; the received parts are parsed by
// the module's own parser.
class FakeRules : public EntryRules {
 public:
  // Only a reference is kept, so the definition must outlive these rules; Open therefore assigns
  // contest_ before building the rules from contest_.definition, never from its argument.
  explicit FakeRules(const ContestDefinition& definition) : definition_(definition) {}
  // Contest type 'D' is fixed here, matching the type the tests pass to the form functions.
  bool IsGermanCall(std::string_view call) override { return korvelant::IsGermanCall(call, 'D'); }
  void ParseReceivedExchange(const std::array<std::string, 3>& parts, int focused_part,
                             QsoRecord& record) override {
    // The context is fixed to type 'D' and own locator JO43AA; only the focused part comes from
    // the caller.
    ExchangeParseContext context;
    context.contest_type = 'D';
    context.own_locator = "JO43AA";
    context.focused_part = focused_part;
    (void)korvelant::ParseReceivedExchange({"", parts[0], parts[1], parts[2]}, definition_, context,
                                           record);
  }
  // A prefix already on the record is kept, which lets a prefix typed into the dialog survive. An
  // empty one becomes the call's first two characters, e.g. ON4XX gives ON. Points are set again
  // on every call, so a band change also changes the points.
  bool ResolveQsoPrefix(QsoRecord& record) override {
    if (record.Get(qso::kMultiPrefix).empty()) {
      record.Set(qso::kMultiPrefix, record.Get(qso::kCall).substr(0, 2));
    }
    record.Set(qso::kPoints, QsoPoints(record));
    return true;
  }
  // No call ever counts as a duplicate, so no duplicate dialog can interrupt an edit.
  std::optional<std::string> DuplicateOnCallExit(const QsoRecord&) override { return {}; }
  bool SaveCheck(const QsoRecord&) override { return true; }
  // Band 'c' is 40 m in these tests: ON2BB moved from 'b' to 'c' goes from 1 point to 2.
  uint16_t QsoPoints(const QsoRecord& record) override {
    return record.Get(qso::kBand) == 'c' ? 2 : 1;
  }
  // An empty fill, so the call book never changes a field the test set.
  CallBookFill FillFromCallBook(const QsoRecord&) override { return {}; }

 private:
  const ContestDefinition& definition_;
};

// A fixture that builds the objects EditQso and DeleteQso need. It wires them into one
// QsoCorrectionContext over the fixture's log, and both the running score and the contest record
// can then be checked against a fresh count.
class Correction : public QsoLogFixture {
 protected:
  // Opens the contest: rules, running score and the correction context over the fixture's log.
  void Open(TestContest contest) {
    // contest_ must hold the contest before rules_ and score_ are built, because both take
    // references into it.
    contest_ = std::move(contest);
    rules_ = std::make_unique<FakeRules>(contest_.definition);
    score_ = std::make_unique<ContestScore>(contest_.definition, contest_.record);
    FileObjectQsoLogSearch search(log_);
    // The running score starts from the log as it already is, counted on band 'b'.
    ASSERT_TRUE(score_->RecomputeTotals(search, 'b').ok());
    // The context only borrows these objects. They are members of the fixture, so they live as
    // long as any call made through context_.
    context_.log = log_;
    context_.definition = &contest_.definition;
    context_.contest = &contest_.record;
    context_.evaluation = &evaluation_;
    context_.rules = rules_.get();
    context_.score = score_.get();
    context_.band = 'b';
    context_.dialogs = &dialogs_;
  }
  // Stores a QSO as the entry cycle does: numbers it as renumbering would and scores it.
  QsoRecord Log(QsoRecord r) {
    // Points are set before the insert so that the stored record carries them and score_->Stored
    // adds the same amount a recount would.
    r.Set(qso::kPoints, rules_->QsoPoints(r));
    QsoRecord stored = Insert(r);
    score_->Stored(stored);
    return stored;
  }
  // Renumbers the log as it is, so that a test starts from a log in order.
  void Renumber() {
    // Renumbering rewrites records, so the totals are recounted from the log afterwards rather
    // than patched.
    ASSERT_TRUE(RenumberLog(log_, contest_.definition, score_->tables().rules()).status.ok());
    FileObjectQsoLogSearch search(log_);
    ASSERT_TRUE(score_->RecomputeTotals(search, 'b').ok());
  }
  // Returns the first record with that call. A missing call adds a non-fatal failure and returns
  // an empty record, so the test goes on.
  QsoRecord ByCall(const std::string& call) {
    for (const QsoRecord& r : Records()) {
      if (r.Get(qso::kCall) == call) return r;
    }
    ADD_FAILURE() << call << " not in the log";
    return {};
  }
  // The running score equals a fresh count of the log.
  void ExpectScoreAsRecounted() {
    // A second score built from the same definition and contest record counts the log from
    // scratch. Any drift in the running score after an edit or a deletion shows as a difference
    // between the two sheets.
    ContestScore fresh(contest_.definition, contest_.record);
    FileObjectQsoLogSearch search(log_);
    ASSERT_TRUE(fresh.RecomputeTotals(search, 'b').ok());
    EXPECT_EQ(score_->Sheet(), fresh.Sheet());
  }

  TestContest contest_;
  EvaluationRecord evaluation_;
  std::unique_ptr<FakeRules> rules_;
  std::unique_ptr<ContestScore> score_;
  QsoCorrectionContext context_;
};

// ---- The dialog's fields ----------------------------------------------------------------------

TEST(QsoEditFormFill, ShowsTheStoredFieldsAsTheDialogDoes) {
  TestContest normal = MakeContest('D', {2}, 0, "bc");
  // Band 'c' and mode CW, with the form expected to show it as 03.10.2026 09:15:00.
  QsoRecord r = Contact("DL1AA", 'c', "CW", 75);
  r.Set(qso::kQsoNo, 12);
  // The first three characters are the signal report and the rest is the exchange, so "599012"
  // fills the two sent fields with 599 and 012.
  r.WriteReport(QsoReport::kSent, "599012");
  // Received parts are split at '/' after the three-character report: 579, I05, JO43 and X.
  r.WriteReport(QsoReport::kReceived, "579I05/JO43/X");
  // Name and QTH share one stored text and are split at the ';'.
  r.Set(qso::kNameQth, "Hans;Emden");
  // The frequency is shown with a decimal comma and four decimals: 7.012 gives "7,0120".
  r.Set(qso::kFreqMHz, 7.012f);
  r.Set(qso::kQslRcvd, 'J');
  // The form always shows 'N' for QSL sent when none is stored, as the later assertion requires.
  QsoEditForm f = FillQsoEditForm(r, normal.definition, 'D');
  EXPECT_EQ(f.number_caption, "Nummer:   12");
  EXPECT_EQ(f.fields[EntryField::kCall], "DL1AA");
  EXPECT_EQ(f.fields[EntryField::kRSTs1], "599");
  EXPECT_EQ(f.fields[EntryField::kRSTs2], "012");
  EXPECT_EQ(f.fields[EntryField::kRSTr1], "579");
  EXPECT_EQ(f.fields[EntryField::kRSTr2], "I05");
  EXPECT_EQ(f.fields[EntryField::kRSTr3], "JO43");
  EXPECT_EQ(f.fields[EntryField::kRSTr4], "X");
  EXPECT_EQ(f.fields[EntryField::kDatum], "03.10.2026");
  EXPECT_EQ(f.fields[EntryField::kZeit], "09:15:00");
  EXPECT_EQ(f.fields[EntryField::kName], "Hans");
  EXPECT_EQ(f.fields[EntryField::kQTH], "Emden");
  EXPECT_EQ(f.fields[EntryField::kFreq], "7,0120");
  EXPECT_EQ(f.band, 'c');
  EXPECT_EQ(f.mode, "CW");
  EXPECT_FALSE(f.free_mode);
  EXPECT_EQ(f.qsl_send, 'N');
  EXPECT_EQ(f.qsl_rcvd, 'J');
  EXPECT_EQ(f.prefix, "DL");
  EXPECT_EQ(f.prefix_caption, "DXCC");
  EXPECT_FALSE(f.call2_shown);

  // A prefix-counting contest shows PrefixEdit; a listener log swaps the rows and shows Call2;
  // type '7' shows Call2 in received part 2; with "DIGITAL" the free mode field shows the mode.
  TestContest prefixes = MakeContest('D', {1, 2}, 0, "bc");
  // With kind 1 in the multiplier kinds, the PrefixEdit field takes the place of the DXCC prefix
  // in the form.
  r.Set(qso::kPrefixEdit, "DL1");
  f = FillQsoEditForm(r, prefixes.definition, 'D');
  EXPECT_EQ(f.prefix, "DL1");
  EXPECT_EQ(f.prefix_caption,
            "Pr\xE4"
            "fix");

  TestContest listener = MakeContest('D', {}, 0, "bc");
  // In a listener log the sent and received rows swap places, so the received 579 shows in the
  // first sent field and the sent 599 in the first received field.
  listener.definition.ListenerLog = true;
  r.Set(qso::kCall2, "DL9ZZ");
  f = FillQsoEditForm(r, listener.definition, 'D');
  EXPECT_TRUE(f.call2_shown);
  EXPECT_EQ(f.received_caption, "RST2");
  EXPECT_EQ(f.fields[EntryField::kCall2], "DL9ZZ");
  EXPECT_EQ(f.fields[EntryField::kRSTs1], "579");
  EXPECT_EQ(f.fields[EntryField::kRSTr1], "599");

  // Types '7' and 'f' show Call2 inside the received exchange, in part 2 and part 3 respectively,
  // instead of in a field of its own.
  f = FillQsoEditForm(r, normal.definition, '7');
  EXPECT_EQ(f.fields[EntryField::kRSTr2], "DL9ZZ");
  f = FillQsoEditForm(r, normal.definition, 'f');
  EXPECT_EQ(f.fields[EntryField::kRSTr3], "DL9ZZ");

  TestContest digital = MakeContest('D', {}, 0, "bc");
  // A mode slot named DIGITAL turns the mode into free text, so a mode such as PSK is shown as
  // typed.
  digital.definition.Modes[2] = "DIGITAL";
  r.Set(qso::kMode, "PSK");
  f = FillQsoEditForm(r, digital.definition, 'D');
  EXPECT_TRUE(f.free_mode);
  EXPECT_EQ(f.fields[EntryField::kMode], "PSK");
}

TEST(QsoEditFormKeys, ModeChangesTheSignalReportsAndBandTheFrequency) {
  struct Case {
    const char* mode;
    const char* signal;
    const char* expected;
  };
  // CW fills a two-character report to three with a '9', so 59 gives 599 and "57 " gives 579. SSB
  // and FM cut the report to two characters and pad with a blank, so 599 gives "59 ". A report
  // already in the mode's form stays as it is.
  const Case cases[] = {
      {"CW", "59", "599"},   {"CW", "57 ", "579"}, {"CW", "599", "599"},
      {"SSB", "599", "59 "}, {"FM", "579", "57 "}, {"SSB", "59 ", "59 "},
  };
  for (const Case& c : cases) {
    QsoEditForm f;
    f.fields[EntryField::kRSTs1] = c.signal;
    f.fields[EntryField::kRSTr1] = c.signal;
    SelectEditMode(f, c.mode);
    EXPECT_EQ(f.mode, c.mode);
    EXPECT_EQ(f.fields[EntryField::kRSTs1], c.expected) << c.mode << " " << c.signal;
    EXPECT_EQ(f.fields[EntryField::kRSTr1], c.expected) << c.mode << " " << c.signal;
  }

  TestContest contest = MakeContest('D', {}, 0, "bc");
  QsoEditForm f;
  f.band = 'b';
  f.fields[EntryField::kFreq] = "7,025";
  // Leaving the frequency field derives the band from it: 7.025 MHz is on 40 m, band 'c'.
  LeaveEditFrequency(f, contest.definition);
  EXPECT_EQ(f.band, 'c');
  SelectEditBand(f, 'b');  // 7.025 MHz is not on 80 m: the band's nominal frequency
  EXPECT_EQ(f.band, 'b');
  // The field must not merely be reformatted to four decimals; it has to be replaced by the band's
  // nominal frequency.
  EXPECT_NE(f.fields[EntryField::kFreq], "7,0250");
  EXPECT_NEAR(TextToReal(f.fields[EntryField::kFreq]), NominalFrequencyOfBand('b'), 1e-3);
}

// ---- The score-relevant test ------------------------------------------------------------------

TEST(ScoreRelevantEdit, FieldsCountOnlyWithTheirMultiplierKind) {
  struct Case {
    const char* name;
    std::vector<int> kinds;
    char type;
    std::function<void(QsoRecord&)> edit;
    bool relevant;
  };
  // A field counts only when the multiplier kind that uses it is in the definition, e.g. the DXCC
  // prefix with kind 2 and the region with 12 or 15. The sent report, band and mode count with no
  // kinds at all. Contest types '7', 'f' and 'k' count any accept, even one that changes nothing.
  const Case cases[] = {
      {"name and QTH",
       {2, 4, 5},
       'D',
       [](QsoRecord& r) { r.Set(qso::kNameQth, "Udo;Leer"); },
       false},
      {"time", {2}, 'D', [](QsoRecord& r) { r.Set(qso::kQsoTime, 0); }, false},
      {"points alone", {2}, 'D', [](QsoRecord& r) { r.Set(qso::kPoints, 9); }, false},
      {"call without kind 10", {2}, 'D', [](QsoRecord& r) { r.Set(qso::kCall, "DL9X"); }, false},
      {"call with kind 10", {10}, 'D', [](QsoRecord& r) { r.Set(qso::kCall, "DL9X"); }, true},
      {"DXCC prefix, kind 2", {2}, 'D', [](QsoRecord& r) { r.Set(qso::kMultiPrefix, "ON"); }, true},
      {"DXCC prefix without kind 2",
       {4},
       'D',
       [](QsoRecord& r) { r.Set(qso::kMultiPrefix, "ON"); },
       false},
      {"region, kind 15", {15}, 'D', [](QsoRecord& r) { r.Set(qso::kRegionCode, "26"); }, true},
      {"region, kind 12", {12}, 'D', [](QsoRecord& r) { r.Set(qso::kRegionCode, "TX"); }, true},
      {"Call2, kind 19", {19}, 'D', [](QsoRecord& r) { r.Set(qso::kCall2, "1234"); }, true},
      {"Call2 without its kind", {2}, 'D', [](QsoRecord& r) { r.Set(qso::kCall2, "1"); }, false},
      {"locator, kind 5", {5}, 'D', [](QsoRecord& r) { r.Set(qso::kLocator, "JO30"); }, true},
      {"locator, kind 6", {6}, 'D', [](QsoRecord& r) { r.Set(qso::kLocator, "JO30"); }, true},
      {"DOK tail, kind 17", {17}, 'D', [](QsoRecord& r) { r.WriteDok("ABCDEFGH"); }, true},
      {"DOK, kind 8", {8}, 'D', [](QsoRecord& r) { r.WriteDok("X12"); }, true},
      {"prefix edit, kind 1", {1}, 'D', [](QsoRecord& r) { r.Set(qso::kPrefixEdit, "DL2"); }, true},
      {"sent report",
       {},
       'D',
       [](QsoRecord& r) { r.WriteReport(QsoReport::kSent, "599002"); },
       true},
      {"band", {}, 'D', [](QsoRecord& r) { r.Set(qso::kBand, 'c'); }, true},
      {"mode", {}, 'D', [](QsoRecord& r) { r.Set(qso::kMode, "SSB"); }, true},
      {"type 7: any edit", {}, '7', [](QsoRecord& r) { r.Set(qso::kNameQth, "x"); }, true},
      {"type f: any edit", {}, 'f', [](QsoRecord&) {}, true},
      {"type k: any edit", {}, 'k', [](QsoRecord&) {}, true},
  };
  for (const Case& c : cases) {
    // A fresh definition per case, so the kinds of one case never leak into the next.
    ContestDefinition definition;
    for (int k : c.kinds) definition.MultiplierKinds.Insert(k);
    QsoRecord before = Contact("DL1AA", 'b', "CW", 0);
    // A DOK is stored beforehand so that the DOK cases really change it.
    before.WriteDok("I01");
    QsoRecord after = before;
    c.edit(after);
    EXPECT_EQ(IsScoreRelevantEdit(before, after, definition, c.type), c.relevant) << c.name;
  }
}

// ---- Editing ----------------------------------------------------------------------------------

TEST_F(Correction, AcceptingTheDialogUnchangedChangesNothing) {
  struct Case {
    const char* name;
    std::function<void(TestContest&)> adjust;
  };
  // Each case builds the same record under a different form layout. Filling the form and accepting
  // it at once must give back the stored record and write nothing.
  const Case cases[] = {
      {"plain", [](TestContest&) {}},
      {"listener log", [](TestContest& c) { c.definition.ListenerLog = true; }},
      {"free mode", [](TestContest& c) { c.definition.Modes[2] = "DIGITAL"; }},
      {"prefix-counting", [](TestContest& c) { c.definition.MultiplierKinds.Insert(1); }},
      {"DOK and locator exchange",
       [](TestContest& c) {
         c.definition.ReceivedExchangeKinds[0] = Stored(ExchangeKind::kDok);
         c.definition.ReceivedExchangeKinds[1] = Stored(ExchangeKind::kLocator);
       }},
  };
  for (const Case& c : cases) {
    TestContest contest = MakeContest('D', {2, 4}, 0, "bc");
    c.adjust(contest);
    Open(contest);
    QsoRecord r = Contact("DL1AA", 'b', "CW", 0);
    r.WriteReport(QsoReport::kReceived, "599I05/JO43AB");
    r.WriteDok("I05");
    r.Set(qso::kLocator, "JO43AB");
    r.Set(qso::kDistanceKm, 0);
    r.Set(qso::kNameQth, "Hans;Emden");
    r.Set(qso::kFreqMHz, 3.5123f);
    r.Set(qso::kCall2, "DL9ZZ");
    // The exchange is parsed into the record as the entry cycle would. An accept parses the parts
    // again, and a record lacking those parsed fields would then show as changed.
    rules_->ParseReceivedExchange({"I05", "JO43AB", ""}, 0, r);
    Log(r);
    Renumber();
    // Taken after renumbering, so the QSO number and band sequences are the ones an accept would
    // compute.
    const QsoRecord before = Records().at(0);
    // The storage layer's write points before the accept. An unchanged record must leave the count
    // as it is.
    const int64_t points = layer_.write_points();
    const QsoEditForm form = FillQsoEditForm(before, contest_.definition, 'D');
    const CorrectionResult result = EditQso(context_, before.Get(qso::kRecordNo), form);
    EXPECT_TRUE(result.status.ok()) << c.name;
    EXPECT_TRUE(result.found) << c.name;
    EXPECT_FALSE(result.changed) << c.name;
    EXPECT_FALSE(result.score_relevant) << c.name;
    EXPECT_EQ(result.record, before) << c.name;
    EXPECT_EQ(layer_.write_points(), points) << c.name << ": an unchanged record writes nothing";
    // The next case starts with an empty log.
    ASSERT_TRUE(log_->ReadFirst(kQsoKeyRecordNumber).ok());
    ASSERT_TRUE(log_->DeleteCurrent().ok());
  }
}

TEST_F(Correction, NameOnlyEditIsWrittenBackWithoutRenumbering) {
  Open(MakeContest('D', {2}, 0, "bc"));
  Log(Contact("DL1AA", 'b', "CW", 10));
  // No Renumber follows, so both records keep their entry numbers. An edit that renumbered would
  // visibly reorder them.
  Log(Contact("DL2BB", 'b', "CW", 0));  // typed in late: a renumbering would move it first
  const std::vector<QsoRecord> before = Records();
  const ScoreSheet sheet = score_->Sheet();
  QsoEditForm form = FillQsoEditForm(before[0], contest_.definition, 'D');
  form.fields[EntryField::kName] = "Hans";
  form.fields[EntryField::kQTH] = "Emden";
  const CorrectionResult result = EditQso(context_, before[0].Get(qso::kRecordNo), form);
  ASSERT_TRUE(result.status.ok());
  EXPECT_TRUE(result.changed);
  EXPECT_FALSE(result.score_relevant);
  // A change that is not score-relevant writes the one record back in place, so the record number,
  // the other record and the score sheet all stay as they were.
  EXPECT_FALSE(result.renumber.rewritten);
  const std::vector<QsoRecord> after = Records();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].Get(qso::kCall), "DL1AA");
  EXPECT_EQ(after[0].Get(qso::kNameQth), "Hans;Emden");
  EXPECT_EQ(after[0].Get(qso::kRecordNo), before[0].Get(qso::kRecordNo));
  EXPECT_EQ(after[1], before[1]);
  EXPECT_EQ(score_->Sheet(), sheet);
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(Correction, BandChangeRenumbersBothBandsAndRecountsTheScore) {
  // In time order the QSO numbers are DL1AA 1, DL4DD 2, ON2BB 3, PA5EE 4 and DL3CC 5.
  Open(MakeContest('D', {2, 3}, 0, "bc"));  // DXCC, "DL" counting
  Log(Contact("DL1AA", 'b', "CW", 0));
  Log(Contact("ON2BB", 'b', "CW", 5));
  Log(Contact("DL3CC", 'b', "CW", 10));
  Log(Contact("DL4DD", 'c', "CW", 2));
  Log(Contact("PA5EE", 'c', "CW", 7));
  Renumber();
  const QsoRecord moved = ByCall("ON2BB");
  QsoEditForm form = FillQsoEditForm(moved, contest_.definition, 'D');
  form.band = 'c';
  const CorrectionResult result = EditQso(context_, moved.Get(qso::kRecordNo), form);
  ASSERT_TRUE(result.status.ok()) << result.status.error();
  EXPECT_TRUE(result.score_relevant);
  // 2 points because FakeRules scores band 'c' with 2.
  EXPECT_EQ(result.points, 2);  // the points of its new band
  EXPECT_EQ(result.record.Get(qso::kBand), 'c');
  EXPECT_EQ(result.record.Get(qso::kCall), "ON2BB");
  EXPECT_EQ(result.qso_no, 3);  // its place in time has not changed

  // call -> band sequence
  const std::vector<std::pair<std::string, int32_t>> expected = {
      {"DL1AA", 1}, {"DL4DD", 1}, {"ON2BB", 2}, {"PA5EE", 3}, {"DL3CC", 2}};
  std::vector<std::pair<std::string, int32_t>> got;
  for (const QsoRecord& r : Records()) {
    got.emplace_back(r.Get(qso::kCall), r.Get(qso::kBandSeqA));
    EXPECT_EQ(r.Get(qso::kBandSeqB), r.Get(qso::kBandSeqA));
  }
  EXPECT_EQ(got, expected);

  ExpectScoreAsRecounted();
  const ScoreSheet sheet = score_->Sheet();
  // 80 m keeps 2 QSOs at 1 point each; 40 m has 3 QSOs at 2 points each, which makes 6.
  EXPECT_EQ(sheet.Totals('b'), (BandTotals{2, 2}));
  EXPECT_EQ(sheet.Totals('c'), (BandTotals{3, 6}));
  EXPECT_EQ(sheet.Multis('c').total, 3);  // DL, ON, PA on 40 m
  // The stored summary was recalculated: slot 1 is 80 m, slot 2 is 40 m.
  EXPECT_EQ(contest_.record.Get(contest::kSlotQso, 1), 2);
  EXPECT_EQ(contest_.record.Get(contest::kSlotQso, 2), 3);
  EXPECT_EQ(contest_.record.Get(contest::kSlotPoints, 2), 6);
}

TEST_F(Correction, NewCallTakesItsOwnPrefixUnlessThePrefixFieldWasChanged) {
  Open(MakeContest('D', {2, 3}, 0, "bc"));
  Log(Contact("DL1AA", 'b', "CW", 0));
  Log(Contact("DL2BB", 'b', "CW", 1));
  Renumber();
  QsoRecord r = ByCall("DL1AA");
  QsoEditForm form = FillQsoEditForm(r, contest_.definition, 'D');
  // The call is stored in upper case. Because the prefix field was left as filled, the old prefix
  // DL is dropped, and FakeRules then derives ON from the new call.
  form.fields[EntryField::kCall] = "on4xx";  // typed in lower case
  CorrectionResult result = EditQso(context_, r.Get(qso::kRecordNo), form);
  ASSERT_TRUE(result.status.ok());
  EXPECT_EQ(result.record.Get(qso::kCall), "ON4XX");
  EXPECT_EQ(result.record.Get(qso::kMultiPrefix), "ON");
  EXPECT_TRUE(result.score_relevant);
  ExpectScoreAsRecounted();
  // 80 m now has the two prefixes DL (from DL2BB) and ON.
  EXPECT_EQ(score_->Sheet().Multis('b').total, 2);

  // The prefix typed into the field stands, with the call changed or not.
  r = ByCall("DL2BB");
  form = FillQsoEditForm(r, contest_.definition, 'D');
  form.fields[EntryField::kCall] = "DL2BC";
  // A prefix typed into the field wins over the one the new call would give.
  form.prefix = "DA";
  result = EditQso(context_, r.Get(qso::kRecordNo), form);
  EXPECT_EQ(result.record.Get(qso::kMultiPrefix), "DA");
  form = FillQsoEditForm(result.record, contest_.definition, 'D');
  // The same holds with the call unchanged: only the typed prefix differs from the stored record.
  form.prefix = "DB";
  result = EditQso(context_, result.record.Get(qso::kRecordNo), form);
  EXPECT_EQ(result.record.Get(qso::kMultiPrefix), "DB");
}

TEST_F(Correction, AcceptWritesTheDialogsFieldsIntoTheRecord) {
  TestContest contest = MakeContest('D', {4}, 0, "bc");
  // The received exchange is a DOK and then a postcode; kind 4 is the only multiplier kind.
  contest.definition.ReceivedExchangeKinds[0] = Stored(ExchangeKind::kDok);
  contest.definition.ReceivedExchangeKinds[1] = Stored(ExchangeKind::kPostcode);
  Open(contest);
  QsoRecord r = Contact("DL1AA", 'b', "CW", 0);
  r.WriteReport(QsoReport::kReceived, "599I05/26789");
  r.WriteDok("I05");
  r.Set(qso::kRegionCode, "26");
  Log(r);
  Renumber();
  r = Records().at(0);
  QsoEditForm form = FillQsoEditForm(r, contest_.definition, 'D');
  // Typed in lower case; the stored DOK comes back as I06.
  form.fields[EntryField::kRSTr2] = "i06";
  // An empty postcode part clears the region code that the postcode had set.
  form.fields[EntryField::kRSTr3] = "";  // the postcode removed
  // A short date with a two-digit year is accepted; 4.10.26 is the day after the fixture's day.
  form.fields[EntryField::kDatum] = "4.10.26";
  // Time without a colon: 0930 gives 9 * 3600 + 30 * 60 = 34200 seconds.
  form.fields[EntryField::kZeit] = "0930";
  form.fields[EntryField::kFreq] = "3,55";
  form.qsl_send = 'Y';
  form.qsl_rcvd = 'J';
  // Switching to SSB cuts both signal reports to two characters before the accept, which is why
  // 599 becomes "59 " in both stored reports.
  SelectEditMode(form, "SSB");
  const CorrectionResult result = EditQso(context_, r.Get(qso::kRecordNo), form);
  ASSERT_TRUE(result.status.ok());
  const QsoRecord& after = result.record;
  EXPECT_EQ(after.ReadReport(QsoReport::kReceived), "59 I06");
  EXPECT_EQ(after.ReadReport(QsoReport::kSent), "59 001");
  EXPECT_EQ(after.ReadDok(), "I06");
  EXPECT_EQ(after.Get(qso::kRegionCode), "");
  EXPECT_EQ(after.Get(qso::kMode), "SSB");
  EXPECT_EQ(after.Get(qso::kQsoDate), kFixtureDay + 1);
  EXPECT_EQ(after.Get(qso::kQsoTime), 9 * 3600 + 30 * 60);
  EXPECT_FLOAT_EQ(after.Get(qso::kFreqMHz), 3.55f);
  EXPECT_EQ(after.Get(qso::kQslSend), 'Y');
  EXPECT_EQ(after.Get(qso::kQslRcvd), 'J');
  EXPECT_TRUE(result.score_relevant);  // the DOK and the mode changed
  // The returned record is exactly the one written to the log.
  EXPECT_EQ(after, Records().at(0));
}

TEST_F(Correction, MarkersAndMissingRecordsAreNotTouched) {
  Open(MakeContest('D', {}, 0, "bc"));
  // A band-change marker is not a QSO, so it is neither edited nor deleted. Record number 99 does
  // not exist. Both give an ok status with found false, and neither shows a dialog.
  const QsoRecord marker = Insert(Marker('c', 0));
  QsoEditForm form;
  form.fields[EntryField::kCall] = "DL1AA";
  for (int32_t record_no : {marker.Get(qso::kRecordNo), 99}) {
    CorrectionResult edit = EditQso(context_, record_no, form);
    EXPECT_TRUE(edit.status.ok());
    EXPECT_FALSE(edit.found);
    CorrectionResult deletion = DeleteQso(context_, record_no);
    EXPECT_TRUE(deletion.status.ok());
    EXPECT_FALSE(deletion.found);
  }
  EXPECT_TRUE(dialogs_.shown().empty());
  EXPECT_EQ(Records(), std::vector<QsoRecord>{marker});
}

// ---- Deleting ---------------------------------------------------------------------------------

TEST_F(Correction, DeletingFiveOfTenNumbersTheRestOneToNineInTimeOrder) {
  Open(MakeContest('D', {2}, 0, "bc"));
  // Entered out of time order.
  const int minutes[] = {9, 0, 4, 2, 8, 1, 7, 3, 6, 5};
  for (int i = 0; i < 10; ++i) {
    Log(Contact("DL" + std::to_string(minutes[i]) + "AA", i % 2 ? 'b' : 'c', "CW", minutes[i]));
  }
  Renumber();
  int32_t fifth = 0;
  ASSERT_TRUE(FindQsoByNumber(log_, 5, &fifth).ok());
  ASSERT_NE(fifth, 0);
  EXPECT_EQ(ByCall("DL4AA").Get(qso::kRecordNo), fifth);

  // Answered No: nothing happens.
  dialogs_.QueueAnswer(false);
  CorrectionResult kept = DeleteQso(context_, fifth);
  EXPECT_TRUE(kept.found);
  EXPECT_FALSE(kept.changed);
  EXPECT_EQ(Records().size(), 10u);
  // An info text is shown first, then the question naming the call; a No changes nothing.
  const std::vector<std::string> texts = {
      "Durch das L\xF6schen eines Eintrages werden die Nummern aller nachfolgenden Eintr\xE4ge "
      "um 1 verringert.",
      "Eintrag DL4AA l\xF6schen?"};
  EXPECT_EQ(dialogs_.Texts(), texts);
  EXPECT_EQ(dialogs_.shown().at(0).kind, ScriptedDialogs::Kind::kInfo);
  EXPECT_EQ(dialogs_.shown().at(1).kind, ScriptedDialogs::Kind::kQuestion);

  dialogs_.Clear();
  dialogs_.QueueAnswer(true);
  CorrectionResult deleted = DeleteQso(context_, fifth);
  ASSERT_TRUE(deleted.status.ok()) << deleted.status.error();
  EXPECT_TRUE(deleted.changed);
  // After a Yes the remaining nine are renumbered 1 to 9 in time order. Their record numbers are
  // rewritten to 1 to 9 as well.
  EXPECT_TRUE(deleted.renumber.rewritten);
  EXPECT_EQ(dialogs_.Texts(), texts);
  const std::vector<QsoRecord> records = Records();
  ASSERT_EQ(records.size(), 9u);
  const std::vector<std::string> calls = {"DL0AA", "DL1AA", "DL2AA", "DL3AA", "DL5AA",
                                          "DL6AA", "DL7AA", "DL8AA", "DL9AA"};
  EXPECT_EQ(Calls(), calls);
  for (int32_t i = 0; i < 9; ++i) {
    EXPECT_EQ(records[i].Get(qso::kQsoNo), i + 1);
    EXPECT_EQ(records[i].Get(qso::kRecordNo), i + 1);
  }
  ExpectScoreAsRecounted();
  EXPECT_EQ(score_->Sheet().TotalQsos(), 9);
  // The contest record's two band slots add up to the nine QSOs left.
  EXPECT_EQ(contest_.record.Get(contest::kSlotQso, 1) + contest_.record.Get(contest::kSlotQso, 2),
            9);
}

TEST_F(Correction, DeletingInASerialNumberContestKeepsTheOtherNumbers) {
  TestContest contest = MakeContest('D', {2}, 0, "bc");
  // The first sent exchange part is the serial QSO number, so numbers already sent cannot change.
  contest.definition.SentExchangeKinds[0] = Stored(ExchangeKind::kSerialQsoNo);
  Open(contest);
  for (int i = 1; i <= 5; ++i) {
    QsoRecord r = Contact("DL" + std::to_string(i) + "AA", 'b', "CW", i);
    // Numbers are set by hand and no Renumber follows, so they match entry and time order.
    r.Set(qso::kQsoNo, i);
    Log(r);
  }
  int32_t third = 0;
  ASSERT_TRUE(FindQsoByNumber(log_, 3, &third).ok());
  dialogs_.QueueAnswer(true);
  const CorrectionResult deleted = DeleteQso(context_, third);
  ASSERT_TRUE(deleted.status.ok());
  EXPECT_TRUE(deleted.changed);
  // The deletion reports that serial numbers were kept. The gap of the deleted 3 stays in 1, 2, 4,
  // 5.
  EXPECT_TRUE(deleted.renumber.serial_numbers);
  std::vector<int32_t> numbers;
  for (const QsoRecord& r : Records()) numbers.push_back(r.Get(qso::kQsoNo));
  EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 4, 5}));
  ExpectScoreAsRecounted();
}

// ---- A crash anywhere in a deletion ----------------------------------------------------------

TEST_F(Correction, CrashAnywhereInADeletionLosesNoOtherQso) {
  Open(MakeContest('D', {2, 3}, 0, "bc"));
  // Time order is DL0AA to DL6AA, so QSO 3 is DL2AA, the one erased from 'without' below.
  const int minutes[] = {6, 0, 4, 2, 1, 3, 5};
  for (int i = 0; i < 7; ++i) {
    Log(Contact("DL" + std::to_string(minutes[i]) + "AA", i % 2 ? 'b' : 'c', "CW", minutes[i]));
  }
  Renumber();
  int32_t third = 0;
  ASSERT_TRUE(FindQsoByNumber(log_, 3, &third).ok());
  const std::vector<QsoRecord> before = Records();
  // The log is released so that the files on disk are complete before they are saved for
  // restoring.
  Release();
  const auto files = SaveFiles();
  std::vector<std::string> all = {"DL0AA", "DL1AA", "DL2AA", "DL3AA", "DL4AA", "DL5AA", "DL6AA"};
  std::vector<std::string> without = all;
  without.erase(without.begin() + 2);

  // The write points of an undisturbed deletion.
  engine::FaultFileSystem counter(engine::PosixFileSystem());
  counter.SkipDiskSync(true);
  StartOn(&counter);
  Acquire();
  Open(contest_);
  dialogs_.QueueAnswer(true);
  ASSERT_TRUE(DeleteQso(context_, third).changed);
  Release();
  const int64_t points = counter.write_points();
  ASSERT_GT(points, 5);

  int renumbered = 0;
  // For every write point the files are restored and the deletion runs again, this time crashing
  // at that point and keeping only a prefix of the interrupted write. The point number also seeds
  // the crash.
  for (int64_t n = 1; n <= points; ++n) {
    const std::string context = "crash at write point " + std::to_string(n);
    RestoreFiles(files);
    engine::FaultFileSystem fault(engine::PosixFileSystem());
    fault.SkipDiskSync(true);
    StartOn(&fault);
    fault.CrashAtWritePoint(n, engine::CrashLoss::kKeepPrefix, static_cast<uint32_t>(n));
    // The crash can strike while the log is being acquired; then no deletion runs, but a crash is
    // still expected.
    if (AcquireQsoLog(dir_, kFixtureContest, &log_).ok()) {
      Open(contest_);
      dialogs_.QueueAnswer(true);
      (void)DeleteQso(context_, third);
      Release();
    }
    EXPECT_TRUE(fault.crashed()) << context;
    // The log is reopened on the fixture's undisturbed layer to see what the crash left on disk.
    StartOn(&layer_);
    ASSERT_TRUE(AcquireQsoLog(dir_, kFixtureContest, &log_).ok()) << context;
    const std::vector<QsoRecord> records = Records();
    std::vector<std::string> calls;
    for (const QsoRecord& r : records) calls.push_back(r.Get(qso::kCall));
    std::vector<std::string> sorted = calls;
    std::sort(sorted.begin(), sorted.end());
    // Every other QSO is there; the deleted one is there or gone, nothing else.
    EXPECT_TRUE(sorted == all || sorted == without) << context << ": " << calls.size();
    // Deleted and renumbered: the others numbered 1..6 in time order (a crash in between leaves
    // the gap of the deleted one instead).
    bool in_order = sorted == without;
    // A run counts as fully renumbered only if the deleted QSO is gone and the others carry 1 to 6
    // in time order.
    for (size_t i = 0; i < records.size() && in_order; ++i) {
      in_order = records[i].Get(qso::kQsoNo) == static_cast<int32_t>(i) + 1 &&
                 records[i].Get(qso::kCall) == without[i];
    }
    if (in_order) ++renumbered;
    // When the deleted QSO is still there, the whole log must match its state before the deletion,
    // with no partial renumbering.
    if (sorted == all) {
      EXPECT_EQ(records, before) << context;
    }
    Release();
    // The first failing write point stops the loop, so one fault does not repeat for every later
    // point.
    if (HasFailure()) break;
  }
  // At least one crash point must leave a complete deletion with renumbering.
  EXPECT_GT(renumbered, 0);
  fatal_error_ = 0;
}

}  // namespace
}  // namespace korvelant

// The ADIF import: the field mapping of the dialog, the values and checks of a record, and whole
// imports through the entry cycle on a real QSO log in a temporary data directory.
#include "output/adif_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/date_time.h"
#include "base/dialogs.h"
#include "base/language.h"
#include "base/text.h"
#include "catalogue/contest_codes.h"
#include "config/contest_definition_build.h"
#include "logging/contest_entry_rules.h"
#include "logging/contest_log_session.h"
#include "output/adif_reader.h"
#include "storage/files/qso_log_file.h"
#include "storage_directory.h"
#include "suite/prefix_table.h"
#include "test_paths.h"

namespace korvelant {
namespace {

// Dereferences the optional day number without a check, so callers must pass a valid calendar
// date.
int32_t Day(int y, unsigned m, unsigned d) {
  return *DayNumberOf(y, m, d);
}

// Every test here starts from this contest record: contest type 'I', own call and DOK, and a start
// day that matches the build day DefinitionOf passes.
ContestRecord EditionContest() {
  ContestRecord c;
  c.Set(contest::kContestNumber, 7);
  c.Set(contest::kContestType, 'I');
  c.Set(contest::kParticipationType, 1);
  c.Set(contest::kOwnCall, "DL1XYZ");
  c.Set(contest::kOwnDok, "I01");
  c.Set(contest::kStartDate, Day(2026, 10, 3));
  return c;
}

// Only the Definition member of the build result is kept. The locator is the same one the fixture
// later gives the entry rules and the session.
ContestDefinition DefinitionOf(ContestRecord c) {
  return BuildDefinitionForContest(c, "JO43AA", Day(2026, 10, 3)).Definition;
}

// Gives the texts as the dialog shows them. Once a tag is assigned, it follows the field name in
// parentheses, as in "DOK (SRX_STRING)".
std::vector<std::string> Texts(const AdifMapping& m) {
  std::vector<std::string> out;
  for (const AdifFieldItem& item : m.fields()) out.push_back(item.Text());
  return out;
}

// ---- The mapping ---------------------------------------------------------------------------

TEST(AdifMappingList, EditionWithoutExtraColumnNamesOffersItsDokUnderItsCaption) {
  const ContestDefinition d = DefinitionOf(EditionContest());
  ASSERT_TRUE(d.MultiplierNames[0].empty());
  AdifMapping m(d, 'I');
  EXPECT_EQ(Texts(m), (std::vector<std::string>{"CALL", "QSO_DATE", "TIME_ON", "RST_SENT",
                                                "RST_RCVD", "BAND", "FREQ", "MODE", "DOK"}));
  // Part 2 is named by the DOK caption because there is no extra column name. Part 3 has nothing
  // behind it and names nothing.
  EXPECT_EQ(m.PartName(2), "DOK");
  EXPECT_EQ(m.PartName(3), "");
}

TEST(AdifMappingList, ExtraColumnNamesComeFirstAndPartsWithoutKindOrNameAreLeftOut) {
  ContestDefinition d = DefinitionOf(EditionContest());
  d.MultiplierNames = {"Distrikt", "", ""};
  d.ReceivedExchangeKinds[1] = static_cast<int32_t>(ExchangeKind::kSerialQsoNo);
  d.ReceivedExchangeKinds[2] = 0;
  AdifMapping m(d, 'I');
  const std::vector<std::string> texts = Texts(m);
  // The first eight entries are the fixed fields. From index 8 only the extra column name and the
  // serial-number caption remain: the empty names add nothing, the part of kind 0 is dropped, and
  // no DOK entry is offered beside the named column.
  EXPECT_EQ(std::vector<std::string>(texts.begin() + 8, texts.end()),
            (std::vector<std::string>{"Distrikt", "lfd.Nr."}));
}

TEST(AdifMappingList, DropAndKeyboardAssignAlike) {
  AdifMapping m(DefinitionOf(EditionContest()), 'I');
  m.SetTags({"CALLSIGN", "SRX_STRING", "NAME"});
  // Tags are loaded but none is mapped yet, so starting stays disabled. The first successful
  // mapping below enables it.
  EXPECT_FALSE(m.start_enabled());
  const size_t dok = *m.FieldIndex("DOK");

  // The mouse: drop SRX_STRING on DOK.
  ASSERT_TRUE(m.Drop(1, dok));
  // Drop takes a tag index and a field index. Tag 1 is SRX_STRING. It leaves the free tag list and
  // is shown after the field name.
  EXPECT_EQ(m.fields()[dok].Text(), "DOK (SRX_STRING)");
  EXPECT_EQ(m.tags(), (std::vector<std::string>{"CALLSIGN", "NAME"}));
  EXPECT_TRUE(m.start_enabled());
  EXPECT_EQ(m.TagFor("DOK"), "SRX_STRING");

  // Nothing more can be dropped on a mapped item, nor from outside the lists.
  EXPECT_FALSE(m.CanDrop(0, dok));
  EXPECT_FALSE(m.Drop(0, dok));
  EXPECT_FALSE(m.Drop(5, 0));
  EXPECT_FALSE(m.Drop(0, 99));

  // The keyboard: pick a tag, pick a field, assign.
  m.PickTag(m.TagIndex("callsign"));
  EXPECT_FALSE(m.Assign());  // no field picked yet
  m.PickField(m.FieldIndex("call"));
  ASSERT_TRUE(m.Assign());
  EXPECT_EQ(m.fields()[0].Text(), "CALL (CALLSIGN)");
  EXPECT_EQ(m.tags(), (std::vector<std::string>{"NAME"}));
  // A successful assignment clears both picks, so the next one needs a fresh tag and field.
  EXPECT_FALSE(m.picked_tag().has_value());
  EXPECT_FALSE(m.picked_field().has_value());

  // Unmapped fields read the tag of their own name; a new file clears the mapping.
  EXPECT_EQ(m.TagFor("QTH"), "QTH");
  m.SetTags({"CALL"});
  EXPECT_EQ(m.TagFor("CALL"), "CALL");
  EXPECT_FALSE(m.start_enabled());
}

// ---- Values and checks ---------------------------------------------------------------------

TEST(AdifValues, DatesTimesMappedTagsAndTheCurrentText) {
  AdifMapping m(DefinitionOf(EditionContest()), 'I');
  m.SetTags({"SRX_STRING"});
  ASSERT_TRUE(m.Drop(0, *m.FieldIndex("DOK")));
  const AdifRecord r = ParseAdifRecord(
      "<QSO_DATE:8>20261003<TIME_ON:6>081532<CALL:6>DL1ABC<SRX_STRING:3>I05<DOK:3>X99");
  // Eight-digit dates are shown as day.month.two-digit year. TIME_ON 081532 becomes 08:15, losing
  // the seconds.
  EXPECT_EQ(AdifFieldValue(r, m, "QSO_DATE", ""), "03.10.26");
  EXPECT_EQ(AdifFieldValue(r, m, "TIME_ON", ""), "08:15");
  // The mapped SRX_STRING wins over the record's own DOK tag, so I05 is read and not X99.
  EXPECT_EQ(AdifFieldValue(r, m, "DOK", ""), "I05");
  // The last argument is the field's current text, which is returned when the record has no value
  // for the field.
  EXPECT_EQ(AdifFieldValue(r, m, "NAME", "Hans"), "Hans");  // none in the record
  const AdifRecord short_forms = ParseAdifRecord("<QSO_DATE:6>261003<TIME_ON:4>2359");
  // The six-digit date and four-digit time give the same display forms as the long ones.
  EXPECT_EQ(AdifFieldValue(short_forms, m, "QSO_DATE", ""), "03.10.26");
  EXPECT_EQ(AdifFieldValue(short_forms, m, "TIME_ON", ""), "23:59");
}

TEST(AdifChecks, ModesOfTheContestAndDigital) {
  ContestDefinition d = DefinitionOf(EditionContest());  // SSB, CW, DIGITAL
  struct Case {
    const char* mode;
    bool accepted;
  };
  // Digital modes such as RTTY, PSK31 and FT8 pass through the contest's DIGITAL entry. Case is
  // ignored, and FM or an empty mode is refused.
  for (const Case& c : {Case{"CW", true}, Case{"cw", true}, Case{"RTTY", true}, Case{"PSK31", true},
                        Case{"FT8", true}, Case{"FM", false}, Case{"", false}}) {
    EXPECT_EQ(AdifModeAccepted(d, c.mode), c.accepted) << c.mode;
  }
  d.Modes = {};
  d.Modes[0] = "CW";
  d.Modes[1] = "PR";
  // With only CW and PR listed and no DIGITAL entry, RTTY is refused, while the ADIF name PKT is
  // accepted for PR.
  EXPECT_FALSE(AdifModeAccepted(d, "RTTY"));
  EXPECT_TRUE(AdifModeAccepted(d, "PKT"));  // the export's name of PR
  // PKT maps back to PR whatever its case, and OLIVIA8 is reduced to OLIVIA.
  EXPECT_EQ(AdifModeText("pkt"), "PR");
  EXPECT_EQ(AdifModeText("OLIVIA8"), "OLIVIA");
}

TEST(AdifChecks, BandsByFrequencyOrName) {
  ContestDefinition d = DefinitionOf(EditionContest());  // 80 m only
  d.Bands = {};
  d.Bands[0] = 'b';
  d.Bands[1] = 'l';
  struct Case {
    const char* freq;
    const char* band;
    bool accepted;
  };
  // Band names match without regard to case or inner blank, and a frequency alone selects its
  // band. A valid band name is accepted even beside a frequency outside the list (14.025 with
  // 80M). With neither value the record is refused.
  for (const Case& c : {Case{"", "80M", true}, Case{"", "80m", true}, Case{"", "70CM", true},
                        Case{"432.1", "", true}, Case{"3.550", "", true}, Case{"", "70 cm", true},
                        Case{"14.025", "", false}, Case{"", "20M", false}, Case{"", "", false},
                        Case{"14.025", "80M", true}}) {
    EXPECT_EQ(AdifBandAccepted(d, c.freq, c.band), c.accepted) << c.freq << "/" << c.band;
  }
  // A given frequency keeps its digits and gets a decimal comma, whatever the band says. Without
  // one, the text is derived from the band name, the same for "70CM" and "70 cm", and an unknown
  // band gives empty text.
  EXPECT_EQ(AdifFrequencyText("3.5505", "20M"), "3,5505");
  EXPECT_EQ(AdifFrequencyText("", "70CM"), AdifFrequencyText("", "70 cm"));
  EXPECT_NE(AdifFrequencyText("", "80M"), "");
  EXPECT_EQ(AdifFrequencyText("", "nonsense"), "");
}

TEST(AdifMessage, ExactTextsAndOnlyCountsAboveZero) {
  AdifImportCounts c;
  c.imported = 12;
  // With only imports counted, the message is a single line.
  EXPECT_EQ(AdifImportMessage(c), "12 Datens\xE4tze importiert");
  c.duplicates = 2;
  c.refused = 1;
  c.band_errors = 3;
  c.mode_errors = 4;
  // Each further count above zero adds a CR LF and its line, in the order imported, duplicates,
  // refused, band errors, mode errors.
  EXPECT_EQ(AdifImportMessage(c),
            "12 Datens\xE4tze importiert\r\n2 Calls doppelt\r\n1 Datens\xE4tze abgewiesen\r\n"
            "3 fehlende oder falsche Bandangaben\r\n4 fehlende oder falsche Modeangaben");
}

// ---- Whole imports -------------------------------------------------------------------------

PrefixRecord Prefix(const char* lookup, const char* dxcc_prefix, const char* continent) {
  // dxcc is fixed at 1. The fixture gives DL and DK the same DXCC prefix and ON its own.
  PrefixRecord r;
  r.lookup = lookup;
  r.dxcc = 1;
  r.dxcc_prefix = dxcc_prefix;
  r.continent = continent;
  return r;
}

// Each test gets a fresh temporary data directory from StorageDirectory. SetUp fills the prefix
// table and the contest record. Open must then be called before Import or Stored, because it
// builds the definition, the entry rules, the session and the mapping, each from the ones before.
class AdifImportRun : public testing::StorageDirectory {
 protected:
  void SetUp() override {
    StorageDirectory::SetUp();
    prefixes_.AddPrefix(Prefix("DL", "DL", "EU"));
    prefixes_.AddPrefix(Prefix("DK", "DL", "EU"));
    prefixes_.AddPrefix(Prefix("ON", "ON", "EU"));
    contest_ = EditionContest();
  }

  void TearDown() override {
    // The session is destroyed before the base TearDown, so it goes while the directory still
    // exists.
    session_.reset();
    StorageDirectory::TearDown();
  }

  void Open(std::function<void(ContestDefinition&)> adjust = {}) {
    definition_ = DefinitionOf(contest_);
    // adjust runs after the definition is built but before the rules, session and mapping are made
    // from it, so all three see the change.
    if (adjust) adjust(definition_);
    rules_ = std::make_unique<ContestEntryRules>(definition_, contest_, "JO43AA", &prefixes_,
                                                 nullptr, nullptr);
    SessionServices services;
    services.clock = &clock_;
    services.dialogs = &dialogs_;
    services.data_directory = dir_;
    services.own_locator = "JO43AA";
    session_ =
        std::make_unique<ContestLogSession>(definition_, contest_, evaluation_, *rules_, services);
    // An assertion failure here leaves Open early, so the test goes on without a session or
    // mapping and fails there.
    ASSERT_TRUE(session_->OpenContestLog().ok());
    mapping_ = std::make_unique<AdifMapping>(definition_, 'I');
  }

  AdifImportResult Import(const std::string& text, AdifImportOptions options = {}) {
    const AdifFile file = ReadAdif(text);
    // Tags are taken from the file only when the mapping has none, so a mapping prepared before
    // the call is kept. SetTags({}) makes the next Import load the new file's tags.
    if (mapping_->tags().empty()) mapping_->SetTags(file.tags);
    return ImportAdif(*session_, *mapping_, file.records, options);
  }

  std::vector<QsoRecord> Stored() {
    std::vector<QsoRecord> out;
    FileObject* log = session_->log();
    for (FileStatus s = log->ReadFirst(kQsoKeyRecordNumber); s.ok();
         s = log->ReadNext(kQsoKeyRecordNumber)) {
      // Each record is decoded from the first kQsoRecordSize bytes of the log's current image. The
      // walk follows the record-number key, so index i is the i-th record by that key.
      out.push_back(*QsoRecord::FromBytes(log->image().first(kQsoRecordSize)));
    }
    return out;
  }

  // Holds the interface language at German for the fixture's life; the exact message texts and the
  // search for "bereits" depend on it.
  ScopedInterfaceLanguage german_{kLanguageGerman};
  // A fixed clock keeps anything the session takes from the time the same on every run.
  FixedClock clock_ = FixedClock::At(2026, 10, 3, 12, 0, 0);
  // Records every text the session shows, so a test can search them afterwards.
  ScriptedDialogs dialogs_;
  PrefixTable prefixes_;
  ContestRecord contest_;
  EvaluationRecord evaluation_;
  ContestDefinition definition_;
  std::unique_ptr<ContestEntryRules> rules_;
  std::unique_ptr<ContestLogSession> session_;
  std::unique_ptr<AdifMapping> mapping_;
};

// A file in the form the module's own ADIF export writes (one QSO per line, five blanks in
// front, the header ended by <EOH>).
constexpr char kOwnExport[] =
    "ADIF-Export generated with Tavrix Korvelant KW Nordsee Version 2008-1.0\r\n"
    "<EOH>\r\n"
    "     <QSO_DATE:8>20261003<TIME_ON:4>0815<CALL:6>DL1ABC<RST_SENT:6>599I01"
    "<RST_RCVD:6>599I05<BAND:3>80m<MODE:2>CW<PTS:1>1<DOK:3>I05<GRIDSQUARE:0>"
    "<FREQ:6>3.5500<NAME:4>Hans<QTH:9>Oldenburg<EOR>\r\n"
    "     <QSO_DATE:8>20261003<TIME_ON:4>0817<CALL:7>DK2XY/P<RST_SENT:6>59 I01"
    "<RST_RCVD:6>57 I12<BAND:3>80m<MODE:3>SSB<PTS:1>1<DOK:3>I12<GRIDSQUARE:0><EOR>\r\n"
    "     <QSO_DATE:8>20261003<TIME_ON:4>0820<CALL:5>ON4AA<RST_SENT:6>599I01"
    "<RST_RCVD:3>599<BAND:3>80m<MODE:4>RTTY<PTS:1>1<DOK:0><GRIDSQUARE:0><EOR>\r\n";

TEST_F(AdifImportRun, OwnExportComesBackAsTheSameQsos) {
  Open();
  const AdifImportResult r = Import(kOwnExport);
  ASSERT_TRUE(r.storage.ok());
  EXPECT_EQ(r.counts.imported, 3);
  EXPECT_EQ(r.counts.durable, 3);
  const std::vector<QsoRecord> q = Stored();
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[0].Get(qso::kCall), "DL1ABC");
  EXPECT_EQ(q[0].Get(qso::kQsoDate), Day(2026, 10, 3));
  // TIME_ON 0815 is stored as seconds of the day: 8*3600 + 15*60 = 29700.
  EXPECT_EQ(q[0].Get(qso::kQsoTime), 8 * 3600 + 15 * 60);
  EXPECT_EQ(q[0].Get(qso::kBand), 'b');
  EXPECT_EQ(q[0].Get(qso::kMode), "CW");
  EXPECT_EQ(q[0].ReadReport(QsoReport::kReceived), "599I05");
  EXPECT_EQ(q[0].ReadDok(), "I05");
  // NAME and QTH are stored together in one field, joined by a semicolon.
  EXPECT_EQ(q[0].Get(qso::kNameQth), "Hans;Oldenburg");
  EXPECT_FLOAT_EQ(q[0].Get(qso::kFreqMHz), 3.55f);
  EXPECT_EQ(q[1].Get(qso::kCall), "DK2XY/P");
  EXPECT_EQ(q[1].Get(qso::kMode), "SSB");
  // Only the report digits are checked; the received exchange I12 is checked through ReadDok.
  EXPECT_EQ(q[1].ReadReport(QsoReport::kReceived).substr(0, 2), "57");
  EXPECT_EQ(q[1].ReadDok(), "I12");
  EXPECT_EQ(q[2].Get(qso::kMode), "RTTY");  // through the contest's DIGITAL
  for (const QsoRecord& one : q) EXPECT_GT(one.Get(qso::kQsoNo), 0);
  // Numbers follow the order of the file, so the third record gets 3.
  EXPECT_EQ(q[2].Get(qso::kQsoNo), 3);
  // Flushing after every insert is the log's own setting again.
  EXPECT_TRUE(session_->log()->flush_after_write());
}

// The module's own export of the edition's fixture log (the writer's golden file) read back into
// a contest of the same type gives the same QSOs: calls, date, time, band, mode, received
// report, DOK, name and QTH, and the frequencies that were stored.
TEST_F(AdifImportRun, GoldenExportOfTheFixtureLogComesBackUnchanged) {
  // Listing the two band letters 'b' and 'c' lets both bands of the golden file pass the band
  // check.
  Open([](ContestDefinition& d) {
    d.Bands = {};
    d.Bands[0] = 'b';
    d.Bands[1] = 'c';
  });
  const std::optional<AdifFile> file =
      ReadAdifFile(std::string(KORVELANT_TEST_DATA) + "/output/nordsee_I.ADI");
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->charset, AdifCharset::kWindows1252);  // "J\xF6rg"
  mapping_->SetTags(file->tags);
  const AdifImportResult r = ImportAdif(*session_, *mapping_, file->records, {});
  ASSERT_TRUE(r.storage.ok());
  EXPECT_EQ(r.counts, (AdifImportCounts{4, 0, 0, 0, 0, 4}));

  struct Expected {
    const char* call;
    int hour, minute;
    char band;
    const char* mode;
    const char* received;
    const char* dok;
    const char* name_qth;
    float freq;  // 0: none stored, the import takes the band's nominal frequency
  };
  const Expected expected[] = {
      {"DL1ABC", 8, 2, 'b', "SSB", "59 I05", "I05", "Hans;Hamburg", 3.65f},
      {"DF0NORDSEE/P", 8, 15, 'b', "CW", "599I55", "I55", "Eva;", 0},
      {"PA3XYZ", 8, 7, 'c', "SSB", "57", "", "", 0},
      {"DJ9ZZ", 8, 30, 'c', "DIGI", "599I02", "I02", "J\xF6rg;Aurich", 7.035f},
  };
  const std::vector<QsoRecord> q = Stored();
  ASSERT_EQ(q.size(), std::size(expected));
  for (size_t i = 0; i < q.size(); ++i) {
    const Expected& e = expected[i];
    SCOPED_TRACE(e.call);
    EXPECT_EQ(q[i].Get(qso::kCall), e.call);
    EXPECT_EQ(q[i].Get(qso::kQsoDate), Day(2008, 10, 3));
    EXPECT_EQ(q[i].Get(qso::kQsoTime), e.hour * 3600 + e.minute * 60);
    EXPECT_EQ(q[i].Get(qso::kBand), e.band);
    EXPECT_EQ(q[i].Get(qso::kMode), e.mode);
    // Outer blanks are trimmed before comparing; the blank inside "59 I05" stays.
    EXPECT_EQ(std::string(TrimBlanks(q[i].ReadReport(QsoReport::kReceived))), e.received);
    EXPECT_EQ(q[i].ReadDok(), e.dok);
    EXPECT_EQ(q[i].Get(qso::kNameQth), e.name_qth);
    // Entries with freq 0 skip this check, because the stored value there is a nominal band
    // frequency.
    if (e.freq > 0) {
      EXPECT_FLOAT_EQ(q[i].Get(qso::kFreqMHz), e.freq);
    }
  }
}

TEST_F(AdifImportRun, CountsDuplicatesRefusalsBandAndModeErrorsApart) {
  Open();
  const std::string file =
      "<EOH>"
      // No date anywhere before it: the save check refuses it (not a duplicate).
      "<TIME_ON:4>0800<CALL:6>DL1ABC<BAND:3>80M<MODE:2>CW<DOK:3>I05<EOR>"
      "<QSO_DATE:8>20261003<TIME_ON:4>0801<CALL:6>DL1ABC<BAND:3>80M<MODE:2>CW<DOK:3>I05<EOR>"
      // The same station on the same band again: a duplicate.
      "<QSO_DATE:8>20261003<TIME_ON:4>0802<CALL:6>DL1ABC<BAND:3>80M<MODE:2>CW<DOK:3>I05<EOR>"
      "<QSO_DATE:8>20261003<TIME_ON:4>0803<CALL:6>DL2BBB<BAND:3>20M<MODE:2>CW<EOR>"
      "<QSO_DATE:8>20261003<TIME_ON:4>0804<CALL:6>DL3CCC<BAND:3>80M<MODE:2>FM<EOR>"
      "<QSO_DATE:8>20261003<TIME_ON:4>0805<CALL:2>DL<BAND:3>80M<MODE:2>CW<EOR>"
      "<QSO_DATE:8>20261003<TIME_ON:4>0806<CALL:6>DL4DDD<FREQ:5>3.560<MODE:2>CW<DOK:3>I07<EOR>";
  const AdifImportResult r = Import(file);
  ASSERT_TRUE(r.storage.ok());
  // Tracing the seven records: the first has no date and is refused. The second is imported. The
  // third repeats the station on 80M and counts as a duplicate. 20M gives the band error, and FM
  // the mode error. The call "DL" is the second refusal. The last has only FREQ and is imported.
  // That makes 2 imported, with no record counted twice.
  EXPECT_EQ(r.counts.imported, 2);
  EXPECT_EQ(r.counts.duplicates, 1);
  EXPECT_EQ(r.counts.refused, 2);
  EXPECT_EQ(r.counts.band_errors, 1);
  EXPECT_EQ(r.counts.mode_errors, 1);
  EXPECT_EQ(AdifImportMessage(r.counts),
            "2 Datens\xE4tze importiert\r\n1 Calls doppelt\r\n2 Datens\xE4tze abgewiesen\r\n"
            "1 fehlende oder falsche Bandangaben\r\n1 fehlende oder falsche Modeangaben");
  const std::vector<QsoRecord> q = Stored();
  ASSERT_EQ(q.size(), 2u);
  // The second stored QSO is the one given only by frequency, so FREQ alone selected its band.
  EXPECT_EQ(q[1].Get(qso::kCall), "DL4DDD");
  // The duplicate said so while it was entered, as it does while typing.
  bool dupe_message = false;
  for (const std::string& t : dialogs_.Texts())
    dupe_message |= t.find("bereits") != std::string::npos;
  EXPECT_TRUE(dupe_message);
}

TEST_F(AdifImportRun, WithoutChecksTheFileBandAndModeAreTaken) {
  Open();
  AdifImportOptions options;
  // no_check skips the band and mode checks, so the file's values are taken as they stand.
  options.no_check = true;
  const AdifImportResult r = Import(
      "<QSO_DATE:8>20261003<TIME_ON:4>0900<CALL:6>DL5EEE<FREQ:6>14.025<MODE:2>AM<DOK:3>I05<EOR>",
      options);
  EXPECT_EQ(r.counts.imported, 1);
  const std::vector<QsoRecord> q = Stored();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].Get(qso::kBand), 'e');  // 20 m, which the contest does not list
  EXPECT_EQ(q[0].Get(qso::kMode), "AM");
}

TEST_F(AdifImportRun, ManyRecordsOnOneLineAreEachImported) {
  Open();
  std::string line;
  for (int i = 0; i < 5; ++i) {
    // Each record has its own call and minute, so none is a duplicate of another.
    line += "<CALL:6>DL" + std::to_string(i) + "AAA<QSO_DATE:8>20261003<TIME_ON:4>100" +
            std::to_string(i) + "<BAND:3>80M<MODE:2>CW<DOK:3>I05<EOR>";
  }
  // Import loads this file's tags because the fresh mapping has none.
  EXPECT_EQ(Import(line).counts.imported, 5);
  EXPECT_EQ(Stored().size(), 5u);
}

// Written by hand in the manner of a contest logger: application tags, SUBMODE, the exchange in
// STX_STRING / SRX_STRING, a header with tags.
constexpr char kContestLoggerStyle[] =
    "N1MM Logger+ ADIF Export\n"
    "<ADIF_VER:5>3.1.0 <PROGRAMID:10>N1MM Logger+ <EOH>\n"
    "<CALL:6>DK7ZZZ <QSO_DATE:8>20261003 <TIME_ON:6>083012 <BAND:3>80M <FREQ:8>3.561200 "
    "<MODE:3>SSB <SUBMODE:3>LSB <RST_SENT:2>59 <RST_RCVD:2>59 <STX_STRING:3>I01 "
    "<SRX_STRING:3>I22 <APP_N1MM_EXCHANGE1:3>I22 <APP_N1MM_RADIO_NR:1>1 <EOR>\n"
    "<CALL:6>DL8QQQ <QSO_DATE:8>20261003 <TIME_ON:6>083512 <BAND:3>80M <FREQ:8>3.531000 "
    "<MODE:2>CW <RST_SENT:3>599 <RST_RCVD:3>579 <STX_STRING:3>I01 <SRX_STRING:3>I03 <EOR>\n";

// Written by hand in the manner of a general logbook program: lower-case tags, one field per
// line, comments, a UTF-8 name.
constexpr char kLogbookStyle[] =
    "# exported from my logbook\n"
    "<adif_ver:5>3.1.4\n<eoh>\n"
    "<call:6>DL9MMM\n<qso_date:8>20261003\n<time_on:4>0840\n<band:3>80m\n<mode:4>RTTY\n"
    "<name:7>J\xC3\xBCrgen\n<qth:12>Emden/Ostfr.\n<dok:3>I33\n<eor>\n";

TEST_F(AdifImportRun, FilesOfOtherLoggersWithTheirExchangeMapped) {
  Open();
  mapping_->SetTags(ReadAdif(kContestLoggerStyle).tags);
  // The drop comes before Import, which then keeps the mapping because the tags are no longer
  // empty.
  ASSERT_TRUE(mapping_->Drop(*mapping_->TagIndex("SRX_STRING"), *mapping_->FieldIndex("DOK")));
  AdifImportResult r = Import(kContestLoggerStyle);
  EXPECT_EQ(r.counts.imported, 2);

  // Clearing the tags makes the next Import load the second file's tags. Its lower-case dok
  // reaches the DOK field by its own name, without a mapping.
  mapping_->SetTags({});
  r = Import(kLogbookStyle);
  EXPECT_EQ(r.counts.imported, 1);

  const std::vector<QsoRecord> q = Stored();
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[0].Get(qso::kCall), "DK7ZZZ");
  EXPECT_EQ(q[0].ReadDok(), "I22");
  EXPECT_EQ(q[0].Get(qso::kMode), "SSB");
  // TIME_ON 083012 is stored without its seconds: 8*3600 + 30*60.
  EXPECT_EQ(q[0].Get(qso::kQsoTime), 8 * 3600 + 30 * 60);
  EXPECT_EQ(q[1].ReadDok(), "I03");
  // The stored received report joins RST_RCVD 579 and the mapped exchange I03 into "579I03".
  EXPECT_EQ(q[1].ReadReport(QsoReport::kReceived), "579I03");
  EXPECT_EQ(q[2].Get(qso::kCall), "DL9MMM");
  EXPECT_EQ(q[2].Get(qso::kMode), "RTTY");
  // The UTF-8 name comes back in the single-byte form, as the reader converts it.
  EXPECT_EQ(q[2].Get(qso::kNameQth), "J\xFCrgen;Emden/Ostfr.");
  EXPECT_EQ(q[2].ReadDok(), "I33");
}

TEST_F(AdifImportRun, BatchesAreFlushedAndAStopKeepsWhatWasSaved) {
  Open();
  std::string file;
  for (int i = 0; i < 7; ++i) {
    file += "<CALL:6>DL" + std::to_string(i) + "BBB<QSO_DATE:8>20261003<TIME_ON:4>110" +
            std::to_string(i) + "<BAND:3>80M<MODE:2>CW<DOK:3>I05<EOR>\n";
  }
  const AdifFile adif = ReadAdif(file);
  mapping_->SetTags(adif.tags);
  AdifImportOptions options;
  // A batch size of 3 flushes every three QSOs rather than after each insert.
  options.batch_size = 3;
  std::vector<int64_t> durable_seen;
  const AdifImportResult r =
      ImportAdif(*session_, *mapping_, adif.records, options, [&](const AdifImportProgress& p) {
        durable_seen.push_back(p.counts.durable);
        return p.done < 5;  // "Abbruch" before the sixth record
      });
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.counts.imported, 5);
  EXPECT_EQ(r.counts.durable, 5);
  // Durable after the third QSO, not before.
  EXPECT_EQ(durable_seen, (std::vector<int64_t>{0, 0, 0, 3, 3, 3, 5}));
  EXPECT_EQ(Stored().size(), 5u);
}

}  // namespace
}  // namespace korvelant

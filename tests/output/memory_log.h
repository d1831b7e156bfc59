// In-memory QSO logs and contexts for the format writers' tests: the writers are driven without
// any file set, so each test states its contest, its totals and its QSOs in a few lines.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "config/contest_definition_build.h"
#include "logging/qso_record.h"
#include "output/list_context.h"
#include "storage/files/qso_log_file.h"
#include "test_paths.h"

namespace korvelant::formats {

// The log as a list of records in entry order (the order of the record number). A walk by date
// and time sorts stably by date and time, a walk by QSO number by QsoNo; every other index is
// walked in entry order.
class MemoryQsoSource : public QsoSource {
 public:
  explicit MemoryQsoSource(std::vector<QsoRecord> records) : records_(std::move(records)) {
    for (size_t i = 0; i < records_.size(); ++i) {
      records_[i].Set(qso::kRecordNo, static_cast<int32_t>(i + 1));
    }
  }

  FileStatus Walk(int key_number, const Visit& visit) override {
    ++walks_;
    std::vector<const QsoRecord*> order;
    for (const QsoRecord& r : records_) order.push_back(&r);
    if (key_number == kQsoKeyDateTime) {
      std::stable_sort(order.begin(), order.end(), [](const QsoRecord* a, const QsoRecord* b) {
        return std::pair(a->Get(qso::kQsoDate), a->Get(qso::kQsoTime)) <
               std::pair(b->Get(qso::kQsoDate), b->Get(qso::kQsoTime));
      });
    } else if (key_number == kQsoKeyQsoNumber) {
      std::stable_sort(order.begin(), order.end(), [](const QsoRecord* a, const QsoRecord* b) {
        return a->Get(qso::kQsoNo) < b->Get(qso::kQsoNo);
      });
    }
    for (const QsoRecord* r : order) {
      if (!visit(*r)) break;
    }
    return fail_walk_ == walks_ ? FileStatus(fail_error_) : FileStatus::Ok();
  }
  FileStatus WalkFrom(int key_number, std::string_view, const Visit& visit) override {
    return Walk(key_number, visit);
  }

  // The walk number `walk` (1-based) reports storage error `error` after its records.
  void FailWalk(int walk, int error) {
    fail_walk_ = walk;
    fail_error_ = error;
  }

 private:
  std::vector<QsoRecord> records_;
  int walks_ = 0;
  int fail_walk_ = 0;
  int fail_error_ = 0;
};

inline int32_t Day(const std::string& date) {
  return *ParseDateText(date, "dd.mm.yyyy");
}
inline int32_t Seconds(const std::string& time) {
  return *ParseTimeText(time, "hh:mm");
}

// A contact as the tests write it: date "dd.mm.yyyy" ("" = none), time "hh:mm" ("" = none).
struct Qso {
  int qso_no{};
  std::string call{};
  std::string date{};
  std::string time{};
  char band{};
  std::string mode{};
  std::string sent{};
  std::string received{};
  uint16_t points = 0;
  std::string dok{};
  std::string name_qth{};
  std::string locator{};
  std::string prefix{};
  float freq = 0;
};

inline QsoRecord Make(const Qso& q) {
  QsoRecord r;
  r.Set(qso::kQsoNo, q.qso_no);
  r.Set(qso::kCall, q.call);
  r.Set(qso::kQsoDate, q.date.empty() ? -1 : Day(q.date));
  r.Set(qso::kQsoTime, q.time.empty() ? -1 : Seconds(q.time));
  r.Set(qso::kBand, q.band);
  r.Set(qso::kMode, q.mode);
  r.WriteReport(QsoReport::kSent, q.sent);
  r.WriteReport(QsoReport::kReceived, q.received);
  r.Set(qso::kPoints, q.points);
  r.WriteDok(q.dok);
  r.Set(qso::kNameQth, q.name_qth);
  r.Set(qso::kLocator, q.locator);
  r.Set(qso::kMultiPrefix, q.prefix);
  r.Set(qso::kFreqMHz, q.freq);
  return r;
}

// A band-change marker to `band`, entered after QSO number `after`.
inline QsoRecord Marker(char band, int after) {
  QsoRecord r;
  r.Set(qso::kBand, band);
  r.Set(qso::kQsyBand, band);
  r.Set(qso::kQsoNo, after);
  r.Set(qso::kQsoDate, -1);
  r.Set(qso::kQsoTime, -1);
  return r;
}

// The own station of the fixtures.
inline OwnStationData Station() {
  OwnStationData s;
  s.call = "DL1NOR";
  s.name = "Jan J\xE4nsen";  // Jänsen
  s.street = "Deichstr. 5";
  s.town = "26506 Norden";
  s.country = "Deutschland";
  s.locator = "JO33PO";
  s.dok = "I01";
  s.email = "dl1nor@example.org";
  return s;
}

// A context of contest type `type`, class `class_number`, written on 04.10.2008 at 12:00:00.
inline ExportContext Context(char type, uint8_t class_number, const std::string& own_call,
                             const std::string& own_dok) {
  ExportContext c;
  c.contest.StampCreationMarks();
  c.contest.Set(contest::kContestType, type);
  c.contest.Set(contest::kParticipationType, class_number);
  c.contest.Set(contest::kOwnCall, own_call);
  c.contest.Set(contest::kOwnDok, own_dok);
  c.contest.Set(contest::kContestTitle, "KW-Nordsee 2008");
  c.contest.Set(contest::kContestNumber, 7);
  c.contest.Set(contest::kStartDate, Day("03.10.2008"));
  c.contest.Set(contest::kEndDate, Day("03.10.2008"));
  c.station = Station();
  c.definition =
      BuildDefinitionForContest(c.contest, c.station.locator, Day("04.10.2008")).Definition;
  c.today = Day("04.10.2008");
  c.now_time = 12 * 3600;
  return c;
}

inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// An expected file of tests/data/output.
inline std::string ExpectedFile(const std::string& name) {
  return FileBytes(std::filesystem::path(KORVELANT_TEST_DATA) / "output" / name);
}

// The lines of a text with CR LF line ends (the last line end starts no line).
inline std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Contest type 'I' (the edition), class 1 "A: 80 m": four contacts in the order entered (the
// third entered earlier than the second), a band-change marker to 40 m, a 12-character call that
// widens the call column, a non-DL call without DOK, a digital QSO, names and places with
// umlauts. Stored totals: 5 points, 3 multipliers (3 counted for extra column 1).
inline ExportContext NordseeContext() {
  ExportContext c = Context('I', 1, "DL1NOR", "I01");
  c.evaluation.Set(evaluation::kEvalPoints, 1, 5);
  c.evaluation.Set(evaluation::kEvalMulti, 1, 3);
  c.evaluation.Set(evaluation::kEvalColumnMulti1, 1, 3);
  return c;
}

inline std::vector<QsoRecord> NordseeLog() {
  std::vector<QsoRecord> log;
  log.push_back(Make({1, "DL1ABC", "03.10.2008", "08:02", 'b', "SSB", "59 I01", "59 I05", 1, "I05",
                      "Hans;Hamburg", "", "DL", 3.65f}));
  QsoRecord special = Make({2, "DF0NORDSEE/P", "03.10.2008", "08:15", 'b', "CW", "599I01", "599I55",
                            2, "I55", "Eva;", "", "DL"});
  special.Set(qso::kQslSend, 'J');
  log.push_back(special);
  log.push_back(Marker('c', 2));
  log.push_back(
      Make({3, "PA3XYZ", "03.10.2008", "08:07", 'c', "SSB", "59 I01", "57 ", 1, "", "", "", "PA"}));
  QsoRecord digital = Make({4, "DJ9ZZ", "03.10.2008", "08:30", 'c', "DIGI", "599I01", "599I02", 1,
                            "I02", "J\xF6rg;Aurich", "", "DL", 7.035f});
  digital.Set(qso::kQslRcvd, 'N');
  log.push_back(digital);
  return log;
}

// Contest type '8' (a VHF/UHF contest without multipliers: serial number, class letter and
// locator), class 1 "A: bis 5 Watt Output VHF 2m". Stored totals: 605 points, no multipliers.
inline ExportContext AgcwContext() {
  ExportContext c = Context('8', 1, "DL1NOR", "I01");
  c.contest.Set(contest::kSlotPoints, 1, 605);
  return c;
}

inline std::vector<QsoRecord> AgcwLog() {
  std::vector<QsoRecord> log;
  log.push_back(Make({1, "DL2ABC", "03.10.2008", "17:05", 'k', "CW", "599001/A/JO33PO",
                      "599004/B/JO31AB", 210, "", "", "JO31AB", "DL"}));
  log.push_back(Marker('l', 1));
  log.push_back(Make({2, "OZ1XYZ", "03.10.2008", "17:12", 'l', "FM", "59 002/A/JO33PO",
                      "59 017/C/JO55XX", 180, "", "", "JO55XX", "OZ"}));
  log.push_back(Make({3, "DL3DEF", "03.10.2008", "17:20", 'k', "CW", "599003/A/JO33PO",
                      "599007//JO31CD", 210, "", "", "JO31CD", "DL"}));
  log.push_back(Make({4, "DK4GHI", "03.10.2008", "17:31", 'k', "SSB", "59 004/A/JO33PO", "59 012",
                      5, "", "", "", "DL"}));
  return log;
}

}  // namespace korvelant::formats

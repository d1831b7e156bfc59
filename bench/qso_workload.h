// A QSO-shaped workload for the storage benchmark: 216-byte QSO records with realistic calls,
// bands, modes and an increasing date and time, and the 27 key strings of the QSO log built from
// each record by the QSO log's own key builder.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "logging/qso_record.h"
#include "radio/call_sign.h"
#include "storage/files/key_encoding.h"
#include "storage/files/qso_layout.h"
#include "storage/files/qso_log_file.h"

namespace korvelant::bench {

inline constexpr int kQsoRecLen = static_cast<int>(qso::kRecordSize);
inline constexpr int kQsoKeys = kQsoLogKeyCount;

struct KeyShape {
  int length;
  bool dups;
};

// Key lengths and duplicate flags of the QSO log, index 1..27, as its definition gives them.
inline const std::array<KeyShape, kQsoKeys> kQsoKeyShapes = [] {
  std::array<KeyShape, kQsoKeys> shapes{};
  const FileDefinition d = QsoLogDefinition(1);
  for (int i = 0; i < kQsoKeys; ++i) shapes[i] = {d.keys[i].length, d.keys[i].duplicates};
  return shapes;
}();

using Record = std::array<uint8_t, kQsoRecLen>;
using Key = std::string;  // the key bytes without the length byte
using KeySet = std::array<Key, kQsoKeys>;

// The 27 key strings of a QSO record, index 1 at position 0.
inline KeySet BuildQsoKeys(const Record& r) {
  KeySet k;
  for (int i = 0; i < kQsoKeys; ++i) k[i] = BuildQsoLogKey(i + 1, r);
  return k;
}

// Days since 1 January 1600 of a calendar date.
inline int32_t DayNumber(std::chrono::year_month_day d) {
  using namespace std::chrono;
  return static_cast<int32_t>((sys_days(d) - sys_days(year(1600) / January / 1)).count());
}

// A deterministic contest log of n QSOs. Stations are drawn from a pool of about n / 3 calls,
// so that calls repeat over bands and modes as they do in a long contest log. Date and time
// increase by 5..30 seconds per QSO; about 3 % of the QSOs are entered late (their time lies
// up to a few hours before the QSO entered before them), as happens when a paper log is typed
// in afterwards, so that the date/time order differs from the entry order.
class QsoWorkload {
 public:
  QsoWorkload(int n, uint32_t seed) : rng_(seed) {
    int pool = std::max(50, n / 3);
    calls_.reserve(pool);
    for (int i = 0; i < pool; ++i) calls_.push_back(RandomCall());
    records_.reserve(n);
    int32_t day = DayNumber(std::chrono::year(2024) / std::chrono::March / 2);
    int64_t clock = 6 * 3600;  // seconds since the first day began
    std::array<int32_t, 26> band_seq{};
    std::array<uint16_t, 26> mode_seq{};
    for (int i = 0; i < n; ++i) {
      clock += Uniform(5, 30);
      int64_t t = clock;
      if (i > 10 && Uniform(0, 99) < 3) t -= Uniform(60, 4 * 3600);
      QsoRecord r;
      const std::string& call = calls_[Uniform(0, pool - 1)];
      char band = "abcdefg"[Weighted({10, 30, 25, 10, 10, 10, 5})];
      const char* mode = std::array{"CW", "SSB", "DIGI", "FM", "RTTY"}[Weighted({45, 40, 8, 2, 5})];
      r.Set(qso::kRecordNo, i + 1);
      r.Set(qso::kCall, call);
      r.Set(qso::kLocator, RandomLocator());
      r.Set(qso::kQsoDate, day + static_cast<int32_t>(t / 86400));
      r.Set(qso::kQsoTime, static_cast<int32_t>(t % 86400));
      r.Set(qso::kMode, mode);
      std::string prefix = CallPrefix(call);
      r.Set(qso::kPrefixEdit, prefix);
      r.Set(qso::kMultiPrefix, prefix);
      r.Set(qso::kNameQth, "Hans;Bremerhaven");
      r.Set(qso::kRegionCode, Uniform(0, 3) == 0 ? "27" : "");
      r.Set(qso::kContinent, "EU");
      std::string dok = RandomDok();
      r.Set(qso::kDokHead, dok);
      r.Set(qso::kDokTail, "");
      r.Set(qso::kBand, band);
      int32_t seq = ++band_seq[band - 'a'];
      r.Set(qso::kBandSeqA, seq);
      r.Set(qso::kPoints, static_cast<uint16_t>(Uniform(1, 3)));
      r.Set(qso::kCall2, "");
      r.Set(qso::kNewMultiMark1, Uniform(0, 9) == 0 ? dok : "");
      r.Set(qso::kBandSeqB, seq);
      r.Set(qso::kQsoNo, i + 1);
      std::string report = "599" + std::to_string(1000 + i).substr(1);
      r.Set(qso::kSentHead, report);
      r.Set(qso::kRcvdHead, "599" + std::to_string(Uniform(1, 999)));
      r.Set(qso::kModeSeq, ++mode_seq[mode[0] - 'A']);
      records_.push_back(r.Bytes());
    }
  }

  const std::vector<Record>& records() const { return records_; }

 private:
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  size_t Weighted(std::initializer_list<int> weights) {
    std::discrete_distribution<size_t> d(weights.begin(), weights.end());
    return d(rng_);
  }

  std::string RandomCall() {
    static constexpr std::array<const char*, 40> kPrefixes = {
        "DL", "DL", "DL", "DK", "DK", "DJ", "DF", "DO", "DB", "DC", "DD", "DG",  "DH", "DM",
        "PA", "ON", "OZ", "SM", "G",  "F",  "I",  "OK", "SP", "HA", "OE", "HB9", "LA", "OH",
        "ES", "YL", "LY", "EA", "CT", "9A", "S5", "YU", "UA", "UR", "K",  "VE"};
    std::string call = kPrefixes[Uniform(0, kPrefixes.size() - 1)];
    if (call != "HB9") call += static_cast<char>('0' + Uniform(0, 9));
    int letters = Uniform(1, 3);
    for (int i = 0; i < letters; ++i) call += static_cast<char>('A' + Uniform(0, 25));
    int designator = Uniform(0, 19);
    if (designator == 0) call += "/P";
    if (designator == 1) call += "/M";
    if (designator == 2) call = "PA/" + call;
    return call;
  }

  std::string RandomLocator() {
    std::string s;
    s += static_cast<char>('I' + Uniform(0, 3));
    s += static_cast<char>('M' + Uniform(0, 3));
    s += static_cast<char>('0' + Uniform(0, 9));
    s += static_cast<char>('0' + Uniform(0, 9));
    s += static_cast<char>('A' + Uniform(0, 23));
    s += static_cast<char>('A' + Uniform(0, 23));
    return s;
  }

  std::string RandomDok() {
    static constexpr std::array<char, 8> kDistricts = {'I', 'Z', 'E', 'H', 'R', 'B', 'F', 'P'};
    std::string d(1, kDistricts[Uniform(0, kDistricts.size() - 1)]);
    int n = Uniform(1, 60);
    if (n < 10) d += '0';
    return d + std::to_string(n);
  }

  // The call's own prefix: first character, then up to and including the first run of digits.
  static std::string CallPrefix(std::string_view call) {
    std::string base = BaseCall(call);
    std::string out;
    bool digits = false;
    for (size_t i = 0; i < base.size() && out.size() < 6; ++i) {
      bool digit = base[i] >= '0' && base[i] <= '9';
      if (i > 0 && digits && !digit) break;
      out += base[i];
      if (i > 0 && digit) digits = true;
    }
    return out;
  }

  std::mt19937 rng_;
  std::vector<std::string> calls_;
  std::vector<Record> records_;
};

// Calls that no QSO of the workload has ("DQ" is not among its prefixes), for new entries.
inline std::string NewCall(int i) {
  std::string call = "DQ" + std::to_string(i % 10);
  call += static_cast<char>('A' + (i / 10) % 26);
  call += static_cast<char>('A' + (i / 260) % 26);
  call += static_cast<char>('A' + (i / 6760) % 26);
  return call;
}

}  // namespace korvelant::bench

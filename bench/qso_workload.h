// A QSO-shaped workload for the storage benchmark: 216-byte records laid out as the QSO file
// stores them, with realistic calls, bands, modes and an increasing date and time, and the 27
// key strings of the QSO log built from each record.
//
// The key builder follows the QSO log's key table (lengths, duplicate flags and the fields each
// key is made of). Two simplifications keep it self-contained: the base call drops every part
// of a call that is separated by "/" except the longest one, and the one-character mode code is
// the mode text's first letter. Neither changes a key's length or how keys spread.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "storage/coding.h"

namespace korvelant::bench {

inline constexpr int kQsoRecLen = 216;
inline constexpr int kQsoKeys = 27;

struct KeyShape {
  int length;
  bool dups;
};

// Key lengths and duplicate flags of the QSO log, index 1..27.
inline constexpr std::array<KeyShape, kQsoKeys> kQsoKeyShapes = {{
    {8, true}, {22, true}, {14, true}, {5, false}, {6, true}, {14, true}, {1, true},
    {6, true}, {21, true}, {7, true},  {6, true},  {6, true}, {5, true},  {2, true},
    {2, true}, {2, true},  {2, true},  {8, true},  {6, true}, {6, true},  {9, true},
    {7, true}, {7, true},  {6, true},  {3, true},  {3, true}, {7, true},
}};

// Record field offsets (the QSO record's layout).
//
// OFFSET SIZE FIELD            OFFSET SIZE FIELD
//      0    4 active mark         125    7 DokHead (text 6)
//      4    4 RecordNo            132    1 Band code
//      8   13 Call (text 12)      133    4 BandSeqA
//     21    7 Locator (text 6)    137    2 Points
//     28    4 QsoDate (days)      140   13 Call2 (text 12)
//     32    4 QsoTime (seconds)   153    7 NewMultiMark1 (text 6)
//     36    7 Mode (text 6)       160    4 BandSeqB
//     70    7 PrefixEdit          166    4 QsoNo
//     77    7 MultiPrefix         170    2 foreign QSL marks
//     84   31 NameQth (text 30)   173   10 SentHead (text 9)
//    115    1 MarkFlag            183   10 RcvdHead (text 9)
//    116    3 RegionCode (2)      194    3 DokTail (text 2)
//    122    3 Continent (text 2)  213    2 ModeSeq
namespace qso {
inline constexpr int kRecordNo = 4, kCall = 8, kLocator = 21, kDate = 28, kTime = 32, kMode = 36,
                     kPrefixEdit = 70, kMultiPrefix = 77, kNameQth = 84, kMarkFlag = 115,
                     kRegion = 116, kContinent = 122, kDokHead = 125, kBand = 132, kBandSeqA = 133,
                     kPoints = 137, kCall2 = 140, kNewMulti1 = 153, kBandSeqB = 160, kQsoNo = 166,
                     kForeign1 = 170, kForeign2 = 171, kSentHead = 173, kRcvdHead = 183,
                     kDokTail = 194, kModeSeq = 213;
}  // namespace qso

using Record = std::array<uint8_t, kQsoRecLen>;
using Key = std::string;  // the key bytes without the length byte
using KeySet = std::array<Key, kQsoKeys>;

// Order-preserving 5-byte form of a signed 32-bit number.
inline std::string NumberToKey(int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  uint8_t b3 = v >> 24, b2 = v >> 16, b1 = v >> 8, b0 = v;
  std::string k(5, '\0');
  k[0] = static_cast<char>(((b3 & 0xF0) ^ 0x80) | 0x01);
  k[1] = static_cast<char>(((b3 << 3) | (b2 >> 5)) | 0x80);
  k[2] = static_cast<char>(((b2 << 2) | (b1 >> 6)) | 0x80);
  k[3] = static_cast<char>(((b1 << 1) | (b0 >> 7)) | 0x80);
  k[4] = static_cast<char>(b0 | 0x80);
  return k;
}

inline std::string BigEndianKey(int32_t value) {
  std::string k(4, '\0');
  PutU32BE(reinterpret_cast<uint8_t*>(k.data()), static_cast<uint32_t>(value));
  return k;
}

inline std::string Fixed(std::string_view text, size_t width) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  s.resize(width, ' ');
  return s;
}

inline std::string TextAt(const Record& r, int offset, size_t capacity) {
  return GetText(r.data() + offset, capacity);
}

// The home call: the longest "/"-separated part of the call.
inline std::string BaseCall(std::string_view call) {
  std::string_view best;
  size_t start = 0;
  while (start <= call.size()) {
    size_t end = call.find('/', start);
    if (end == std::string_view::npos) end = call.size();
    std::string_view part = call.substr(start, end - start);
    if (part.size() > best.size()) best = part;
    start = end + 1;
  }
  return std::string(best);
}

// The 27 key strings of a QSO record, index 1 at position 0.
inline KeySet BuildQsoKeys(const Record& r) {
  const uint8_t* p = r.data();
  auto i32 = [&](int off) { return GetI32(p + off); };
  std::string date = BigEndianKey(i32(qso::kDate)), time = BigEndianKey(i32(qso::kTime));
  std::string call = TextAt(r, qso::kCall, 12);
  std::string base14 = Fixed(BaseCall(call), 14);
  std::string band(1, static_cast<char>(p[qso::kBand]));
  std::string flag(1, p[qso::kMarkFlag] == 1 ? '1' : ' ');
  char g = static_cast<char>(p[qso::kForeign1]);
  if (p[qso::kForeign1] == 0 && p[qso::kForeign2] != 0 && p[qso::kForeign2] != ' ')
    g = static_cast<char>(p[qso::kForeign2]);
  std::string dok = TextAt(r, qso::kDokHead, 6) + TextAt(r, qso::kDokTail, 2).substr(0, 8);
  std::string key18 = Fixed(dok, 8);
  std::string mode = TextAt(r, qso::kMode, 6);
  std::string mode_code(1, mode.empty() ? ' ' : mode[0]);
  KeySet k;
  k[0] = date + time;
  k[1] = base14 + date + time;
  k[2] = Fixed(TextAt(r, qso::kLocator, 6), 6) + date + time;
  k[3] = NumberToKey(i32(qso::kRecordNo));
  k[4] = Fixed(TextAt(r, qso::kMultiPrefix, 6), 6);
  k[5] = base14;
  k[6] = flag;
  k[7] = band + NumberToKey(i32(qso::kBandSeqB));
  k[8] = band + base14 + Fixed(mode, 6);
  k[9] = band + Fixed(TextAt(r, qso::kMultiPrefix, 6), 6);
  k[10] = band + NumberToKey(99999999 - i32(qso::kBandSeqA));
  k[11] = band + NumberToKey(99999999 - i32(qso::kBandSeqB));
  k[12] = NumberToKey(i32(qso::kQsoNo));
  k[13] = band + std::string(1, static_cast<char>(p[qso::kForeign1]));
  k[14] = band + std::string(1, static_cast<char>(p[qso::kForeign2]));
  k[15] = std::string(1, static_cast<char>(p[qso::kForeign1])) +
          std::string(1, static_cast<char>(p[qso::kForeign2]));
  k[16] = band + std::string(1, g);
  k[17] = key18;
  k[18] = Fixed(TextAt(r, qso::kNewMulti1, 6), 6);
  k[19] = Fixed(TextAt(r, qso::kCall2, 12), 6);
  k[20] = band + key18;
  k[21] = band + Fixed(TextAt(r, qso::kPrefixEdit, 6), 6);
  k[22] = band + Fixed(TextAt(r, qso::kLocator, 6), 6);
  k[23] = mode_code + NumberToKey(99999999 - static_cast<int32_t>(GetU16(p + qso::kModeSeq)));
  k[24] = band + Fixed(TextAt(r, qso::kRegion, 2), 2);
  k[25] = Fixed(TextAt(r, qso::kRegion, 2), 2);
  k[26] = band + Fixed(TextAt(r, qso::kCall2, 12), 6);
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
      Record r{};
      uint8_t* p = r.data();
      const std::string& call = calls_[Uniform(0, pool - 1)];
      char band = "abcdefg"[Weighted({10, 30, 25, 10, 10, 10, 5})];
      const char* mode = std::array{"CW", "SSB", "DIGI", "FM", "RTTY"}[Weighted({45, 40, 8, 2, 5})];
      PutI32(p + qso::kRecordNo, i + 1);
      PutText(p + qso::kCall, 12, call);
      PutText(p + qso::kLocator, 6, RandomLocator());
      PutI32(p + qso::kDate, day + static_cast<int32_t>(t / 86400));
      PutI32(p + qso::kTime, static_cast<int32_t>(t % 86400));
      PutText(p + qso::kMode, 6, mode);
      std::string prefix = CallPrefix(call);
      PutText(p + qso::kPrefixEdit, 6, prefix);
      PutText(p + qso::kMultiPrefix, 6, prefix);
      PutText(p + qso::kNameQth, 30, "Hans;Bremerhaven");
      PutText(p + qso::kRegion, 2, Uniform(0, 3) == 0 ? "27" : "");
      PutText(p + qso::kContinent, 2, "EU");
      std::string dok = RandomDok();
      PutText(p + qso::kDokHead, 6, dok);
      PutText(p + qso::kDokTail, 2, "");
      p[qso::kBand] = static_cast<uint8_t>(band);
      int32_t seq = ++band_seq[band - 'a'];
      PutI32(p + qso::kBandSeqA, seq);
      PutU16(p + qso::kPoints, static_cast<uint16_t>(Uniform(1, 3)));
      PutText(p + qso::kCall2, 12, "");
      PutText(p + qso::kNewMulti1, 6, Uniform(0, 9) == 0 ? dok : "");
      PutI32(p + qso::kBandSeqB, seq);
      PutI32(p + qso::kQsoNo, i + 1);
      std::string report = "599" + std::to_string(1000 + i).substr(1);
      PutText(p + qso::kSentHead, 9, report);
      PutText(p + qso::kRcvdHead, 9, "599" + std::to_string(Uniform(1, 999)));
      PutU16(p + qso::kModeSeq, ++mode_seq[mode[0] - 'A']);
      records_.push_back(r);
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

}  // namespace korvelant::bench

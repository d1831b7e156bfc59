#include "suite/settings_record.h"

#include <algorithm>
#include <cstring>

namespace korvelant {

const std::array<ByteRange, 13> kCarriedSetupRanges = {{
    {1431, 13},  // 1431..1443: three counts
    {1775, 1},
    {1784, 17},   // 1784..1800
    {2749, 4},    // 2749..2752
    {2753, 201},  // text[200]
    {2954, 201},  // text[200]
    {3155, 16},   // 3155..3170
    {3192, 6},    // 3192..3197
    {3198, 201},  // text[200]
    {3399, 1},
    {3468, 4},
    {3472, 4},
    {3476, 10},  // 3476..3485
}};

namespace {

constexpr int kColourOffsets[5] = {703, 707, 711, 715, 719};
constexpr int kListColourOffset = 2741;
constexpr int kListTextColourOffset = 2745;
constexpr int32_t kOldListColour = 0x2CD9E87;
constexpr int32_t kNewListColour = 0x2CF9F7F;
constexpr int kCodeTextBase = 716;  // + 7 i, i = 1..9
constexpr int kCodeValueBase = 720;
constexpr int kCodeTableMarker = 723;
constexpr int kOwnLocatorOffset = 1776;
constexpr int kOwnNameOffset = 2103;
constexpr int kListenerOffset = 3171;
constexpr int kOwnCallOffset = 3400;
constexpr int kOwnCallCapacity = 14;
constexpr int kOwnCallReadCapacity = 16;
constexpr int kTimeOffsetChoiceOffset = 3415;
constexpr int kShortTextBase = 1664;  // + 11 i, i = 0..5
constexpr int kShortTextCapacity = 10;

// Reading that tolerates a short record: bytes past its end count as 0.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> r) : r_(r) {}
  uint8_t Byte(int offset) const {
    return offset >= 0 && static_cast<size_t>(offset) < r_.size() ? r_[offset] : 0;
  }
  int32_t I32(int offset) const {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | Byte(offset + i);
    return static_cast<int32_t>(v);
  }
  std::string Text(int offset, int capacity) const {
    int n = std::min<int>(Byte(offset), capacity);
    std::string out;
    out.reserve(n);
    for (int i = 1; i <= n; ++i) out.push_back(static_cast<char>(Byte(offset + i)));
    return out;
  }
  std::string Bytes(int offset, int length) const {
    std::string out;
    for (int i = 0; i < length; ++i) out.push_back(static_cast<char>(Byte(offset + i)));
    return out;
  }

 private:
  std::span<const uint8_t> r_;
};

// Writing that never goes past the record's end.
class Writer {
 public:
  explicit Writer(std::span<uint8_t> r) : r_(r) {}
  void Byte(int offset, uint8_t v) {
    if (offset >= 0 && static_cast<size_t>(offset) < r_.size()) r_[offset] = v;
  }
  void I32(int offset, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) Byte(offset + i, static_cast<uint8_t>(v >> (8 * i)));
  }
  // A length-prefixed text; the bytes past the text inside the field become 0.
  void Text(int offset, int capacity, std::string_view text) {
    int n = std::min<int>(static_cast<int>(text.size()), capacity);
    Byte(offset, static_cast<uint8_t>(n));
    for (int i = 0; i < capacity; ++i) {
      Byte(offset + 1 + i, i < n ? static_cast<uint8_t>(text[i]) : 0);
    }
  }
  void Bytes(int offset, std::string_view bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      Byte(offset + static_cast<int>(i), static_cast<uint8_t>(bytes[i]));
    }
  }

 private:
  std::span<uint8_t> r_;
};

struct OwnField {
  std::string_view placeholder;
  int offset;
  int capacity;
};

// The placeholder table; the own call is read with up to 16 characters like everywhere else.
const std::array<OwnField, 24> kOwnFields = {{
    {"__EigCALL__", kOwnCallOffset, kOwnCallReadCapacity},
    {"__EigName__", 2103, 50},
    {"__EigStrasse__", 2154, 50},
    {"__EigOrt__", 2205, 50},
    {"__EigLand__", 2256, 50},
    {"__EigDOK__", 2307, 10},
    {"__EigLocator__", 2318, 6},
    {"__EigWAZ__", 2325, 2},
    {"__EigITU__", 2328, 2},
    {"__EigEMail__", 2331, 50},
    {"__EigInternet__", 2382, 100},
    {"__EigQSLManager__", 2483, 14},
    {"__EigExCall1__", 2498, 14},
    {"__EigExCall2__", 2513, 14},
    {"__EigExCall3__", 2528, 14},
    {"__EigExCall4__", 2543, 14},
    {"__EigMitglied1__", 2558, 20},
    {"__EigMitglied2__", 2579, 20},
    {"__EigMitglied3__", 2600, 20},
    {"__EigMitglied4__", 2621, 20},
    {"__EigMitglied5__", 2642, 20},
    {"__EigStation1__", 2663, 25},
    {"__EigStation2__", 2689, 25},
    {"__EigStation3__", 2715, 25},
}};

// The fields of OwnStationData in the order of kOwnFields.
std::array<std::string*, 24> FieldsOf(OwnStationData& d) {
  return {&d.call,
          &d.name,
          &d.street,
          &d.town,
          &d.country,
          &d.dok,
          &d.locator,
          &d.waz_zone,
          &d.itu_zone,
          &d.email,
          &d.internet,
          &d.qsl_manager,
          &d.further_calls[0],
          &d.further_calls[1],
          &d.further_calls[2],
          &d.further_calls[3],
          &d.memberships[0],
          &d.memberships[1],
          &d.memberships[2],
          &d.memberships[3],
          &d.memberships[4],
          &d.stations[0],
          &d.stations[1],
          &d.stations[2]};
}

}  // namespace

void ReadSetupRecord(std::span<const uint8_t> record, int32_t today, SuiteSettings* s) {
  const Reader r(record);
  int32_t colours[5];
  bool any_colour = false;
  for (int i = 0; i < 5; ++i) {
    colours[i] = r.I32(kColourOffsets[i]);
    any_colour = any_colour || colours[i] != 0;
  }
  if (any_colour) {
    s->background_colour = colours[0];
    s->panel_colour = colours[1];
    s->label_colour = colours[2];
    s->highlight_colour = colours[3];
    s->field_colour = colours[4];
    int32_t list = r.I32(kListColourOffset);
    s->list_colour = list == kOldListColour ? kNewListColour : list;
    s->list_text_colour = r.I32(kListTextColourOffset);
  }
  if (r.Byte(kCodeTableMarker) != 0) {
    for (int i = 1; i <= 9; ++i) {
      s->codes[i - 1].text = r.Text(kCodeTextBase + 7 * i, 3);
      s->codes[i - 1].value = r.Byte(kCodeValueBase + 7 * i);
    }
  }
  int32_t profile = r.I32(kSetupStationProfileOffset);
  if (profile > 0) s->station_profile = profile;
  s->language = std::min<int>(r.Byte(kSetupLanguageOffset), 1);
  s->own_locator = r.Text(kOwnLocatorOffset, 6);
  s->own_name = r.Text(kOwnNameOffset, 50);
  s->listener_id = r.Text(kListenerOffset, 20);
  s->own_call = r.Text(kOwnCallOffset, kOwnCallReadCapacity);
  s->time_offset_choice = r.I32(kSetupSaveDayOffset) == today ? r.Byte(kTimeOffsetChoiceOffset) : 0;
  s->carried.clear();
  for (const ByteRange& range : kCarriedSetupRanges) {
    s->carried.push_back(r.Bytes(range.offset, range.length));
  }
}

void WriteSetupRecord(const SuiteSettings& s, int32_t today, std::span<uint8_t> record) {
  Writer w(record);
  const int32_t colours[5] = {s.background_colour, s.panel_colour, s.label_colour,
                              s.highlight_colour, s.field_colour};
  for (int i = 0; i < 5; ++i) w.I32(kColourOffsets[i], colours[i]);
  w.I32(kListColourOffset, s.list_colour);
  w.I32(kListTextColourOffset, s.list_text_colour);
  for (int i = 1; i <= 9; ++i) {
    w.Text(kCodeTextBase + 7 * i, 3, s.codes[i - 1].text);
    w.Byte(kCodeValueBase + 7 * i, s.codes[i - 1].value);
  }
  w.I32(kSetupStationProfileOffset, s.station_profile);
  w.Byte(kSetupLanguageOffset, s.language >= 1 ? 255 : 0);
  w.Text(kOwnLocatorOffset, 6, s.own_locator);
  w.Text(kOwnNameOffset, 50, s.own_name);
  w.Text(kListenerOffset, 20, s.listener_id);
  w.Text(kOwnCallOffset, kOwnCallCapacity, s.own_call);
  w.Byte(kTimeOffsetChoiceOffset, s.time_offset_choice);
  w.I32(kSetupSaveDayOffset, today);
  for (size_t i = 0; i < kCarriedSetupRanges.size() && i < s.carried.size(); ++i) {
    const ByteRange& range = kCarriedSetupRanges[i];
    if (s.carried[i].size() == static_cast<size_t>(range.length)) {
      w.Bytes(range.offset, s.carried[i]);
    }
  }
}

void ReadSetup2Record(std::span<const uint8_t> record, SuiteSettings* s) {
  const Reader r(record);
  for (int i = 0; i < 6; ++i) {
    std::string text = r.Text(kShortTextBase + 11 * i, kShortTextCapacity);
    if (!text.empty()) s->short_texts[i] = std::move(text);
  }
}

void WriteSetup2Record(const SuiteSettings& s, std::span<uint8_t> record) {
  Writer w(record);
  for (int i = 0; i < 6; ++i) w.Text(kShortTextBase + 11 * i, kShortTextCapacity, s.short_texts[i]);
}

OwnStationData ReadOwnStation(std::span<const uint8_t> record) {
  const Reader r(record);
  OwnStationData d;
  auto fields = FieldsOf(d);
  for (size_t i = 0; i < kOwnFields.size(); ++i) {
    *fields[i] = r.Text(kOwnFields[i].offset, kOwnFields[i].capacity);
  }
  return d;
}

void WriteOwnStation(const OwnStationData& data, std::span<uint8_t> record) {
  OwnStationData copy = data;
  auto fields = FieldsOf(copy);
  Writer w(record);
  for (size_t i = 0; i < kOwnFields.size(); ++i) {
    int capacity = i == 0 ? kOwnCallCapacity : kOwnFields[i].capacity;
    w.Text(kOwnFields[i].offset, capacity, *fields[i]);
  }
}

std::optional<std::string> OwnStationField(std::span<const uint8_t> record,
                                           std::string_view placeholder) {
  for (const OwnField& f : kOwnFields) {
    if (f.placeholder == placeholder) return Reader(record).Text(f.offset, f.capacity);
  }
  return std::nullopt;
}

const std::vector<std::string_view>& OwnStationPlaceholders() {
  static const std::vector<std::string_view> list = [] {
    std::vector<std::string_view> v;
    for (const OwnField& f : kOwnFields) v.push_back(f.placeholder);
    return v;
  }();
  return list;
}

}  // namespace korvelant

/*
 * Converts between raw settings records and the suite's setting structures: the main setup record,
 * the six short texts of the second record, and the 24 own-station fields. Reads go through
 * RecordView and leave many values of *s as they were when the record holds nothing usable for
 * them. kCarriedSetupRanges lets bytes that SuiteSettings does not model pass unchanged from a
 * read, through s->carried, to the next write. kOwnFields and FieldsOf are parallel tables, so one
 * index names the placeholder, the record field and the OwnStationData member together.
 */
#include "suite/settings_record.h"

#include <algorithm>
#include <cstring>

#include "storage/files/settings_layout.h"
#include "storage/record_fields.h"

namespace korvelant {

// Each entry is an offset and a length. carried[i] belongs to entry i, so reordering, inserting or
// removing an entry changes which stored bytes each carried string holds. For example, {2753, 201}
// covers bytes 2753 through 2953, and the next range starts at 2954.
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

// A stored list colour equal to kOldListColour is read as kNewListColour; any other value passes
// through unchanged.
constexpr int32_t kOldListColour = 0x2CD9E87;
constexpr int32_t kNewListColour = 0x2CF9F7F;

// The carried bytes of a range; bytes past the record's end count as 0.
std::string BytesAt(const RecordView& r, const ByteRange& range) {
  std::string out;
  for (int i = 0; i < range.length; ++i) {
    out.push_back(static_cast<char>(r.Byte(static_cast<size_t>(range.offset + i))));
  }
  return out;
}

// Writes carried bytes back; nothing past the record's end.
void PutBytes(std::span<uint8_t> record, const ByteRange& range, std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const size_t at = static_cast<size_t>(range.offset) + i;
    // Bytes that fall past record.size() are dropped, so a shorter record receives only the
    // leading part of a range.
    if (at < record.size()) record[at] = static_cast<uint8_t>(bytes[i]);
  }
}

// Pairs a placeholder text with the record field it stands for.
struct OwnField {
  std::string_view placeholder;
  TextField field;
};

// The placeholder table; the own call is read with up to 16 characters like everywhere else.
const std::array<OwnField, 24> kOwnFields = {{
    {"__EigCALL__", settings::kOwnCallRead},
    {"__EigName__", settings::kOwnName},
    {"__EigStrasse__", settings::kStreet},
    {"__EigOrt__", settings::kTown},
    {"__EigLand__", settings::kCountry},
    {"__EigDOK__", settings::kDok},
    {"__EigLocator__", settings::kStationLocator},
    {"__EigWAZ__", settings::kWazZone},
    {"__EigITU__", settings::kItuZone},
    {"__EigEMail__", settings::kEmail},
    {"__EigInternet__", settings::kInternet},
    {"__EigQSLManager__", settings::kQslManager},
    {"__EigExCall1__", settings::kFurtherCalls.fields[0]},
    {"__EigExCall2__", settings::kFurtherCalls.fields[1]},
    {"__EigExCall3__", settings::kFurtherCalls.fields[2]},
    {"__EigExCall4__", settings::kFurtherCalls.fields[3]},
    {"__EigMitglied1__", settings::kMemberships.fields[0]},
    {"__EigMitglied2__", settings::kMemberships.fields[1]},
    {"__EigMitglied3__", settings::kMemberships.fields[2]},
    {"__EigMitglied4__", settings::kMemberships.fields[3]},
    {"__EigMitglied5__", settings::kMemberships.fields[4]},
    {"__EigStation1__", settings::kStations.fields[0]},
    {"__EigStation2__", settings::kStations.fields[1]},
    {"__EigStation3__", settings::kStations.fields[2]},
}};

// The fields of OwnStationData in the order of kOwnFields.
std::array<std::string*, 24> FieldsOf(OwnStationData& d) {
  // The order must match kOwnFields entry for entry. Both ReadOwnStation and WriteOwnStation pair
  // fields[i] with kOwnFields[i], so adding a field to only one list shifts every later value.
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
  const RecordView r(record);
  int32_t colours[5];
  bool any_colour = false;
  for (int i = 0; i < 5; ++i) {
    colours[i] = r.Get(settings::kColours, i + 1);
    any_colour = any_colour || colours[i] != 0;
  }
  // The colours are taken only when at least one of the five is nonzero. An all-zero block leaves
  // every colour in *s as it was, including both list colours.
  if (any_colour) {
    s->background_colour = colours[0];
    s->panel_colour = colours[1];
    s->label_colour = colours[2];
    s->highlight_colour = colours[3];
    s->field_colour = colours[4];
    int32_t list = r.Get(settings::kListColour);
    s->list_colour = list == kOldListColour ? kNewListColour : list;
    s->list_text_colour = r.Get(settings::kListTextColour);
  }
  // With a zero marker the nine code entries in *s are kept as they were.
  if (r.Get(settings::kCodeTableMarker) != 0) {
    for (int i = 1; i <= 9; ++i) {
      s->codes[i - 1].text = r.Get(settings::kCodeTexts, i);
      s->codes[i - 1].value = r.Get(settings::kCodeValues, i);
    }
  }
  int32_t profile = r.Get(settings::kStationProfile);
  // A profile of zero or below keeps the profile already in *s.
  if (profile > 0) s->station_profile = profile;
  // Any nonzero stored language value reads as 1.
  s->language = r.Get(settings::kLanguage) ? 1 : 0;
  s->own_locator = r.Get(settings::kOwnLocator);
  s->own_name = r.Get(settings::kOwnName);
  s->listener_id = r.Get(settings::kListenerId);
  s->own_call = r.Get(settings::kOwnCallRead);
  // The offset choice survives only on the day it was saved. A record saved on day 5 and read with
  // today 6 gives 0. WriteSetupRecord stores today as the save day.
  s->time_offset_choice =
      r.Get(settings::kSaveDay) == today ? r.Get(settings::kTimeOffsetChoice) : 0;
  // Rebuilt from scratch: one string per range, in table order.
  s->carried.clear();
  for (const ByteRange& range : kCarriedSetupRanges) s->carried.push_back(BytesAt(r, range));
}

void WriteSetupRecord(const SuiteSettings& s, int32_t today, std::span<uint8_t> record) {
  const int32_t colours[5] = {s.background_colour, s.panel_colour, s.label_colour,
                              s.highlight_colour, s.field_colour};
  // Elements of kColours are addressed from 1, so colours[0] goes to element 1.
  for (int i = 0; i < 5; ++i) settings::kColours.At(i + 1)->Write(record, colours[i]);
  settings::kListColour.Write(record, s.list_colour);
  settings::kListTextColour.Write(record, s.list_text_colour);
  for (int i = 1; i <= 9; ++i) {
    settings::kCodeTexts.At(i)->Write(record, s.codes[i - 1].text);
    settings::kCodeValues.At(i)->Write(record, s.codes[i - 1].value);
  }
  settings::kStationProfile.Write(record, s.station_profile);
  settings::kLanguage.Write(record, s.language >= 1);
  settings::kOwnLocator.Write(record, s.own_locator);
  settings::kOwnName.Write(record, s.own_name);
  settings::kListenerId.Write(record, s.listener_id);
  // The own call is written through kOwnCall but read through kOwnCallRead.
  settings::kOwnCall.Write(record, s.own_call);
  settings::kTimeOffsetChoice.Write(record, s.time_offset_choice);
  settings::kSaveDay.Write(record, today);
  // A carried string is written only when its length equals its range. An empty or shorter carried
  // list leaves the remaining ranges as the buffer already held them; a 200-byte string for {2753,
  // 201}, for example, is skipped.
  for (size_t i = 0; i < kCarriedSetupRanges.size() && i < s.carried.size(); ++i) {
    const ByteRange& range = kCarriedSetupRanges[i];
    if (s.carried[i].size() == static_cast<size_t>(range.length)) {
      PutBytes(record, range, s.carried[i]);
    }
  }
}

void ReadSetup2Record(std::span<const uint8_t> record, SuiteSettings* s) {
  const RecordView r(record);
  for (int i = 0; i < 6; ++i) {
    std::string text = r.Get(settings::kShortTexts, i + 1);
    // An empty stored text does not overwrite the short text already in *s.
    if (!text.empty()) s->short_texts[i] = std::move(text);
  }
}

void WriteSetup2Record(const SuiteSettings& s, std::span<uint8_t> record) {
  for (int i = 0; i < 6; ++i) settings::kShortTexts.At(i + 1)->Write(record, s.short_texts[i]);
}

OwnStationData ReadOwnStation(std::span<const uint8_t> record) {
  const RecordView r(record);
  OwnStationData d;
  auto fields = FieldsOf(d);
  for (size_t i = 0; i < kOwnFields.size(); ++i) *fields[i] = r.Get(kOwnFields[i].field);
  return d;
}

void WriteOwnStation(const OwnStationData& data, std::span<uint8_t> record) {
  // FieldsOf takes a non-const object, so the const input is copied to obtain the member pointers.
  OwnStationData copy = data;
  auto fields = FieldsOf(copy);
  for (size_t i = 0; i < kOwnFields.size(); ++i) {
    // The own call is read with 16 characters but written with its field's 14.
    const TextField field = i == 0 ? settings::kOwnCall : kOwnFields[i].field;
    field.Write(record, *fields[i]);
  }
}

std::optional<std::string> OwnStationField(std::span<const uint8_t> record,
                                           std::string_view placeholder) {
  for (const OwnField& f : kOwnFields) {
    // The first placeholder that matches wins. The own call is returned through its 16-character
    // read field, and an unknown placeholder gives nullopt.
    if (f.placeholder == placeholder) return RecordView(record).Get(f.field);
  }
  return std::nullopt;
}

const std::vector<std::string_view>& OwnStationPlaceholders() {
  // Built once on the first call. The views refer to the string literals in kOwnFields, which live
  // for the whole program.
  static const std::vector<std::string_view> list = [] {
    std::vector<std::string_view> v;
    for (const OwnField& f : kOwnFields) v.push_back(f.placeholder);
    return v;
  }();
  return list;
}

}  // namespace korvelant

// The suite settings: the records of KVSETUP (3530 bytes) and KVSETUP2 (50408 bytes) that all
// programs of the suite share, and the working settings the module keeps from them.
//
// Their layout (OFFSET / SIZE / FIELD tables, the fields carried unchanged, the own-station
// placeholders and the field descriptors) is in storage/files/settings_layout.h.
//
// Every function here works on record bytes; reading never trusts a stored text length beyond
// its field, and a record shorter than its length is read as if the missing bytes were 0.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/files/module_files.h"  // kSetupRecordLength, kSetup2RecordLength
#include "storage/files/settings_layout.h"

namespace korvelant {

struct SettingsCode {
  std::string text;  // up to 3 characters
  uint8_t value = 0;
  bool operator==(const SettingsCode&) const = default;
};

// The working settings. A default-constructed object holds the built-in defaults.
struct SuiteSettings {
  // Window colours (Windows colour values: 0x00BBGGRR).
  int32_t background_colour = 0x00C8D0D4;
  int32_t panel_colour = 0x00C8D0D4;
  int32_t label_colour = 0x00000000;
  int32_t highlight_colour = 0x000000FF;
  int32_t field_colour = 0x00FFFFFF;
  int32_t list_colour = 0x02CF9F7F;
  int32_t list_text_colour = 0x00000000;
  std::array<SettingsCode, 9> codes;
  int32_t station_profile = 0;
  int language = 1;  // 1 German, 0 English
  std::string own_locator;
  std::string own_name;
  std::string listener_id;
  std::string own_call;
  uint8_t time_offset_choice = 0;
  // The six texts of KVSETUP2 (empty: the caller's built-in text for that entry).
  std::array<std::string, 6> short_texts;
  // The carried byte ranges of KVSETUP, in the order of kCarriedSetupRanges; empty until a
  // record was read (then nothing is written back for them).
  std::vector<std::string> carried;

  bool operator==(const SuiteSettings&) const = default;
};

// The carried ranges of KVSETUP: offset and length.
struct ByteRange {
  int offset;
  int length;
};
extern const std::array<ByteRange, 13> kCarriedSetupRanges;

// Takes the KVSETUP fields into `settings` by the rules of the table (values that are not set
// keep what `settings` holds). `today` is today's day number.
void ReadSetupRecord(std::span<const uint8_t> record, int32_t today, SuiteSettings* settings);

// Writes the working values into the same offsets of `record` (3530 bytes; everything else is
// left as it is) and stores `today` at 3416.
void WriteSetupRecord(const SuiteSettings& settings, int32_t today, std::span<uint8_t> record);

// KVSETUP2: the six texts.
void ReadSetup2Record(std::span<const uint8_t> record, SuiteSettings* settings);
void WriteSetup2Record(const SuiteSettings& settings, std::span<uint8_t> record);

// ---- Own-station data ----------------------------------------------------------------------

struct OwnStationData {
  std::string call, name, street, town, country, dok, locator, waz_zone, itu_zone, email, internet,
      qsl_manager;
  std::array<std::string, 4> further_calls;
  std::array<std::string, 5> memberships;
  std::array<std::string, 3> stations;
  bool operator==(const OwnStationData&) const = default;
};

OwnStationData ReadOwnStation(std::span<const uint8_t> record);
// Writes every field (texts longer than their field are cut).
void WriteOwnStation(const OwnStationData& data, std::span<uint8_t> record);

// The field of a placeholder ("__EigDOK__" ...) in a KVSETUP record, or nothing for a text
// that is no placeholder of the table.
std::optional<std::string> OwnStationField(std::span<const uint8_t> record,
                                           std::string_view placeholder);

// Every placeholder of the table, in table order.
const std::vector<std::string_view>& OwnStationPlaceholders();

}  // namespace korvelant

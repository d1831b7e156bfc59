// The suite settings: the records of KVSETUP (3530 bytes) and KVSETUP2 (50408 bytes) that all
// programs of the suite share, and the working settings the module keeps from them.
//
// KVSETUP, the fields the module reads and writes (text[n]: length byte + up to n characters):
//
//   OFFSET      SIZE  FIELD
//      0           4  active mark
//      4           4  identifying number (the first record has 1)
//    703..722   5 x 4 i32 colours: window background, panel, label, highlight, input field;
//                     taken only when at least one of the five is not 0, and then also:
//   2741           4  i32 list colour (a stored 0x2CD9E87 is read as 0x2CF9F7F)
//   2745           4  i32 list text colour
//    723 + 7(i-1)  7  code table entry i = 1..9: text[3] at 716 + 7i, byte at 720 + 7i;
//                     taken only when the byte at 723 is not 0
//    786           4  i32 current station profile number (a KVPRO identifying number); taken
//                     when above 0
//    790           1  interface-language flag: 1 German, 0 English; a value above 1 is read
//                     as 1; stored as a flag (0 or 255)
//   1776           7  text[6] own locator (the one distances and points are computed from)
//   2103          51  text[50] own name
//   3171          21  text[20] own listener (SWL) identifier
//   3400          15  text[14] own call sign (read with up to 16 characters)
//   3415           1  time offset choice, valid only while the day at 3416 is today
//   3416           4  i32 day number of the last save
//
// Carried unchanged from load to save (their meaning belongs to other programs of the suite):
// 1431..1443, 1775, 1784..1800, 2749..2752, 2753 text[200], 2954 text[200], 3155..3170,
// 3192..3197, 3198 text[200], 3399, 3468..3475, 3476..3485.
//
// Own-station data, read on demand by OwnStationText and written by the settings dialog
// (placeholders in quotes):
//
//   OFFSET  SIZE  FIELD                                     PLACEHOLDER
//   3400      15  own call sign, text[14]                   __EigCALL__
//   2103      51  name, text[50]                            __EigName__
//   2154      51  street, text[50]                          __EigStrasse__
//   2205      51  town, text[50]                            __EigOrt__
//   2256      51  country, text[50]                         __EigLand__
//   2307      11  DOK, text[10]                             __EigDOK__
//   2318       7  locator, text[6]                          __EigLocator__
//   2325       3  WAZ zone, text[2]                         __EigWAZ__
//   2328       3  ITU zone, text[2]                         __EigITU__
//   2331      51  e-mail address, text[50]                  __EigEMail__
//   2382     101  internet address, text[100]               __EigInternet__
//   2483      15  QSL manager, text[14]                     __EigQSLManager__
//   2498     4x15 further own calls 1..4, text[14] each     __EigExCall1__ .. __EigExCall4__
//   2558     5x21 memberships 1..5, text[20] each           __EigMitglied1__ .. __EigMitglied5__
//   2663     3x26 station descriptions 1..3, text[25] each  __EigStation1__ .. __EigStation3__
//
// KVSETUP2: six texts, text[10] at 1664 + 11 i (i = 0..5); a text that is not empty replaces the
// module's built-in default for its entry.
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

namespace korvelant {

// Offsets the start-up reads on its own.
inline constexpr int kSetupStationProfileOffset = 786;
inline constexpr int kSetupLanguageOffset = 790;
inline constexpr int kSetupSaveDayOffset = 3416;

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

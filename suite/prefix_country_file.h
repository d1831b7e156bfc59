// Readers of the country files that amateur-radio logging programs share: "cty.csv" and
// "cty.dat" (one entity per DXCC country or WAE area, with its continent, zones, position, time
// offset, the prefixes of its calls and the calls that are exceptions).
//
// cty.csv: one line per entity with ten comma-separated fields:
//   primary prefix, name, DXCC number, continent, CQ zone, ITU zone, latitude, longitude,
//   time offset, alias list
// cty.dat: a header line "name: CQ: ITU: continent: latitude: longitude: time offset: primary:"
// followed by the alias list on one or more lines. cty.dat carries no DXCC numbers.
//
// The primary prefix starts with "*" for an area that counts for WAE but not for DXCC (Sicily,
// Shetland, European Turkey ...); such an area carries the DXCC number of the country it belongs
// to. Aliases are separated by blanks (cty.csv) or commas (cty.dat), the list ends with ";". An
// alias is a prefix, or "=" and a whole call, followed by any of these overrides of the
// entity's values: "(n)" CQ zone, "[n]" ITU zone, "<lat/lon>" position, "{XX}" continent,
// "~n~" time offset. Longitudes and time offsets in the files count west as positive; the
// entities here count east as positive.
//
// Bad lines (a field missing or not a number, a zone out of range, an unknown continent) and bad
// aliases are skipped; each gets one message naming the line. Nothing here throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvelant {

struct CountryAlias {
  std::string text;  // upper case, without "=" and overrides
  bool whole_call = false;
  // Overrides; 0 / empty / nullopt = the entity's value.
  int cq_zone = 0;
  int itu_zone = 0;
  std::string continent;
  std::optional<int32_t> latitude;   // hundredths of a degree, north positive
  std::optional<int32_t> longitude;  // hundredths of a degree, east positive
  std::optional<int> utc_offset;     // minutes, east positive
};

struct CountryEntity {
  std::string primary;  // upper case, without "*"
  bool wae_only = false;
  std::string name;
  int dxcc = 0;  // 0 in cty.dat
  std::string continent;
  int cq_zone = 0;
  int itu_zone = 0;
  int32_t latitude = 0;   // hundredths of a degree, north positive
  int32_t longitude = 0;  // hundredths of a degree, east positive
  int utc_offset = 0;     // minutes, east positive
  std::vector<CountryAlias> aliases;
  int line = 0;  // line of the file where the entity starts
};

// Parses the text of a cty.csv file. Messages for skipped lines and aliases are appended to
// `messages` (may be null), e.g. "cty.csv line 12: DXCC number \"x\" is not a number".
std::vector<CountryEntity> ParseCtyCsv(std::string_view text, std::vector<std::string>* messages);

// Parses the text of a cty.dat file (every DXCC number 0).
std::vector<CountryEntity> ParseCtyDat(std::string_view text, std::vector<std::string>* messages);

// Which reader fits a file: cty.dat when its first line that is not blank has the header form
// (eight fields ending in ":"), else cty.csv.
bool LooksLikeCtyDat(std::string_view text);

}  // namespace korvelant

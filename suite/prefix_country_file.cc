/*
 * Reads cty.csv and cty.dat text into CountryEntity values. Both readers walk the text with
 * ForEachLine. FillEntity checks the fields the formats share, and ParseAliases hands each alias
 * token to ParseAlias. cty.csv is read one line per entity. cty.dat is read by a small state
 * machine: a header line opens an entity, and the lines after it are collected until the ";" that
 * ends its alias list. LooksLikeCtyDat picks the reader from the first non-blank line.
 */
#include "suite/prefix_country_file.h"

#include <charconv>
#include <cmath>

#include "base/code_page.h"

namespace korvelant {
namespace {

// Upper bounds of the accepted zone and DXCC numbers; each caller gives 1 as the lower bound.
constexpr int kMaxCqZone = 40;
constexpr int kMaxItuZone = 90;
constexpr int kMaxDxcc = 999;

// Because ForEachLine splits at LF only, this is also where the CR of a CR LF line ending is
// removed.
std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) {
    --e;
  }
  return s.substr(b, e - b);
}

// The whole trimmed text must be a decimal integer within [min, max]. " 14 " gives 14, while "",
// "14x", "+14" and "0" (for min 1) give nothing. from_chars accepts a leading "-" but not "+".
std::optional<int> ParseInt(std::string_view s, int min, int max) {
  s = Trim(s);
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < min || v > max) {
    return std::nullopt;
  }
  return v;
}

std::optional<double> ParseReal(std::string_view s, double min, double max) {
  s = Trim(s);
  // A leading "+" is dropped because from_chars rejects it. A lone "+" becomes empty and fails the
  // empty check.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars for double accepts "inf" and "nan", so isfinite is needed to keep them out of the
  // range test.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) ||
      v < min || v > max) {
    return std::nullopt;
  }
  return v;
}

// Rounds to the nearest hundredth: 51.5 gives 5150, and -0.126 gives -12.6, which lround makes
// -13.
int32_t Hundredths(double degrees) {
  return static_cast<int32_t>(std::lround(degrees * 100));
}
// The files count hours west of Greenwich as positive; we count minutes east.
int MinutesEast(double hours_west) {
  // The sign flips and hours become minutes: a file value of 5 gives -300, and -5.5 gives 330.
  return static_cast<int>(std::lround(-hours_west * 60));
}

bool IsContinent(std::string_view c) {
  // Only these seven upper-case codes count; "eu" is rejected.
  return c == "AF" || c == "AN" || c == "AS" || c == "EU" || c == "NA" || c == "OC" || c == "SA";
}

bool IsCallText(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/';
}

std::string Quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// Parses one alias token. On failure returns nothing and sets *why.
std::optional<CountryAlias> ParseAlias(std::string_view token, std::string* why) {
  CountryAlias alias;
  std::string_view rest = token;
  // A leading "=" turns the alias into a whole call instead of a prefix.
  if (!rest.empty() && rest[0] == '=') {
    alias.whole_call = true;
    rest.remove_prefix(1);
  }
  size_t n = 0;
  while (n < rest.size() && IsCallText(rest[n])) ++n;
  if (n == 0) {
    *why = "alias " + Quoted(token) + " has no prefix";
    return std::nullopt;
  }
  alias.text = UpperCase1252(rest.substr(0, n));
  rest.remove_prefix(n);
  while (!rest.empty()) {
    char open = rest[0];
    // Any other character after the text has no closing partner and makes the alias malformed,
    // e.g. "DL-1". "~" closes itself, which is why the search for the close starts at position 1,
    // past the opener.
    char close = open == '('   ? ')'
                 : open == '[' ? ']'
                 : open == '<' ? '>'
                 : open == '{' ? '}'
                 : open == '~' ? '~'
                               : 0;
    size_t end = close == 0 ? std::string_view::npos : rest.find(close, 1);
    if (end == std::string_view::npos) {
      *why = "alias " + Quoted(token) + " is malformed";
      return std::nullopt;
    }
    std::string_view inner = rest.substr(1, end - 1);
    bool ok = true;
    if (open == '(') {
      auto v = ParseInt(inner, 1, kMaxCqZone);
      ok = v.has_value();
      if (ok) alias.cq_zone = *v;
    } else if (open == '[') {
      auto v = ParseInt(inner, 1, kMaxItuZone);
      ok = v.has_value();
      if (ok) alias.itu_zone = *v;
    } else if (open == '{') {
      ok = IsContinent(inner);
      if (ok) alias.continent = std::string(inner);
    } else if (open == '<') {
      // A position needs a "/". The longitude is only parsed once the latitude is good, and it is
      // negated because the files count west as positive.
      size_t slash = inner.find('/');
      auto lat = slash == std::string_view::npos ? std::nullopt
                                                 : ParseReal(inner.substr(0, slash), -90, 90);
      auto lon = lat ? ParseReal(inner.substr(slash + 1), -180, 180) : std::nullopt;
      ok = lat && lon;
      if (ok) {
        alias.latitude = Hundredths(*lat);
        alias.longitude = -Hundredths(*lon);
      }
    } else {
      // Only "~" can reach this branch, since every other opener without a partner was already
      // rejected above.
      auto v = ParseReal(inner, -14, 14);
      ok = v.has_value();
      if (ok) alias.utc_offset = MinutesEast(*v);
    }
    if (!ok) {
      *why = "alias " + Quoted(token) + " has a bad override";
      return std::nullopt;
    }
    // Drops the group up to and including its closing character; the loop goes on with the next
    // override.
    rest.remove_prefix(end + 1);
  }
  return alias;
}

// Parses the alias list (without the final ";"), tokens separated by any of `separators`.
void ParseAliases(std::string_view list, std::string_view separators, const std::string& where,
                  CountryEntity* entity, std::vector<std::string>* messages) {
  // Empty tokens are skipped, whether they come from runs of separators or from the comma the
  // cty.dat reader adds after each line. A bad alias costs only itself: the entity keeps its other
  // aliases. When `messages` is null, failures are dropped silently.
  size_t pos = 0;
  while (pos < list.size()) {
    size_t end = list.find_first_of(separators, pos);
    if (end == std::string_view::npos) end = list.size();
    std::string_view token = Trim(list.substr(pos, end - pos));
    pos = end + 1;
    if (token.empty()) continue;
    std::string why;
    if (auto alias = ParseAlias(token, &why)) {
      entity->aliases.push_back(std::move(*alias));
    } else if (messages) {
      messages->push_back(where + ": " + why + ", skipped");
    }
  }
}

// The fields shared by both formats. Returns an error text, or "" when all were good.
std::string FillEntity(std::string_view primary, std::string_view name, std::string_view continent,
                       std::string_view cq, std::string_view itu, std::string_view lat,
                       std::string_view lon, std::string_view tz, CountryEntity* e) {
  // The parameter order lets each format pass its own field positions. Checks run in order and the
  // first failure is returned. The numeric fields of `e` are only written after every check has
  // passed, and callers discard `e` on any failure.
  primary = Trim(primary);
  if (!primary.empty() && primary[0] == '*') {
    e->wae_only = true;
    primary.remove_prefix(1);
  }
  if (primary.empty()) return "no primary prefix";
  for (char c : primary) {
    if (!IsCallText(c)) return "primary prefix " + Quoted(primary) + " is malformed";
  }
  e->primary = UpperCase1252(primary);
  e->name = std::string(Trim(name));
  if (e->name.empty()) return "no country name";
  e->continent = std::string(Trim(continent));
  if (!IsContinent(e->continent)) return "unknown continent " + Quoted(e->continent);
  auto cq_zone = ParseInt(cq, 1, kMaxCqZone);
  if (!cq_zone) return "CQ zone " + Quoted(Trim(cq)) + " is not a zone";
  auto itu_zone = ParseInt(itu, 1, kMaxItuZone);
  if (!itu_zone) return "ITU zone " + Quoted(Trim(itu)) + " is not a zone";
  auto latitude = ParseReal(lat, -90, 90);
  auto longitude = ParseReal(lon, -180, 180);
  if (!latitude || !longitude) return "position is not a number";
  auto offset = ParseReal(tz, -14, 14);
  if (!offset) return "time offset " + Quoted(Trim(tz)) + " is not a number";
  e->cq_zone = *cq_zone;
  e->itu_zone = *itu_zone;
  e->latitude = Hundredths(*latitude);
  // Negated to count east as positive: a file longitude of -13.4 gives 1340.
  e->longitude = -Hundredths(*longitude);
  e->utc_offset = MinutesEast(*offset);
  return "";
}

// Calls fn(line_number, line) for every line (CR LF or LF).
template <typename Fn>
void ForEachLine(std::string_view text, Fn fn) {
  // Lines are numbered from 1, counting blank lines too. A text ending in "\n" yields no empty
  // last line, because the loop stops when pos reaches the end.
  int number = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    fn(++number, text.substr(pos, end - pos));
    pos = end + 1;
  }
}

// Empty fields are kept and at least one part is always returned: "a,,b" gives three parts, and
// "x:" gives "x" and "".
std::vector<std::string_view> Split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  size_t pos = 0;
  while (true) {
    size_t end = s.find(separator, pos);
    if (end == std::string_view::npos) {
      parts.push_back(s.substr(pos));
      return parts;
    }
    parts.push_back(s.substr(pos, end - pos));
    pos = end + 1;
  }
}

bool IsDatHeader(std::string_view line) {
  std::string_view t = Trim(line);
  if (t.empty() || t.back() != ':') return false;
  // Nine parts means exactly eight colons, the last being the trailing ":", so the ninth part is
  // empty.
  return Split(t, ':').size() == 9;
}

}  // namespace

std::vector<CountryEntity> ParseCtyCsv(std::string_view text, std::vector<std::string>* messages) {
  std::vector<CountryEntity> entities;
  ForEachLine(text, [&](int number, std::string_view line) {
    line = Trim(line);
    if (line.empty()) return;
    // The line number is taken before any check, so every message of this line names it.
    const std::string where = "cty.csv line " + std::to_string(number);
    auto fail = [&](const std::string& why) {
      if (messages) messages->push_back(where + ": " + why + ", line skipped");
    };
    std::vector<std::string_view> f = Split(line, ',');
    // Exactly ten fields are required, so a name or alias field that itself holds a comma makes
    // the whole line fail.
    if (f.size() != 10) {
      fail("10 fields expected, " + std::to_string(f.size()) + " found");
      return;
    }
    CountryEntity e;
    e.line = number;
    // The DXCC number is a field only cty.csv has, so it is checked here rather than in
    // FillEntity.
    auto dxcc = ParseInt(f[2], 1, kMaxDxcc);
    if (!dxcc) {
      fail("DXCC number " + Quoted(Trim(f[2])) + " is not a number from 1 to 999");
      return;
    }
    e.dxcc = *dxcc;
    // Field mapping of cty.csv: 0 primary, 1 name, 3 continent, 4 CQ, 5 ITU, 6 latitude, 7
    // longitude, 8 time offset.
    std::string why = FillEntity(f[0], f[1], f[3], f[4], f[5], f[6], f[7], f[8], &e);
    if (!why.empty()) {
      fail(why);
      return;
    }
    std::string_view aliases = Trim(f[9]);
    if (aliases.empty() || aliases.back() != ';') {
      fail("alias list does not end with \";\"");
      return;
    }
    // The ";" is removed before the list is split at blanks and tabs.
    aliases.remove_suffix(1);
    ParseAliases(aliases, " \t", where, &e, messages);
    entities.push_back(std::move(e));
  });
  return entities;
}

// The reader is in one of three states: between entities (both flags false), collecting the
// aliases of `current`, or skipping the aliases of a bad header. Between entities, any non-blank
// line is taken as a header, so a stray line gets a header message and its text is then skipped up
// to the next ";".
std::vector<CountryEntity> ParseCtyDat(std::string_view text, std::vector<std::string>* messages) {
  std::vector<CountryEntity> entities;
  CountryEntity current;
  std::string aliases;
  bool in_entity = false;  // a good header was read, its aliases are being collected
  bool skipping = false;   // a bad header was read: skip up to its ";"
  auto unterminated = [&] {
    if (messages) {
      messages->push_back("cty.dat line " + std::to_string(current.line) +
                          ": alias list does not end with \";\", entity skipped");
    }
  };
  auto start_entity = [&](int number, std::string_view line) {
    std::vector<std::string_view> f = Split(Trim(line), ':');
    CountryEntity e;
    e.line = number;
    std::string why = f.size() != 9
                          ? "8 fields ending in \":\" expected"
                          : FillEntity(f[7], f[0], f[3], f[1], f[2], f[4], f[5], f[6], &e);
    if (!why.empty()) {
      if (messages) {
        messages->push_back("cty.dat line " + std::to_string(number) + ": " + why +
                            ", entity skipped");
      }
      in_entity = false;
      // The alias lines of a bad header are skipped up to its ";", so that they are not each taken
      // for a header.
      skipping = true;
      return;
    }
    current = std::move(e);
    aliases.clear();
    in_entity = true;
    skipping = false;
  };
  ForEachLine(text, [&](int number, std::string_view line) {
    if (!in_entity && !skipping) {
      if (!Trim(line).empty()) start_entity(number, line);
      return;
    }
    if (IsDatHeader(line)) {
      // A header where aliases were expected: the list before it never ended.
      if (in_entity) unterminated();
      start_entity(number, line);
      return;
    }
    size_t semicolon = line.find(';');
    if (in_entity) {
      // Only text before ";" is taken. The comma added after each line makes a line break act as a
      // separator even when the line does not end in ",".
      aliases.append(line.substr(0, semicolon));
      aliases.push_back(',');
    }
    // No ";" yet, so the list goes on in the next line.
    if (semicolon == std::string_view::npos) return;
    if (in_entity) {
      // The message names the header's line, not the line of the ";".
      ParseAliases(aliases, ",", "cty.dat line " + std::to_string(current.line), &current,
                   messages);
      entities.push_back(std::move(current));
      current = CountryEntity();
    }
    // After a ";" the reader is between entities again, whether the entity was kept or skipped.
    in_entity = false;
    skipping = false;
  });
  // The text ended while aliases were still being collected, so the last entity is dropped with a
  // message.
  if (in_entity) unterminated();
  return entities;
}

bool LooksLikeCtyDat(std::string_view text) {
  bool result = false;
  bool decided = false;
  // ForEachLine cannot stop early, so `decided` makes every line after the first non-blank one a
  // no-op. An empty or all-blank text gives false, meaning cty.csv.
  ForEachLine(text, [&](int, std::string_view line) {
    if (decided || Trim(line).empty()) return;
    decided = true;
    result = IsDatHeader(line);
  });
  return result;
}

}  // namespace korvelant

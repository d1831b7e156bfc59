// korvelant-cli catalogue: prints the contest definition that the catalogue builds for a contest
// type and class, one "Field=value" line per field (see catalogue/definition_listing.h).
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/contest_catalogue.h"
#include "catalogue/definition_listing.h"
#include "config/contest_record.h"
#include "base/clock.h"
#include "base/code_page.h"
#include "base/date_time.h"
#include "tools/cli_support.h"

namespace korvelant::cli {
namespace {

// Printed after "usage:" when the positional words are wrong, and registered below as the
// command's help text.
constexpr const char* kUsage =
    "  catalogue CODE [CLASS] [--start-date DD.MM.YYYY] [--today DD.MM.YYYY] [--own-dok D]\n"
    "            [--own-postcode P] [--own-ldk L] [--extra-number N] [--club-code C]\n"
    "            [--locator LOC]\n"
    "      prints the contest definition of contest type CODE for class CLASS (default 0,\n"
    "      no class picked), one Field=value line per field; today is the computer's date\n"
    "      unless --today gives it";

// Capacity of the suite settings' own locator.
constexpr size_t kOwnLocatorLength = 6;

// Every problem with the arguments goes through here, so each one exits with kExitUsage (64) after
// its message.
int Fail(const std::string& text) {
  std::fprintf(Err(), "korvelant-cli catalogue: %s\n", text.c_str());
  return kExitUsage;
}

// from_chars must use up the whole text, so "12x" and "+5" are refused. A value that overflows T
// gives an error code and is refused too. Both bounds are inclusive.
template <typename T>
std::optional<T> ParseInteger(const std::string& text, T low, T high) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// Reads the options and one or two positional words, fills CatalogueInputs, builds the definition
// and prints its lines as UTF-8; every argument problem ends the command before the build.
int RunCatalogue(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  CatalogueInputs in;
  std::optional<int32_t> today;

  // A text option: taken as UTF-8, stored as the contest record would hold it.
  auto text_option = [&](const std::string& name, const std::string& value, size_t capacity,
                         std::string& field) -> bool {
    // The length is checked after the conversion to Windows-1252, so "ü" (two UTF-8 bytes) counts
    // as one character. Example: a six-character locator passes, a seven-character one fails.
    field = Utf8ToWindows1252(value);
    if (field.size() > capacity) {
      Fail(name + " holds at most " + std::to_string(capacity) + " characters");
      return false;
    }
    return true;
  };

  // Options may stand anywhere between the positional words.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!a.starts_with("--")) {
      positional.push_back(a);
      continue;
    }
    // An option given as the last word has no value.
    if (i + 1 >= args.size()) return Fail(a + " needs a value");
    // The next word is always taken as the value, even when it starts with "--".
    const std::string& v = args[++i];
    // Both date options are parsed the same way; when one is given twice, the later value wins.
    if (a == "--start-date" || a == "--today") {
      std::optional<int32_t> day = ParseDateText(v, "dd.mm.yyyy");
      if (!day) return Fail(a + ": \"" + v + "\" is no date of the form DD.MM.YYYY");
      if (a == "--today") {
        today = *day;
      } else {
        in.StartDate = *day;
      }
    } else if (a == "--own-dok") {
      if (!text_option(a, v, contest::kOwnDok.capacity, in.OwnDok)) return kExitUsage;
    } else if (a == "--own-postcode") {
      if (!text_option(a, v, contest::kOwnPostcode.capacity, in.OwnPostcode)) return kExitUsage;
    } else if (a == "--own-ldk") {
      if (!text_option(a, v, contest::kOwnLdk.capacity, in.OwnLdk)) return kExitUsage;
    } else if (a == "--club-code") {
      if (!text_option(a, v, contest::kClubCode.capacity, in.ClubCode)) return kExitUsage;
    } else if (a == "--locator") {
      if (!text_option(a, v, kOwnLocatorLength, in.OwnLocator)) return kExitUsage;
    } else if (a == "--extra-number") {
      std::optional<int32_t> n = ParseInteger<int32_t>(v, INT32_MIN, INT32_MAX);
      if (!n) return Fail(a + ": \"" + v + "\" is no whole number");
      in.ExtraNumber = *n;
    } else {
      return Fail("unknown option " + a);
    }
  }
  // Exactly one or two positional words: CODE and an optional CLASS.
  if (positional.empty() || positional.size() > 2) {
    std::fprintf(Err(), "usage:\n%s\n", kUsage);
    return kExitUsage;
  }
  // A code is one byte, so any longer word, including a multi-byte UTF-8 character, is refused.
  if (positional[0].size() != 1) {
    return Fail("a contest type code is one character, not \"" + positional[0] + "\"");
  }
  const char code = positional[0][0];
  uint8_t class_number = 0;
  if (positional.size() == 2) {
    // The range 0 to 255 fits the uint8_t cast below without loss.
    std::optional<int> c = ParseInteger<int>(positional[1], 0, 255);
    if (!c) return Fail("the class is a number from 0 to 255, not \"" + positional[1] + "\"");
    class_number = static_cast<uint8_t>(*c);
  }
  in.Today = today ? *today : CurrentClock().Today();

  // A missing entry only prints a warning; the definition is still built and printed.
  if (!HasCatalogueEntry(code)) {
    std::fprintf(Err(), "korvelant-cli catalogue: contest type \"%c\" has no catalogue entry\n",
                 code);
  }
  CatalogueBuild build = BuildContestDefinition(code, class_number, in);
  // The information message the program shows in a box goes to stderr here.
  if (!build.Message.empty()) {
    std::fprintf(Err(), "%s\n", Windows1252ToUtf8(build.Message).c_str());
  }
  for (const auto& line : DefinitionLines(build)) {
    std::fprintf(Out(), "%s\n", Windows1252ToUtf8(line).c_str());
  }
  // Exits with 1 when the output cannot be flushed, so a failed write is not reported as success.
  return std::fflush(Out()) == 0 ? 0 : 1;
}

// This object is constructed before main runs and adds the command to Commands().
CliRegistration reg({"catalogue", kUsage, RunCatalogue});

}  // namespace
}  // namespace korvelant::cli

/*
 * Checks the Cabrillo 3.0 and ADIF 3 writers: whole files against expected files, the rules a
 * contest robot applies, and the helpers that map contest names, class categories, frequencies,
 * modes and bands. WriteCabrillo3 and WriteAdif3 run each writer over an in-memory log with
 * default options. ReadAdifFields parses the ADIF output by declared field lengths, as a standard
 * reader does, so that every value can be compared with the log.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "memory_log.h"
#include "output/adif3_writer.h"
#include "output/cabrillo3_writer.h"

namespace korvelant::formats {
namespace {

std::string WriteCabrillo3(const ExportContext& context, std::vector<QsoRecord> log) {
  MemoryQsoSource qsos(std::move(log));
  std::ostringstream out;
  EXPECT_TRUE(WriteCabrillo3File(context, qsos, ExportOptions{}, out).ok());
  return out.str();
}

std::string WriteAdif3(const ExportContext& context, std::vector<QsoRecord> log) {
  MemoryQsoSource qsos(std::move(log));
  std::ostringstream out;
  EXPECT_TRUE(WriteAdif3File(context, qsos, ExportOptions{}, out).ok());
  return out.str();
}

// The value is whatever follows "TAG: " on the first line that starts that way; "(missing)" marks
// an absent tag, as expected for CATEGORY-POWER in the AGCW class.
std::string TagValue(const std::string& file, const std::string& tag) {
  for (const std::string& line : CrLfLines(file)) {
    if (line.rfind(tag + ": ", 0) == 0) return line.substr(tag.size() + 2);
  }
  return "(missing)";
}

TEST(Cabrillo3File, NordseeLogByteForByte) {
  EXPECT_EQ(WriteCabrillo3(NordseeContext(), NordseeLog()), ExpectedFile("nordsee_I.cbr"));
}

// What a contest robot checks: the version line first, the contest name's characters, QSO lines
// of the public layout in time order, the end line last.
TEST(Cabrillo3File, RobotRules) {
  const std::string file = WriteCabrillo3(AgcwContext(), AgcwLog());
  const std::vector<std::string> lines = CrLfLines(file);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), "START-OF-LOG: 3.0");
  EXPECT_EQ(lines.back(), "END-OF-LOG:");
  // The contest name may hold only 1 to 32 capital letters, digits and hyphens.
  EXPECT_TRUE(std::regex_match(TagValue(file, "CONTEST"), std::regex("[A-Z0-9-]{1,32}")));
  EXPECT_EQ(TagValue(file, "CONTEST"), "AGCW-VHF-UHF-CONTEST-2008");
  EXPECT_EQ(TagValue(file, "CLAIMED-SCORE"), "605");  // no multipliers: the points
  EXPECT_EQ(TagValue(file, "CATEGORY-BAND"), "2M");
  EXPECT_EQ(TagValue(file, "CATEGORY-POWER"), "(missing)");
  // The frequency field allows a "G" suffix for microwave bands such as "1.2G", and the mode must
  // be one of the five Cabrillo codes.
  const std::regex qso_line(
      "QSO: +[0-9.G]+ (CW|PH|FM|RY|DG) \\d{4}-\\d{2}-\\d{2} \\d{4} \\S+ +\\S+ .*");
  std::vector<std::string> qsos;
  for (const std::string& line : lines) {
    if (line.rfind("QSO:", 0) != 0) continue;
    EXPECT_TRUE(std::regex_match(line, qso_line)) << line;
    qsos.push_back(line.substr(17, 15));  // date and time
  }
  ASSERT_EQ(qsos.size(), 4u);  // the band-change marker gives no line
  EXPECT_TRUE(std::is_sorted(qsos.begin(), qsos.end()));
  // The QSOs sort by time (17:05, 17:12, 17:20, 17:31), so DL3DEF at 17:20 is third from the end,
  // before DK4GHI and the end line; its empty class letter is written as "-".
  EXPECT_EQ(lines[lines.size() - 3],
            "QSO:   144 CW 2008-10-03 1720 DL1NOR        599 003 A JO33PO DL3DEF        599 007 - "
            "JO31CD");
}

TEST(Cabrillo3File, ContestNames) {
  // The expected names show that "\xE4" becomes AE and the sharp s SS, that runs of blanks and
  // signs become one hyphen, and that outer blanks drop. Whole words are kept while they fit in 32
  // characters ("-DISTRIKTES" would pass 32), and a single longer word is cut at 32. The literal
  // is split after "\xDF" so that the following "e" is not read as part of the hex escape.
  const std::pair<const char*, const char*> cases[] = {
      {"Kurzwellenaktivit\xE4tstag des Distriktes Nordsee", "KURZWELLENAKTIVITAETSTAG-DES"},
      {"AGCW - VHF/UHF-Contest 2008", "AGCW-VHF-UHF-CONTEST-2008"},
      {"  MVP-Contest 2010 ", "MVP-CONTEST-2010"},
      {"Gro\xDF"
       "e Ausschreibung",
       "GROSSE-AUSSCHREIBUNG"},
      {"Einwortnamelaengeralsdreiunddreissigzeichen", "EINWORTNAMELAENGERALSDREIUNDDREI"},
      {"", ""},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(CabrilloContestName(name), expected) << name;
}

TEST(Cabrillo3File, CategoriesTheClassImplies) {
  struct Case {
    const char* description;
    const char* name;
    bool listener;
    std::map<std::string, std::string> tags;
  };
  // The categories come from words in the class description and name: "multi operator" gives
  // MULTI-OP, "QRP" gives QRP, "HP" or "high Power" gives HIGH, and "Einmann" gives SINGLE-OP. A
  // listener log gives the SWL transmitter. Only the listed tags are compared, so a class may
  // yield further tags.
  const Case cases[] = {
      {"A: 80 m",
       "Klasse A",
       false,
       {{"CATEGORY-OPERATOR", "SINGLE-OP"}, {"CATEGORY-MODE", "MIXED"}}},
      {"Portable, multi operator, low power, non-assisted",
       "",
       false,
       {{"CATEGORY-OPERATOR", "MULTI-OP"},
        {"CATEGORY-POWER", "LOW"},
        {"CATEGORY-STATION", "PORTABLE"},
        {"CATEGORY-ASSISTED", "NON-ASSISTED"}}},
      {"1. QRP = bis 5 W Output", "Klasse 1", false, {{"CATEGORY-POWER", "QRP"}}},
      {"3. HP = mehr als 100 W Output (high Power)", "", false, {{"CATEGORY-POWER", "HIGH"}}},
      {"A - Einmannstationen", "", false, {{"CATEGORY-OPERATOR", "SINGLE-OP"}}},
      {"SWL", "SWL", true, {{"CATEGORY-TRANSMITTER", "SWL"}}},
  };
  for (const Case& c : cases) {
    ExportContext context = NordseeContext();
    context.definition.Classes[0].Description = c.description;
    context.definition.Classes[0].Name = c.name;
    context.definition.ListenerLog = c.listener;
    std::map<std::string, std::string> got;
    for (const auto& [tag, value] : CabrilloCategories(context)) got[tag] = value;
    // A tag the class does not produce reads as "" through operator[], so it fails the comparison
    // instead of being skipped.
    for (const auto& [tag, value] : c.tags) EXPECT_EQ(got[tag], value) << c.description;
  }
}

TEST(Cabrillo3File, FrequencyAndModeFields) {
  // A stored MHz value is written in kHz only if it lies in the QSO's band (3.561 gives 3561); a
  // zero or off-band value (7.01 on 80 m) falls back to a fixed kHz figure for the band. VHF bands
  // give whole MHz, and microwave bands a "G" figure.
  const std::pair<Qso, const char*> frequencies[] = {
      {{1, "X", "", "", 'b', "CW", "", "", 0, "", "", "", "", 3.561f}, "3561"},
      {{1, "X", "", "", 'b', "CW"}, "3500"},
      {{1, "X", "", "", 'b', "CW", "", "", 0, "", "", "", "", 7.01f}, "3500"},  // other band
      {{1, "X", "", "", 'a', "CW"}, "1815"},
      {{1, "X", "", "", 'k', "FM", "", "", 0, "", "", "", "", 144.3f}, "144"},
      {{1, "X", "", "", 'm', "CW"}, "1.2G"},
      {{1, "X", "", "", 's', "CW"}, "24G"},
  };
  for (const auto& [q, expected] : frequencies) {
    EXPECT_EQ(Cabrillo3Frequency(Make(q)), expected) << q.band;
  }
  // SSB and AM both become PH, and every digital mode except RTTY becomes DG.
  const std::pair<const char*, const char*> modes[] = {
      {"CW", "CW"},   {"SSB", "PH"},  {"AM", "PH"}, {"FM", "FM"},
      {"RTTY", "RY"}, {"DIGI", "DG"}, {"PR", "DG"}, {"FSK441", "DG"},
  };
  for (const auto& [mode, expected] : modes) EXPECT_EQ(Cabrillo3Mode(mode), expected) << mode;
}

TEST(Adif3File, NordseeLogByteForByte) {
  EXPECT_EQ(WriteAdif3(NordseeContext(), NordseeLog()), ExpectedFile("nordsee_I.adif3.adi"));
}

// Reads every "<NAME:n>" field of a file as a standard reader does: n bytes of value.
std::vector<std::pair<std::string, std::string>> ReadAdifFields(const std::string& file) {
  // A specifier without a colon, such as a header or record end, gets an empty value, and scanning
  // resumes after its ">". Otherwise the value is exactly n bytes after ">", and the next search
  // starts past it, so "<CALL:6>DL1ABC" gives ("CALL", "DL1ABC"). A multibyte character therefore
  // has to be counted in bytes, not characters.
  std::vector<std::pair<std::string, std::string>> fields;
  size_t at = file.find('<');
  while (at != std::string::npos) {
    const size_t close = file.find('>', at);
    const std::string specifier = file.substr(at + 1, close - at - 1);
    const size_t colon = specifier.find(':');
    if (colon == std::string::npos) {
      fields.emplace_back(specifier, "");
      at = file.find('<', close);
      continue;
    }
    const size_t length = std::stoul(specifier.substr(colon + 1));
    fields.emplace_back(specifier.substr(0, colon), file.substr(close + 1, length));
    at = file.find('<', close + 1 + length);
  }
  return fields;
}

TEST(Adif3File, StandardReaderGetsEveryValueBack) {
  const std::string file = WriteAdif3(NordseeContext(), NordseeLog());
  const auto fields = ReadAdifFields(file);
  std::vector<std::string> names, calls;
  for (const auto& [name, value] : fields) {
    if (name == "NAME") names.push_back(value);
    if (name == "CALL") calls.push_back(value);
    // Nothing but a record end or the next field follows a value.
    EXPECT_EQ(value.find('<'), std::string::npos) << name;
  }
  // The calls follow time order (08:02, 08:07, 08:15, 08:30); PA3XYZ has no name, so only three
  // names appear. The one-byte "\xF6" of the log must come out as the two UTF-8 bytes C3 B6.
  EXPECT_EQ(names, (std::vector<std::string>{"Hans", "Eva", "J\xC3\xB6rg"}));
  EXPECT_EQ(calls, (std::vector<std::string>{"DL1ABC", "PA3XYZ", "DF0NORDSEE/P", "DJ9ZZ"}));
  EXPECT_EQ(fields.front().first, "ADIF_VER");
  EXPECT_EQ(fields.front().second, "3.1.4");
  EXPECT_EQ(fields[1], (std::pair<std::string, std::string>{"PROGRAMID", "Korvelant"}));
}

TEST(Adif3File, BandsAndModes) {
  // The band code '0' names no band and gives an empty text.
  EXPECT_EQ(Adif3Band('b'), "80m");
  EXPECT_EQ(Adif3Band('l'), "70cm");
  EXPECT_EQ(Adif3Band('r'), "2190m");
  EXPECT_EQ(Adif3Band('s'), "1.25cm");
  EXPECT_EQ(Adif3Band('0'), "");
  struct Case {
    const char* text;
    const char* mode;
    const char* submode;
  };
  // A sideband or PSK variant keeps its text as submode under its general mode, PR becomes PKT,
  // and DIGI maps to no mode at all.
  const Case cases[] = {
      {"CW", "CW", ""},          {"SSB", "SSB", ""},       {"USB", "SSB", "USB"}, {"PR", "PKT", ""},
      {"PSK31", "PSK", "PSK31"}, {"FSK441", "FSK441", ""}, {"DIGI", "", ""},
  };
  for (const Case& c : cases) {
    const Adif3Mode m = Adif3ModeOf(c.text);
    EXPECT_EQ(m.mode, c.mode) << c.text;
    EXPECT_EQ(m.submode, c.submode) << c.text;
  }
}

// The sent serial "599001/A/JO33PO" gives STX 1, and each received serial loses its leading zeros
// ("004" gives 4). SRX_STRING carries the received exchange without the report, 12 bytes for
// "004/B/JO31AB".
TEST(Adif3File, SerialNumbersOfAVhfContest) {
  const std::string file = WriteAdif3(AgcwContext(), AgcwLog());
  const auto fields = ReadAdifFields(file);
  std::vector<std::string> stx, srx;
  for (const auto& [name, value] : fields) {
    if (name == "STX") stx.push_back(value);
    if (name == "SRX") srx.push_back(value);
  }
  EXPECT_EQ(stx, (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(srx, (std::vector<std::string>{"4", "17", "7", "12"}));
  EXPECT_NE(file.find("<SRX_STRING:12>004/B/JO31AB"), std::string::npos);
}

}  // namespace
}  // namespace korvelant::formats

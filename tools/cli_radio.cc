// korvelant-cli radio: the amateur-radio routines of the module on their own, for checking what
// the program makes of a band text, a typed frequency, a locator pair, a call sign or a typed
// date or time.
//
//   radio band TEXT          the band a text names and what the frequency field makes of it
//   radio locator LOC [LOC]  coordinates of a locator; with two, distance and bearing
//   radio call CALL          base call, other part and the dropped suffix's flag
//   radio date TEXT          completed date input and its day number
//   radio time TEXT          completed time input and its seconds since midnight
//
// Arguments are read as UTF-8 and converted to the Windows-1252 texts the module works on.
// Exit status: 0 done; 1 the text was not understood; 64 bad arguments.
#include <cstdio>
#include <string>
#include <vector>

#include "radio/band.h"
#include "radio/call_sign.h"
#include "base/code_page.h"
#include "base/date_time.h"
#include "radio/locator.h"
#include "base/text.h"
#include "tools/cli_support.h"

namespace korvelant::cli {
namespace {

constexpr int kExitNotUnderstood = 1;

constexpr const char* kUsage =
    "  radio band TEXT      the band TEXT names (\"80\", \"70cm\", \"1,2\") and what the "
    "frequency\n"
    "                       field makes of TEXT as a number (MHz, kHz or band number)\n"
    "  radio locator LOC [LOC2]\n"
    "                       coordinates of LOC; with LOC2 the distance (km) and bearing\n"
    "  radio call CALL      base call and other part of CALL (\"PA/DL1ABC/P\")\n"
    "  radio date TEXT      completes shortened date input (\"1.3\") and reads it\n"
    "  radio time TEXT      completes shortened time input (\"930\") and reads it";

void Print(const std::string& windows_text) {
  PrintLine(windows_text);
}

std::string Number(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

int Band(const std::string& text) {
  int status = kExitNotUnderstood;
  BandCode code = BandCodeFromText(text);
  if (code != kNoBand) {
    Print("band text: " + std::string(1, code) + " \"" + BandName(code) + "\", nominal " +
          Number(BandFrequencyFromText(text)) + " MHz");
    status = kExitOk;
  }
  DecimalResult typed = ParseDecimal(text);
  if (typed.error_position == 0 && !TrimBlanks(text).empty()) {
    double mhz = NormaliseFrequency(typed.value);
    BandCode band = BandCodeFromFrequency(mhz);
    Print("frequency: " + Number(mhz) + " MHz, " +
          (band == kBandOutside ? std::string("outside every band")
                                : "band " + std::string(1, band) + " \"" + BandName(band) + "\""));
    status = kExitOk;
  }
  if (status != kExitOk) Print("no band and no frequency: \"" + text + "\"");
  return status;
}

std::string Angle(int d, int m, int s, char hemisphere) {
  char text[64];
  std::snprintf(text, sizeof text, "%d\xB0 %02d' %02d\" %c", d, m, s, hemisphere);
  return text;
}

int Locator(const std::vector<std::string>& locs) {
  LocatorCoordinates c;
  if (!LocatorToCoordinates(locs[0], false, &c)) {
    Print("not a locator: \"" + locs[0] + "\"");
    return kExitNotUnderstood;
  }
  Print(
      UpperCase1252(locs[0]) + ": " +
      Angle(c.latitude_degrees, c.latitude_minutes, c.latitude_seconds, c.latitude_hemisphere) +
      ", " +
      Angle(c.longitude_degrees, c.longitude_minutes, c.longitude_seconds, c.longitude_hemisphere));
  if (locs.size() < 2) return kExitOk;
  LocatorPath p = LocatorDistance(locs[0], locs[1]);
  if (!p.ok) {
    Print("not a locator: \"" + locs[1] + "\"");
    return kExitNotUnderstood;
  }
  char text[128];
  std::snprintf(text, sizeof text, "distance %.1f km (QSO: %d km), bearing %.1f\xB0", p.distance_km,
                QsoDistanceKm(locs[0], locs[1]), p.bearing_deg);
  Print(text);
  return kExitOk;
}

int Call(const std::string& call) {
  CallParts parts = SplitCall(call);
  Print("base call: " + parts.home);
  Print("other part: " + parts.other);
  if (parts.suffix_flag) Print("suffix flag: on");
  return kExitOk;
}

int Date(const std::string& text) {
  std::string completed = CompleteDate(text);
  std::optional<int32_t> day = ParseDateText(completed, "dd.mm.yyyy");
  Print("completed: " + completed);
  if (!day) {
    Print("not a date");
    return kExitNotUnderstood;
  }
  Print("day number: " + std::to_string(*day));
  return kExitOk;
}

int Time(const std::string& text) {
  std::string completed = CompleteTime(text);
  std::string full = completed.size() == 5 ? completed + ":00" : completed;
  std::optional<int32_t> seconds = ParseTimeText(full, "hh:mm:ss");
  Print("completed: " + completed);
  if (!seconds) {
    Print("not a time");
    return kExitNotUnderstood;
  }
  Print("seconds: " + std::to_string(*seconds));
  return kExitOk;
}

int Radio(const std::vector<std::string>& args) {
  if (args.size() < 2) {
    std::fprintf(Err(), "usage:\n%s\n", kUsage);
    return kExitUsage;
  }
  std::vector<std::string> rest;
  for (size_t i = 1; i < args.size(); ++i) rest.push_back(Utf8ToWindows1252(args[i]));
  const std::string& what = args[0];
  if (what == "band" && rest.size() == 1) return Band(rest[0]);
  if (what == "locator" && rest.size() <= 2) return Locator(rest);
  if (what == "call" && rest.size() == 1) return Call(rest[0]);
  if (what == "date" && rest.size() == 1) return Date(rest[0]);
  if (what == "time" && rest.size() == 1) return Time(rest[0]);
  std::fprintf(Err(), "usage:\n%s\n", kUsage);
  return kExitUsage;
}

CliRegistration reg({"radio", kUsage, Radio});

}  // namespace
}  // namespace korvelant::cli

// Contests and QSOs for the multiplier and score tests.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "catalogue/contest_definition.h"
#include "config/contest_record.h"
#include "logging/qso_record.h"

namespace korvelant {

// A contest of type `type` with the multiplier kinds given, bands 80, 40, 10 m, 2 m, 70 cm.
struct TestContest {
  ContestDefinition definition;
  ContestRecord record;
};

inline TestContest MakeContest(char type, std::initializer_list<int> kinds, uint8_t scope = 0,
                               std::string_view bands = "bcikl") {
  TestContest c;
  for (int k : kinds) c.definition.MultiplierKinds.Insert(k);
  c.definition.MultiplierScope = scope;
  for (size_t i = 0; i < bands.size(); ++i) c.definition.Bands[i] = bands[i];
  c.definition.Modes[0] = "CW";
  c.definition.Modes[1] = "SSB";
  c.record.Set(contest::kContestType, type);
  return c;
}

// The fields a multiplier can come from.
struct QsoSpec {
  std::string call = "DL1ABC";
  char band = 'b';
  std::string mode = "CW";
  std::string dok{};
  std::string prefix{};  // MultiPrefix
  std::string locator{};
  std::string region{};  // RegionCode
  std::string continent = "EU";
  std::string call2{};
  std::string received = "599";  // the received report text
  uint16_t points = 1;
};

inline QsoRecord MakeRecord(const QsoSpec& s) {
  QsoRecord r;
  r.Set(qso::kCall, s.call);
  r.Set(qso::kBand, s.band);
  r.Set(qso::kMode, s.mode);
  r.WriteDok(s.dok);
  r.Set(qso::kMultiPrefix, s.prefix);
  r.Set(qso::kLocator, s.locator);
  r.Set(qso::kRegionCode, s.region);
  r.Set(qso::kContinent, s.continent);
  r.Set(qso::kCall2, s.call2);
  r.WriteReport(QsoReport::kReceived, s.received);
  r.Set(qso::kPoints, s.points);
  r.Set(qso::kQsoDate, 149295);
  r.Set(qso::kQsoTime, 8 * 3600);
  return r;
}

}  // namespace korvelant

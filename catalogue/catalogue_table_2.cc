// Catalogue entries I l Z C K A f Y O Q. `I` is the entry of this build's edition.
//
// Each block: names, default dates and times, offset to local time, classes, then the settings of
// all classes and those of each class group (a later group only names what differs from the
// first one). Settings not named stay empty, 0 or off.
#include "catalogue/catalogue_entry.h"

namespace korvelant::catalogue {
namespace {

const DokListData kDistrictIOnly{{}, "I"};

// Eight DOKs in element order plus district "I", used by entry l as both its multiplier and its
// area list. No element is "", so each DOK's element number is its place here. Inserting a DOK in
// the middle shifts the numbers of all the ones after it.
const DokListData kNordseeDoks{{"Z02", "Z31", "Z36", "Z43", "Z53", "Z65", "ND", "DVI"}, "I"};

// Carries two district letters, "DY", where every other list in this file carries one. Entry C
// uses it for both its multiplier and its area DOKs.
const DokListData kBrandenburgBerlinDoks{
    {"Z20", "Z86", "Z94", "BLN", "BRA", "DVD", "DVY", "YLY", "NOTY"}, "DY"};

// Used only as entry K's multiplier list. K names no AreaDoks setting, so its area list stays
// empty.
const DokListData kKoelnAachenDoks{{"Z12", "Z32", "Z37", "KA", "DVG"}, "G"};

// Entry Y's multiplier list with district "Z". Y's area list is the separate kDistrictZOnly below,
// which keeps the district letter but drops these DOKs.
const DokListData kVfdbDoks{{"VFDB", "DVZ", "CPU", "MKF09", "STORKOW800"}, "Z"};
// Holds only the district letter "Z". Y's area list therefore differs from its multiplier list
// only by having no DOK elements.
const DokListData kDistrictZOnly{{}, "Z"};

// Ten DOKs with district "M", used only as entry O's multiplier list. O sets no area list and
// excludes the operator's own DOK through ExcludedOwnDok().
const DokListData kSchleswigHolsteinDoks{
    {"Z10", "Z71", "Z79", "DVM", "ITU", "MF", "SH", "SHF", "YLM", "50IPASH"}, "M"};

// Entry Q's area list with district "T". Q sets neither multiplier DOKs nor multiplier kinds, so
// this list serves only the area setting.
const DokListData kSchwabenDoks{{"Z30", "DVT"}, "T"};

}  // namespace

// Appends ten entries, in the order I, l, Z, C, K, A, f, Y, O, Q, to the end of table and leaves
// earlier entries alone. Their place in the catalogue therefore depends on when the caller runs
// this relative to the other AddEntries parts. The designated initializers must follow
// CatalogueEntry's declaration order (plus_year right after contest_name) or the code does not
// compile. A field left out keeps its default, such as plus_year false or a class's period 0. The
// settings are std::function objects and change a BuildState only when called.
void AddEntriesItoQ(std::vector<CatalogueEntry>& table) {
  // Two classes and two periods. Group "0, 1" sets three modes and band "b", the band code of
  // period 1. Group "2" names only Bands("c"), so class 2 keeps those three modes and takes period
  // 2's band "c". Group "3 and higher" starts one past the two class rows and empties modes and
  // bands, so a class number without a row gets neither.
  table.push_back({
      .code = 'I',
      .contest_name = "Kurzwellenaktivitätstag des Distriktes Nordsee",
      .edition_name = "Korvelant KW Nordsee Version 2008-1.0",
      .start_date = "03.10.2008",
      .start_time = "08:00:00",
      .end_date = "03.10.2008",
      .end_time = "11:30:00",
      .offset_hours = -2,
      .classes = {{"A: 80 m", "Klasse A"}, {"B: 40 m", "Klasse B"}},
      .all_classes = {Period(1, "03.10.2008", "08:00:00", "10:00:00", "b"),
                      Period(2, "03.10.2008", "10:00:00", "11:30:00", "c"),
                      Dupe(DupeRule::kBandAndMode),
                      Outputs({Menu::kElogCover, Menu::kElogQsoList, Menu::kStf, Menu::kAdif,
                               Menu::kPaperCover, Menu::kPaperQsoList}),
                      MultiplierKinds({Multi::kDok}), Received(Ex::kDok), Sent(Ex::kDok),
                      SentValues(kOwnDok, kEmpty, kEmpty), MultiplierDoks(kDistrictIOnly),
                      AreaDoks(kDistrictIOnly), SetsStatisticsFlag()},
      .groups =
          {
              Group("0, 1", {Modes({"SSB", "CW", "DIGITAL"}), Bands("b")}),
              Group("2", {Bands("c")}),
              Group("3 and higher", {Modes({}), Bands("")}),
          },
  });

  // Seven sections over seven periods; periods 1 and 3 share band "b", and periods 2 and 4 share
  // "i". Each group applies on top of group "0, 1" only, not on the group before it. Group "3"
  // names just Modes({"CW"}) and so inherits Bands("b"), while group "4" must name Bands("i")
  // itself. Group "8 and higher" empties modes and bands past the seven rows.
  table.push_back({
      .code = 'l',
      .contest_name = "Aktivitätstag des Distriktes Nordsee",
      .edition_name = "Korvelant Nordsee Version 2009-1.0",
      .start_date = "03.10.2009",
      .start_time = "08:00:00",
      .end_date = "03.10.2009",
      .end_time = "11:30:00",
      .offset_hours = -2,
      .classes = {{"Sektion A: 80 m SSB", "Sektion A"},
                  {"Sektion B: 10 m ALL", "Sektion B"},
                  {"Sektion C: 80 m CW", "Sektion C"},
                  {"Sektion D: 10 m CW", "Sektion D"},
                  {"Sektion E: 2 m CW/SSB", "Sektion E"},
                  {"Sektion F: 70 cm CW/SSB", "Sektion F"},
                  {"Sektion G: 23 cm CW/SSB", "Sektion G"}},
      .all_classes = {Period(1, "03.10.2009", "08:00:00", "10:00:00", "b"),
                      Period(2, "03.10.2009", "10:00:00", "11:00:00", "i"),
                      Period(3, "03.10.2009", "11:00:00", "11:30:00", "b"),
                      Period(4, "03.10.2009", "11:30:00", "12:00:00", "i"),
                      Period(5, "03.10.2009", "12:00:00", "14:00:00", "k"),
                      Period(6, "03.10.2009", "14:00:00", "15:00:00", "l"),
                      Period(7, "03.10.2009", "15:00:00", "16:00:00", "m"),
                      Dupe(DupeRule::kBandAndMode),
                      Outputs({Menu::kElogCover, Menu::kElogQsoList, Menu::kAdif, Menu::kPaperCover,
                               Menu::kPaperQsoList}),
                      MultiplierKinds({Multi::kDok}), MultiplierNames({"DOK"}), Received(Ex::kDok),
                      Sent(Ex::kDok), SentValues(kOwnDok, kEmpty, kEmpty),
                      MultiplierDoks(kNordseeDoks), AreaDoks(kNordseeDoks), SetsStatisticsFlag()},
      .groups =
          {
              Group("0, 1", {Modes({"SSB"}), Bands("b")}),
              Group("2", {Modes({"SSB", "CW", "FM", "DIGITAL"}), Bands("i")}),
              Group("3", {Modes({"CW"})}),
              Group("4", {Modes({"CW"}), Bands("i")}),
              Group("5", {Modes({"CW", "SSB"}), Bands("k")}),
              Group("6", {Modes({"CW", "SSB"}), Bands("l")}),
              Group("7", {Modes({"CW", "SSB"}), Bands("m")}),
              Group("8 and higher", {Modes({}), Bands("")}),
          },
  });

  // There are no Period settings, so this entry defines no periods and its class rows select none.
  // Received fills all three exchange fields, but Sent names only two, which leaves sent field 4
  // without a kind. Group "3" names only ListenerLog(), so it keeps the modes and the five band
  // codes of group "0, 1, 2". Group "4 and higher" empties both.
  table.push_back({
      .code = 'Z',
      .contest_name = "IPARC-Contest",
      .edition_name = "Korvelant IPARC Version 2008-1.5",
      .start_date = "01.11.2008",
      .start_time = "06:00:00",
      .end_date = "02.11.2008",
      .end_time = "18:00:00",
      .offset_hours = -1,
      .classes = {{"A: Multi /Multi  Multi/Single, sowie Klub- und Sonderstationen ", "Klasse A"},
                  {"B: Single Op./ Single TRX", "Klasse B"},
                  {"C: SWL", "Klasse C"}},
      .all_classes = {Dupe(DupeRule::kBandAndMode),
                      Outputs({Menu::kElogCover, Menu::kElogQsoList, Menu::kStf, Menu::kAdif,
                               Menu::kPaperCover, Menu::kPaperQsoList}),
                      MultiplierKinds({Multi::kDxcc, Multi::kDlCounts, Multi::kUsState}),
                      MultiplierNames({"DXCC", "US-State"}),
                      Received(Ex::kSerialModeSeq, Ex::kCaptioned, Ex::kUsState),
                      Sent(Ex::kSerialModeSeq, Ex::kCaptioned), MultiplierFilter("IPA"),
                      PointsMarker("IPA"), ScorePerBand(), SetsStatisticsFlag()},
      .groups =
          {
              Group("0, 1, 2", {Modes({"SSB", "CW"}), Bands("bcegi")}),
              Group("3", {ListenerLog()}),
              Group("4 and higher", {Modes({}), Bands("")}),
          },
  });

  // With plus_year set, the start date's year follows the name. Sent is set per group, not for all
  // classes: group "0, 1" sends a DOK, group "2, 3" inherits that, and groups "4" and "5" send a
  // DOK plus a serial QSO number. Group "0, 1" turns BandFollowsPeriod on, so each later group
  // that must not follow the period names BandFollowsPeriod(false). Group "4" does not, so class 4
  // keeps it on, together with SSB, CW and bands "bc".
  table.push_back({
      .code = 'C',
      .contest_name = "Brandenburg-Berlin-Contest",
      .plus_year = true,
      .edition_name = "Korvelant BB Version 2008-1.0",
      .start_date = "07.12.2008",
      .start_time = "07:00:00",
      .end_date = "07.12.2008",
      .end_time = "11:00:00",
      .offset_hours = -1,
      .classes = {{"1: KW-Stationen", "Klasse 1"},
                  {"2: UKW-Stationen", "Klasse 2"},
                  {"3: UKW-Stationen, nur Zeugnisklasse E", "Klasse 3"},
                  {"4: SWL KW", "Klasse 4"},
                  {"5: SWL UKW", "Klasse 5"}},
      .all_classes = {Period(1, "07.12.2008", "07:00:00", "08:00:00", "b"),
                      Period(2, "07.12.2008", "08:00:00", "09:00:00", "b"),
                      Period(3, "07.12.2008", "09:00:00", "10:00:00", "c"),
                      Period(4, "07.12.2008", "10:00:00", "11:00:00", "c"),
                      Period(5, "07.12.2008", "08:00:00", "10:00:00", "kl"),
                      Dupe(DupeRule::kBandAndMode),
                      Outputs({Menu::kElogCover, Menu::kElogQsoList, Menu::kStf, Menu::kAdif,
                               Menu::kPaperCover, Menu::kPaperQsoList, Menu::kPaperBandList,
                               Menu::kPaperMultiList, Menu::kElogBandList}),
                      MultiplierKinds({Multi::kDok}), MultiplierNames({"DOK"}), Received(Ex::kDok),
                      SentValues(kOwnDok, kEmpty, kEmpty), MultiplierDoks(kBrandenburgBerlinDoks),
                      AreaDoks(kBrandenburgBerlinDoks), SetsStatisticsFlag()},
      .groups =
          {
              Group("0, 1",
                    {Sent(Ex::kDok), Modes({"SSB", "CW"}), Bands("bc"), BandFollowsPeriod()}),
              Group("2, 3", {Modes({"SSB", "CW", "FM"}), Bands("kl"), BandFollowsPeriod(false)}),
              Group("4", {Sent(Ex::kDok, Ex::kSerialQsoNo), ListenerLog()}),
              Group("5", {Sent(Ex::kDok, Ex::kSerialQsoNo), ListenerLog(),
                          Modes({"SSB", "CW", "FM"}), Bands("kl"), BandFollowsPeriod(false)}),
              Group("6 and higher", {Modes({}), Bands(""), BandFollowsPeriod(false)}),
          },
  });

  // Each class row selects a period. For example, class 3 ("C: 2m") selects period 1 on 15.11 with
  // band "k", and group "3" sets Bands("k") to match. Field 2 carries the serial number, typed per
  // QSO (kEmpty), and field 3 sends the own DOK. The CW groups "5" to "8" name only what differs
  // from group "0, 1", so group "5" keeps band "b".
  table.push_back({
      .code = 'K',
      .contest_name = "Herbst-Contest Köln-Aachen",
      .plus_year = true,
      .edition_name = "Korvelant Köln-Aachen Version 2008-1.0",
      .start_date = "15.11.2008",
      .start_time = "08:30:00",
      .end_date = "16.11.2008",
      .end_time = "20:30:00",
      .offset_hours = -1,
      .classes = {{"A: 80m  SSB", "Klasse A", 7},
                  {"B: 10m  SSB", "Klasse B", 5},
                  {"C:  2m (Fonie)SSB/FM", "Klasse C", 1},
                  {"D: 70cm (Fonie)SSB/FM", "Klasse D", 3},
                  {"E: 80m  CW", "Klasse E", 8},
                  {"F: 10m  CW", "Klasse F", 6},
                  {"G:  2m  CW", "Klasse G", 2},
                  {"H: 70cm CW", "Klasse H", 4}},
      .all_classes = {Period(1, "15.11.2008", "15:30:00", "17:00:00", "k"),
                      Period(2, "15.11.2008", "17:00:00", "18:00:00", "k"),
                      Period(3, "15.11.2008", "18:00:00", "19:30:00", "l"),
                      Period(4, "15.11.2008", "19:30:00", "20:30:00", "l"),
                      Period(5, "16.11.2008", "08:30:00", "10:00:00", "i"),
                      Period(6, "16.11.2008", "10:00:00", "11:00:00", "i"),
                      Period(7, "16.11.2008", "14:00:00", "15:30:00", "b"),
                      Period(8, "16.11.2008", "15:30:00", "16:30:00", "b"),
                      Dupe(DupeRule::kBandAndMode),
                      Outputs({Menu::kElogCover, Menu::kElogQsoList, Menu::kStf, Menu::kAdif,
                               Menu::kPaperCover, Menu::kPaperQsoList}),
                      MultiplierKinds({Multi::kDok}), MultiplierNames({"DOK"}),
                      Received(Ex::kSerialBandSeq, Ex::kDok), Sent(Ex::kSerialBandSeq, Ex::kDok),
                      SentValues(kEmpty, kOwnDok, kEmpty), MultiplierDoks(kKoelnAachenDoks),
                      SetsStatisticsFlag()},
      .groups =
          {
              Group("0, 1", {Modes({"SSB"}), Bands("b")}),
              Group("2", {Bands("i")}),
              Group("3", {Modes({"SSB", "FM"}), Bands("k")}),
              Group("4", {Modes({"SSB", "FM"}), Bands("l")}),
              Group("5", {Modes({"CW"})}),
              Group("6", {Modes({"CW"}), Bands("i")}),
              Group("7", {Modes({"CW"}), Bands("k")}),
              Group("8", {Modes({"CW"}), Bands("l")}),
              Group("9 and higher", {Modes({}), Bands("")}),
          },
  });

  // This entry sets no multiplier kinds, exchange kinds or statistics flag, and it uses
  // DupeRule::kBand where most entries here use kBandAndMode. The own LDK is set as the sent value
  // in group "0, 1, 2, 3". Group "4" inherits it along with CW and bands "bc". Group "5 and
  // higher" must name NoSentValues() to drop it, besides emptying modes and bands.
  table.push_back({
      .code = 'A',
      .contest_name = "Deutscher Telegraphie-Contest",
      .plus_year = true,
      .edition_name = "Korvelant CW Version 2009-1.0",
      .start_date = "03.10.2009",
      .start_time = "07:00:00",
      .end_date = "03.10.2009",
      .end_time = "10:00:00",
      .offset_hours = -2,
      .classes = {{"1. QRP = bis 5 W Output", "Klasse 1"},
                  {"2. LP = 5 bis 100 W Output (low Power)", "Klasse 2"},
                  {"3. HP = mehr als 100 W Output (high Power)", "Klasse 3"},
                  {"4. SWL", "Klasse 4"}},
      .all_classes = {Dupe(DupeRule::kBand),
                      Outputs({Menu::kElogCover, Menu::kElogQsoList, Menu::kStf, Menu::kAdif,
                               Menu::kPaperCover, Menu::kPaperQsoList, Menu::kPaperBandList})},
      .groups =
          {
              Group("0, 1, 2, 3",
                    {SentValues(kOwnLdk, kEmpty, kEmpty), Modes({"CW"}), Bands("bc")}),
              Group("4", {ListenerLog()}),
              Group("5 and higher", {NoSentValues(), Modes({}), Bands("")}),
          },
  });

  // Modes and bands are set for all classes, so group "0, 1, 2, 3, 5 and higher" needs no settings
  // of its own. Its "5 and higher" part means numbers past the four rows keep CW on "bce" instead
  // of being emptied as in the other entries. Group "4" only turns on the listener log. Sent field
  // 3 is ExtraNumber as digits and stays empty until a positive number is entered.
  table.push_back({
      .code = 'f',
      .contest_name = "Happy New Year-Contest",
      .plus_year = true,
      .edition_name = "Korvelant HappyNewYear Version 2008-1.2",
      .start_date = "01.01.2009",
      .start_time = "07:00:00",
      .end_date = "01.01.2009",
      .end_time = "10:00:00",
      .offset_hours = -2,
      .classes = {{"1: über 150W Output oder 300W Input", "Klasse 1"},
                  {"2: max. 150W Output oder 300W Input", "Klasse 2"},
                  {"3: max. 5W Output oder 10W Input", "Klasse 3"},
                  {"4: SWL", "Klasse 4"}},
      .all_classes = {Dupe(DupeRule::kBand),
                      Outputs({Menu::kElogCover, Menu::kElogQsoList, Menu::kStf, Menu::kAdif,
                               Menu::kPaperCover, Menu::kPaperQsoList, Menu::kPaperBandList}),
                      MultiplierKinds({Multi::kMemberNumber}), MultiplierNames({"AGCW"}),
                      Received(Ex::kSerialQsoNo, Ex::kMemberNumber),
                      Sent(Ex::kSerialQsoNo, Ex::kMemberNumber),
                      SentValues(kEmpty, kContestNumber, kEmpty), Modes({"CW"}), Bands("bce"),
                      SetsStatisticsFlag()},
      .groups =
          {
              Group("0, 1, 2, 3, 5 and higher", {}),
              Group("4", {ListenerLog()}),
          },
  });

  // Six classes, each selecting the period of its own number on one of three dates, although the
  // entry's default dates cover only 14.02. Group "0, 1" sets up a DOK exchange. Groups "3" and
  // "4" switch to DOK plus locator and send the first four characters of the own locator. Groups
  // "5" and "6" apply on top of "0, 1", not of "3" or "4", so they have the DOK-only exchange;
  // group "5" keeps band "c". Group "7 and higher" also empties the multiplier kinds set in group
  // "0, 1".
  table.push_back({
      .code = 'Y',
      .contest_name = "VFDB-Contest",
      .edition_name = "Korvelant VFDB Version 2009-3.5",
      .start_date = "14.02.2009",
      .start_time = "12:00:00",
      .end_date = "14.02.2009",
      .end_time = "16:00:00",
      .offset_hours = -1,
      .classes = {{"1: 14.02. 12.00-14.00 40 m SSB", "", 1},
                  {"2: 14.02. 14.00-16.00 80 m SSB", "", 2},
                  {"3: 13.06. 12.00-14.00 2 m SSB/CW", "", 3},
                  {"4: 13.06. 14.00-16.00 70 cm SSB/CW", "", 4},
                  {"5: 10.10. 12.00-14.00 40 m CW", "", 5},
                  {"6: 10.10. 14.00-16.00 80 m CW", "", 6}},
      .all_classes = {Period(1, "14.02.2009", "12:00:00", "14:00:00", "c"),
                      Period(2, "14.02.2009", "14:00:00", "16:00:00", "b"),
                      Period(3, "13.06.2009", "12:00:00", "14:00:00", "k"),
                      Period(4, "13.06.2009", "14:00:00", "16:00:00", "l"),
                      Period(5, "10.10.2009", "12:00:00", "14:00:00", "c"),
                      Period(6, "10.10.2009", "14:00:00", "16:00:00", "b"),
                      Dupe(DupeRule::kBandAndMode),
                      Outputs({Menu::kElogCover, Menu::kElogQsoList, Menu::kStf, Menu::kAdif,
                               Menu::kPaperCover, Menu::kPaperQsoList}),
                      MultiplierDoks(kVfdbDoks), AreaDoks(kDistrictZOnly), SetsStatisticsFlag()},
      .groups =
          {
              Group("0, 1", {MultiplierKinds({Multi::kDok}), MultiplierNames({"DOK"}),
                             Received(Ex::kDok), Sent(Ex::kDok),
                             SentValues(kOwnDok, kEmpty, kEmpty), Modes({"SSB"}), Bands("c")}),
              Group("2", {Bands("b")}),
              Group(
                  "3",
                  {MultiplierKinds({Multi::kDok, Multi::kLocator}), MultiplierNames({"DOK", "Loc"}),
                   Received(Ex::kDok, Ex::kLocator), Sent(Ex::kDok, Ex::kLocator),
                   SentValues(kOwnDok, kOwnLocatorFour, kEmpty), Modes({"SSB", "CW"}), Bands("k")}),
              Group(
                  "4",
                  {MultiplierKinds({Multi::kDok, Multi::kLocator}), MultiplierNames({"DOK", "Loc"}),
                   Received(Ex::kDok, Ex::kLocator), Sent(Ex::kDok, Ex::kLocator),
                   SentValues(kOwnDok, kOwnLocatorFour, kEmpty), Modes({"SSB", "CW"}), Bands("l")}),
              Group("5", {Modes({"CW"})}),
              Group("6", {Modes({"CW"}), Bands("b")}),
              Group("7 and higher", {MultiplierKinds({}), Modes({}), Bands("")}),
          },
  });

  // Fourteen class rows, seven per day. Rows 1–7 select periods 1, 2 or 5 of 08.11, and rows 8–14
  // select periods 3, 4 or 6 of 09.11. Each group therefore lists one section for both days, as
  // "0, 1, 8" does for section A. Group "3, 5, 10, 12" covers sections C and E and adds a third
  // exchange field, sending the full own locator. Group "4, 11" names only modes, so it keeps band
  // codes "cb" and the DOK-only exchange of group "0, 1, 8".
  table.push_back({
      .code = 'O',
      .contest_name = "Aktivitätswochenende SH",
      .edition_name = "Korvelant SH Version 2008-1.5",
      .start_date = "08.11.2008",
      .start_time = "09:00:00",
      .end_date = "09.11.2008",
      .end_time = "18:00:00",
      .offset_hours = -1,
      .classes = {{"A: 08.11. KW (SSB)", "", 1},
                  {"B: 08.11. KW (CW)", "", 1},
                  {"C: 08.11. UKW (CW/SSB/FM)", "", 2},
                  {"D: 08.11. KW (Lizenzklasse E)", "", 1},
                  {"E: 08.11. UKW (Lizenzklasse E)", "", 2},
                  {"F: 08.11. SWL (Nicht-Genehmigungsinhaber)", "", 5},
                  {"G: 08.11. SWL KW (auch Klasse A und E)", "", 1},
                  {"A: 09.11. KW (SSB)", "", 3},
                  {"B: 09.11. KW (CW)", "", 3},
                  {"C: 09.11. UKW (CW/SSB/FM)", "", 4},
                  {"D: 09.11. KW (Lizenzklasse E)", "", 3},
                  {"E: 09.11. UKW (Lizenzklasse E)", "", 4},
                  {"F: 09.11. SWL (Nicht-Genehmigungsinhaber)", "", 6},
                  {"G: 09.11. SWL KW (auch Klasse A und E)", "", 3}},
      .all_classes = {Period(1, "08.11.2008", "09:00:00", "15:00:00", "cb"),
                      Period(2, "08.11.2008", "16:00:00", "18:00:00", "kl"),
                      Period(3, "09.11.2008", "07:00:00", "14:00:00", "bc"),
                      Period(4, "09.11.2008", "15:00:00", "17:00:00", "kl"),
                      Period(5, "08.11.2008", "09:00:00", "18:00:00", "cbkl"),
                      Period(6, "09.11.2008", "07:00:00", "17:00:00", "bckl"),
                      Dupe(DupeRule::kBandAndMode),
                      Outputs({Menu::kElogCover, Menu::kElogQsoList, Menu::kStf, Menu::kAdif,
                               Menu::kPaperCover, Menu::kPaperQsoList}),
                      MultiplierKinds({Multi::kDxcc, Multi::kDlCounts, Multi::kDok}),
                      MultiplierNames({"DOK", "DXCC"}), MultiplierDoks(kSchleswigHolsteinDoks),
                      ExcludedOwnDok(), Scope(MultiplierScope::kPerContest), SetsStatisticsFlag()},
      .groups =
          {
              Group("0, 1, 8",
                    {Received(Ex::kSerialQsoNo, Ex::kDok), Sent(Ex::kSerialQsoNo, Ex::kDok),
                     SentValues(kEmpty, kOwnDok, kEmpty), Modes({"SSB"}), Bands("cb")}),
              Group("2, 9", {Modes({"CW"})}),
              Group("3, 5, 10, 12", {Received(Ex::kSerialQsoNo, Ex::kDok, Ex::kLocatorAlt),
                                     Sent(Ex::kSerialQsoNo, Ex::kDok, Ex::kLocatorAlt),
                                     SentValues(kEmpty, kOwnDok, kOwnLocator),
                                     Modes({"SSB", "CW", "FM"}), Bands("kl")}),
              Group("4, 11", {Modes({"SSB", "CW"})}),
              Group("6, 13", {ListenerLog(), Modes({"SSB", "CW", "FM"}), Bands("klcb")}),
              Group("7, 14", {ListenerLog(), Modes({"SSB", "CW"})}),
              Group("15 and higher", {Modes({}), Bands("")}),
          },
  });

  // Each class description doubles as the class name. DOK is the sent exchange kind for all
  // classes, while received kinds, sent values and captions come from the groups. Groups "5" to
  // "10" each repeat Received, SentValues and Captions because a group applies on top of group "0,
  // 1", not on the one before it. Dropping them from one of these groups would give that class the
  // DOK-only setup. Groups "3" and "5" name no mode, so they keep CW from group "0, 1".
  table.push_back(
      {
          .code = 'Q',
          .contest_name = "Schwaben-Contest",
          .plus_year = true,
          .edition_name = "Korvelant Schwaben Version 2009-1.0",
          .start_date = "03.01.2009",
          .start_time = "07:00:00",
          .end_date = "03.01.2009",
          .end_time = "16:00:00",
          .offset_hours = -1,
          .classes = {{"A: 80m CW", "A: 80m CW"},
                      {"A: 80m SSB", "A: 80m SSB"},
                      {"A: 40m CW", "A: 40m CW"},
                      {"A: 40m SSB", "A: 40m SSB"},
                      {"B: 2m CW", "B: 2m CW"},
                      {"B: 2m SSB", "B: 2m SSB"},
                      {"B: 2m FM", "B: 2m FM"},
                      {"B: 70cm CW", "B: 70cm CW"},
                      {"B: 70cm SSB", "B: 70cm SSB"},
                      {"B: 70cm FM", "B: 70cm FM"}},
          .all_classes = {Period(1, "03.01.2009", "07:00:00", "09:00:00", "b"),
                          Period(2, "03.01.2009", "09:00:00", "11:00:00", "c"),
                          Period(3, "03.01.2009", "12:00:00", "13:00:00", "k"),
                          Period(4, "03.01.2009", "13:00:00", "14:00:00", "l"),
                          Dupe(DupeRule::kBandAndMode),
                          Outputs({Menu::kElogCover, Menu::kElogQsoList, Menu::kStf, Menu::kAdif,
                                   Menu::kPaperCover, Menu::kPaperQsoList, Menu::kPaperBandList,
                                   Menu::kPaperMultiList, Menu::kElogBandList}),
                          Sent(Ex::kDok), AreaDoks(kSchwabenDoks),
                          Scope(MultiplierScope::kPerContest), SetsStatisticsFlag()},
          .groups =
              {
                  Group("0, 1", {Received(Ex::kDok), SentValues(kOwnDok, kEmpty, kEmpty),
                                 Captions("DOK", "", ""), Modes({"CW"}), Bands("b")}),
                  Group("2", {Modes({"SSB"})}),
                  Group("3", {Bands("c")}),
                  Group("4", {Modes({"SSB"}), Bands("c")}),
                  Group("5", {Received(Ex::kDok, Ex::kLocatorAlt),
                              SentValues(kOwnLocator, kEmpty, kEmpty), Captions("DOK", "Loc", ""),
                              Bands("k")}),
                  Group("6", {Received(Ex::kDok, Ex::kLocatorAlt),
                              SentValues(kOwnLocator, kEmpty, kEmpty), Captions("DOK", "Loc", ""),
                              Modes({"SSB"}), Bands("k")}),
                  Group("7", {Received(Ex::kDok, Ex::kLocatorAlt),
                              SentValues(kOwnLocator, kEmpty, kEmpty), Captions("DOK", "Loc", ""),
                              Modes({"FM"}), Bands("k")}),
                  Group("8", {Received(Ex::kDok, Ex::kLocatorAlt),
                              SentValues(kOwnLocator, kEmpty, kEmpty), Captions("DOK", "Loc", ""),
                              Bands("l")}),
                  Group("9", {Received(Ex::kDok, Ex::kLocatorAlt),
                              SentValues(kOwnLocator, kEmpty, kEmpty), Captions("DOK", "Loc", ""),
                              Modes({"SSB"}), Bands("l")}),
                  Group("10", {Received(Ex::kDok, Ex::kLocatorAlt),
                               SentValues(kOwnLocator, kEmpty, kEmpty), Captions("DOK", "Loc", ""),
                               Modes({"FM"}), Bands("l")}),
                  Group("11 and higher", {Modes({}), Bands("")}),
              },
      });
}

}  // namespace korvelant::catalogue

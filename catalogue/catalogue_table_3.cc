// Catalogue entries 1 2 3 c 6 7 8 9 a 4 b d e g h i j k.
//
// Each block: names, default dates and times, offset to local time, classes, then the settings of
// all classes and those of each class group (a later group only names what differs from the
// first one). Settings not named stay empty, 0 or off.
#include "catalogue/catalogue_entry.h"

namespace korvelant::catalogue {
namespace {

// Builds the contest catalogue entries in this table and appends them, one per code character, to
// a vector of CatalogueEntry owned by the caller, using a few DOK lists kept local to this file.
// Each entry is written with designated initializers, so its fields must follow the declaration
// order of CatalogueEntry, and any field left out takes its default. The all_classes list holds
// settings shared by every class. Each Group carries a label of class numbers and only the
// settings it changes, so a later group must restate a value to clear it. The lists in the
// anonymous namespace have internal linkage and are only reached through MultiplierDoks and
// AreaDoks below.
const DokListData kWestfalenNordQrpDoks{
    {"1N", "2N", "3N", "4N", "5N", "6N", "7N", "8N", "9N", "10N", "11N", "12N", "13N", "WN"}, ""};

// Holds the fourteen codes of the QRP list above, in the same order, followed by four Z codes,
// with "N" as its second field where the QRP list has an empty string; entry '3' uses it as its
// multiplier list.
const DokListData kWestfalenNordDoks{{"1N", "2N", "3N", "4N", "5N", "6N", "7N", "8N", "9N", "10N",
                                      "11N", "12N", "13N", "WN", "Z14", "Z41", "Z60", "Z80"},
                                     "N"};

// A subset of the list above: only "WN" and its four Z codes, with the same "N" second field;
// entry 'c' is the only user, and it sets no AreaDoks.
const DokListData kWestfalenNordAktivDoks{{"WN", "Z14", "Z41", "Z60", "Z80"}, "N"};

// Used only as entry 'a''s multiplier list; entry 'a' sets no AreaDoks, so unlike the Saar, Nord
// and Nordsee lists this one only feeds multipliers. "YL" and "RDP" also appear in the Nordsee
// list below.
const DokListData kNordrheinDoks{{"BY", "DIG", "DVR", "XRAY", "XX", "YL", "YLR", "CM86", "RDP"},
                                 "R"};

// A single code, "Z19", which also appears in the Nord list below; entry 'd' passes this same
// object to both MultiplierDoks and AreaDoks, so editing it changes both settings together.
const DokListData kSaarDoks{{"Z19"}, "Q"};

// Thirty-four codes with "EHIMV" as the second field; entry 'e' uses this object as both its
// multiplier and area list. "40I23" and "IPAHB" are shared with the Nordsee list, "Z19" with the
// Saar list, so duplicates across lists are expected.
const DokListData kNordDoks{
    {"Z07",    "Z27",    "Z28",     "Z50",   "Z56",     "Z70",     "Z72",    "Z73",   "Z19",
     "Z10",    "Z71",    "Z79",     "Z87",   "Z89",     "100SFO",  "800LAU", "40E13", "09SAR",
     "IR2009", "50H28",  "1080DUD", "60H19", "8EEK",    "QCWA09",  "WTL700", "44I21", "09TWN",
     "IPAHB",  "9VARUS", "30I38",   "40I23", "RSHKT09", "WOLFM05", "BUGA09"},
    "EHIMV"};

// Thirty-two codes with "I" as the second field, used by entry 'g' for both multipliers and area.
// It mixes Z codes with plain strings such as "DOK", "YL" and "CW", all held as ordinary entries
// of the list.
const DokListData kUkwNordseeDoks{
    {"Z02",    "Z31",   "Z36",   "Z43",   "Z53",      "Z65",   "40I23",      "DVI",
     "IPAHB",  "DOK",   "33I28", "DKTOS", "OL900",    "60I15", "60VEGESACK", "75I04",
     "QCWA08", "30I37", "60I08", "50I19", "60BHVI05", "QCWA",  "YLI",        "AWG",
     "YL",     "RDP",   "ND",    "JR",    "HFC",      "FZH",   "DSW",        "CW"},
    "I"};

// Ten codes with "K" as the second field; entry 'h' sets it for multipliers and area in its first
// group only, and its groups 4 to 7 and higher switch back to kNoDoks.
const DokListData kRheinlandPfalzWocheDoks{
    {"Z11", "Z22", "Z74", "Z77", "Z82", "JR", "DVK", "RP", "DST2008", "CPU"}, "K"};

}  // namespace

// Appends eighteen entries in the order of the file header, from code '1' to 'k', without clearing
// the vector first, so calling it twice duplicates every code. Each push_back builds a temporary
// CatalogueEntry from a braced initializer.
void AddEntries1tok(std::vector<CatalogueEntry>& table) {
  // Start and end fall on the same day, 09:00:00 to 11:00:00, with offset_hours -1. The single
  // group "0 and higher" adds nothing, so all six classes use the all_classes settings unchanged,
  // including both modes and Bands("i").
  table.push_back({
      .code = '1',
      .contest_name = "DARC 10-m-Contest",
      .plus_year = true,
      .edition_name = "Korvelant DARC10 Version 2009-1.0",
      .start_date = "11.01.2009",
      .start_time = "09:00:00",
      .end_date = "11.01.2009",
      .end_time = "11:00:00",
      .offset_hours = -1,
      .classes = {{"A - Einmannstationen, Mixed, DL, > 100 W Output", "Klasse A"},
                  {"B - Einmannstationen, Mixed, DL, <= 100 W Output", "Klasse B"},
                  {"C - Einmannstationen, 2 X CW, DL, > 100 W Output", "Klasse C"},
                  {"D - Einmannstationen, 2 X CW, DL, <= 100 W Output", "Klasse D"},
                  {"E - Einmannstationen, Mixed, nicht-DL", "Klasse E"},
                  {"F - Einmannstationen, 2 X CW, nicht-DL", "Klasse F"}},
      .all_classes = {Dupe(2), Outputs({1, 2, 3, 4, 5, 6, 7, 8, 10}),
                      MultiplierKinds({2, 3, 4, 14}), MultiplierNames({"DOK", "DXCC"}),
                      Received(7, 4, 0), Sent(7, 4, 0), SentValues(kEmpty, kOwnDok, kEmpty),
                      Modes({"SSB", "CW"}), Bands("i"), SetsStatisticsFlag()},
      .groups = {Group("0 and higher", {})},
  });

  // Dates are left empty while times are given, so only the time of day is fixed here. The QRP
  // list above supplies the multiplier DOKs, and the locator is sent in its four-character form
  // next to the own DOK.
  table.push_back({
      .code = '2',
      .contest_name = "WNQAC",
      .edition_name = "Korvelant WNQAC Version 2006-1.0",
      .start_date = "",
      .start_time = "19:00:00",
      .end_date = "",
      .end_time = "21:00:00",
      .offset_hours = -2,
      .classes = {{"alle", ""}},
      .all_classes = {Dupe(2), Outputs({1, 2, 3, 4, 5, 6}), MultiplierKinds({4, 5}),
                      MultiplierNames({"DOK", "Loc"}), Received(4, 5, 0), Sent(4, 5, 0),
                      SentValues(kOwnDok, kOwnLocatorFour, kEmpty), Modes({"SSB", "CW", "FM"}),
                      Bands("k"), MultiplierDoks(kWestfalenNordQrpDoks), SetsStatisticsFlag()},
      .groups = {Group("0 and higher", {})},
  });

  // Start and end are all empty. The entry has two classes; the group labelled "2" adds
  // ListenerLog for the second class, "SWL", while the first group keeps the shared settings for
  // the SSB/CW class.
  table.push_back({
      .code = '3',
      .contest_name = "WNC",
      .edition_name = "Korvelant WNC Version 2006-1.0",
      .start_date = "",
      .start_time = "",
      .end_date = "",
      .end_time = "",
      .offset_hours = -2,
      .classes = {{"SSB/CW", ""}, {"SWL", ""}},
      .all_classes = {Dupe(2), Outputs({1, 2, 3, 4, 5, 6}), MultiplierKinds({4}),
                      MultiplierNames({"DOK"}), Received(4, 0, 0), Sent(4, 0, 0),
                      SentValues(kOwnDok, kEmpty, kEmpty), Modes({"SSB", "CW"}), Bands("bci"),
                      MultiplierDoks(kWestfalenNordDoks), SetsStatisticsFlag()},
      .groups =
          {
              Group("0, 1, 3 and higher", {}),
              Group("2", {ListenerLog()}),
          },
  });

  // Times use "19:00" without seconds, where entry '2' writes "19:00:00"; both forms occur in this
  // table. Dupe(5) differs from the Dupe(2) of its neighbours, and Bands("kl") names two bands for
  // the single class.
  table.push_back({
      .code = 'c',
      .contest_name = "Westfalen Nord Aktivitätstag",
      .edition_name = "Korvelant WNA Version 2008-1.0",
      .start_date = "",
      .start_time = "19:00",
      .end_date = "",
      .end_time = "21:00",
      .offset_hours = -2,
      .classes = {{"alle", ""}},
      .all_classes = {Dupe(5), Outputs({1, 2, 3, 4, 5, 6}), MultiplierKinds({4}),
                      MultiplierNames({"DOK"}), Received(4, 0, 0), Sent(4, 0, 0),
                      SentValues(kOwnDok, kEmpty, kEmpty), Modes({"SSB", "CW", "FM"}), Bands("kl"),
                      MultiplierDoks(kWestfalenNordAktivDoks), SetsStatisticsFlag()},
      .groups = {Group("0 and higher", {})},
  });

  // Each class carries a third field, 1 or 2, matching the numbers of the two Period settings: the
  // three Febr. classes pair with period 1 on 22.02.2009 and the three Nov. classes with period 2
  // on 01.11.2009, which is also the entry's end_date. The period band strings "bcgei" hold the
  // same letters as Bands("bcegi") in another order.
  table.push_back({
      .code = '6',
      .contest_name = "HSC-CW-Contest",
      .edition_name = "Korvelant HSC Version 2009-1.0",
      .start_date = "22.02.2009",
      .start_time = "09:00:00",
      .end_date = "01.11.2009",
      .end_time = "17:00:00",
      .offset_hours = -1,
      .classes = {{"Febr. 1- HSC-Mitglieder (max. 150W Output)", "", 1},
                  {"Febr. 2- Nichtmitglieder (max. 150W Output)", "", 1},
                  {"Febr. 3- QRP Stationen (max. 5W Output)", "", 1},
                  {"Nov. 1- HSC-Mitglieder (max. 150W Output)", "", 2},
                  {"Nov. 2- Nichtmitglieder (max. 150W Output)", "", 2},
                  {"Nov. 3- QRP Stationen (max. 5W Output)", "", 2}},
      .all_classes = {Period(1, "22.02.2009", "09:00:00", "17:00:00", "bcgei"),
                      Period(2, "01.11.2009", "09:00:00", "17:00:00", "bcgei"), Dupe(4),
                      Outputs({1, 2, 3, 4, 5, 6}), Received(99, 0, 0), Sent(99, 0, 0),
                      SentValues(kContestNumberOrNm, kEmpty, kEmpty), Modes({"CW"}), Bands("bcegi"),
                      SetsStatisticsFlag()},
      .groups = {Group("0 and higher", {})},
  });

  // The top-level dates stay empty and eight Period settings carry each day and time span instead,
  // each with its own band string, together with BandFollowsPeriod. Periods 2 and 5 use "b", 3 and
  // 6 use "c", while 7 and 8 use "k" and "l".
  table.push_back({
      .code = '7',
      .contest_name = "DIG-QSO-Party",
      .edition_name = "Korvelant DIG Version 2009-1.0",
      .start_date = "",
      .start_time = "",
      .end_date = "",
      .end_time = "",
      .offset_hours = -1,
      .classes = {{"KW Sendeamateure SSB", "KW-SSB"},
                  {"KW Sendeamateure CW", "KW-CW"},
                  {"VHF Sendeamateure", "VHF"},
                  {"UHF Sendeamateure ", "UHF"}},
      .all_classes = {Period(1, "11.03.2009", "12:00:00", "17:00:00", "egi"),
                      Period(2, "12.03.2009", "07:00:00", "09:00:00", "b"),
                      Period(3, "12.03.2009", "09:00:00", "11:00:00", "c"),
                      Period(4, "12.04.2009", "12:00:00", "17:00:00", "egi"),
                      Period(5, "12.04.2009", "07:00:00", "09:00:00", "b"),
                      Period(6, "12.04.2009", "09:00:00", "11:00:00", "c"),
                      Period(7, "13.04.2009", "13:00:00", "16:00:00", "k"),
                      Period(8, "13.04.2009", "16:00:00", "18:00:00", "l"), Dupe(1),
                      Outputs({1, 2, 3, 4, 5, 6}), BandFollowsPeriod(), SetsStatisticsFlag()},
      .groups =
          {
              Group("0, 1",
                    {MultiplierKinds({2, 3, 14, 16}), MultiplierNames({"DXCC", "DIG"}),
                     Received(16, 0, 0), Sent(16, 0, 0), SentValues(kContestNumber, kEmpty, kEmpty),
                     Modes({"SSB"}), Bands("bcegi")}),
              Group("2", {Modes({"CW"})}),
              Group("3",
                    {MultiplierKinds({5, 16}), MultiplierNames({"Loc", "DIG"}), Received(16, 5, 0),
                     Sent(16, 5, 0), SentValues(kContestNumber, kOwnLocatorFour, kEmpty),
                     Modes({"SSB", "CW", "FM"}), Bands("k")}),
              Group("4",
                    {MultiplierKinds({5, 16}), MultiplierNames({"Loc", "DIG"}), Received(16, 5, 0),
                     Sent(16, 5, 0), SentValues(kContestNumber, kOwnLocatorFour, kEmpty),
                     Modes({"SSB", "CW", "FM"}), Bands("l")}),
              Group("5 and higher", {MultiplierNames({}), Modes({}), Bands("")}),
          },
  });

  // Exchange slots are driven per group: the middle sent value carries the class letter and the
  // third the own locator. Group "2" names only Bands("l"), so it keeps "A" from the first group;
  // group "3" names only SentValues("B"), so it keeps Bands("k").
  table.push_back({
      .code = '8',
      .contest_name = "AGCW - VHF/UHF-Contest",
      .plus_year = true,
      .edition_name = "Korvelant AGCW Version 2009-1.0",
      .start_date = "",
      .start_time = "",
      .end_date = "",
      .end_time = "",
      .offset_hours = -1,
      .classes = {{"A: bis 5 Watt Output VHF 2m", "Klasse A VHF 2m"},
                  {"A: bis 5 Watt Output UHF 70cm", "Klasse A UHF 70cm"},
                  {"B: 5-50W Output VHF 2m", "Klasse B VHF 2m"},
                  {"B: 5-50W Output UHF 70cm", "Klasse B UHF 70cm"},
                  {"C: mehr als 50W Output VHF 2m", "Klasse C VHF 2m"},
                  {"C: mehr als 50W Output UHF 70cm", "Klasse C UHF 70cm"}},
      .all_classes = {Dupe(2), Outputs({1, 2, 4, 5, 6, 7, 10, 13}), Received(7, 99, 6),
                      Sent(7, 99, 6), Modes({"CW"})},
      .groups =
          {
              Group("0, 1", {SentValues(kEmpty, "A", kOwnLocator), Bands("k")}),
              Group("2", {Bands("l")}),
              Group("3", {SentValues(kEmpty, "B", kOwnLocator)}),
              Group("4", {SentValues(kEmpty, "B", kOwnLocator), Bands("l")}),
              Group("5", {SentValues(kEmpty, "C", kOwnLocator)}),
              Group("6", {SentValues(kEmpty, "C", kOwnLocator), Bands("l")}),
              Group("7 and higher", {SentValues(kEmpty, kEmpty, kOwnLocator), Bands("")}),
          },
  });

  // No group changes anything and no SentValues, Captions or SetsStatisticsFlag appear, so per the
  // header those settings stay empty or off for all six classes. Bands("abcegi") is the widest
  // band string in this table.
  table.push_back({
      .code = '9',
      .contest_name = "IARU-Region-1-Fieldday",
      .plus_year = true,
      .edition_name = "Korvelant Fieldday Version 2009-1.0",
      .start_date = "",
      .start_time = "",
      .end_date = "",
      .end_time = "",
      .offset_hours = -2,
      .classes = {{"Portable, single operator, QRP, assisted",
                   "Portable-single operator-QRP-assisted"},
                  {"Portable, multi operator, low power, non-assisted",
                   "Portable-multi operator-low power-non-assisted"},
                  {"Portable, multi operator, low power, assisted",
                   "Portable-multi operator-low power-assisted"},
                  {"Portable, multi operator, QRP, assisted",
                   "Portable-multi operator-QRP-assisted"},
                  {"Portable, multi operator, high power, assisted",
                   "Portable-multi operator-high power-assisted"},
                  {"Fixed", "Fixed"}},
      .all_classes = {Dupe(2), Outputs({1, 2, 3, 4, 5, 6, 7, 10}), MultiplierKinds({2, 3, 14}),
                      MultiplierNames({"DXCC"}), Received(7, 0, 0), Sent(7, 0, 0),
                      Modes({"CW", "SSB"}), Bands("abcegi")},
      .groups = {Group("0 and higher", {})},
  });

  // The first group "0, 7 and higher" clears modes and bands, so only class numbers 1 to 6 get a
  // band. Groups follow the six classes in order: 1 and 2 share Bands("b"), 3 and 4 share
  // Bands("c"), while 5 and 6 use "k" and "l" with SSB and FM.
  table.push_back({
      .code = 'a',
      .contest_name = "Nordrhein-Aktivität",
      .plus_year = true,
      .edition_name = "Korvelant Nordrhein Version 2009-1.0",
      .start_date = "10.01.2009",
      .start_time = "08:00",
      .end_date = "10.01.2009",
      .end_time = "17:00",
      .offset_hours = -1,
      .classes = {{"Klasse A:80m  SSB", "Klasse A"},
                  {"Klasse B:80m  CW", "Klasse B"},
                  {"Klasse C:40m  SSB", "Klasse C"},
                  {"Klasse D:40m  CW", "Klasse D"},
                  {"Klasse E:2m   SSB/FM", "Klasse E"},
                  {"Klasse F:70cm SSB/FM", "Klasse F"}},
      .all_classes = {Dupe(2), Outputs({1, 2, 3, 4, 5, 6, 7, 10}), MultiplierKinds({4}),
                      MultiplierNames({"DOK"}), Received(99, 4, 0), Sent(99, 4, 0),
                      SentValues(kOwnDok, kEmpty, kEmpty), MultiplierDoks(kNordrheinDoks)},
      .groups =
          {
              Group("0, 7 and higher", {Modes({}), Bands("")}),
              Group("1", {Modes({"SSB"}), Bands("b")}),
              Group("2", {Modes({"CW"}), Bands("b")}),
              Group("3", {Modes({"SSB"}), Bands("c")}),
              Group("4", {Modes({"CW"}), Bands("c")}),
              Group("5", {Modes({"SSB", "FM"}), Bands("k")}),
              Group("6", {Modes({"SSB", "FM"}), Bands("l")}),
          },
  });

  // Two one-hour periods on 21.12.2008 cover the entry's 08:00:00 to 10:00:00 window, period 1 on
  // band "b" and period 2 on "c"; together they match Bands("bc"). Captions names only the middle
  // exchange slot, which SentValues fills with the contest number next to the own LDK.
  table.push_back({
      .code = '4',
      .contest_name = "RTC-Party",
      .plus_year = true,
      .edition_name = "Korvelant RTC-Party Version 2008-1.0",
      .start_date = "21.12.2008",
      .start_time = "08:00:00",
      .end_date = "21.12.2008",
      .end_time = "10:00:00",
      .offset_hours = -1,
      .classes = {{"alle", ""}},
      .all_classes = {Period(1, "21.12.2008", "08:00:00", "09:00:00", "b"),
                      Period(2, "21.12.2008", "09:00:00", "10:00:00", "c"), Dupe(2),
                      Outputs({1, 2, 3, 4, 5, 6, 7}), MultiplierKinds({17}),
                      MultiplierNames({"LDK"}), Received(17, 99, 0), Sent(17, 99, 0),
                      SentValues(kOwnLdk, kContestNumber, kEmpty), Captions("", "RTC-Nr", ""),
                      Modes({"CW"}), Bands("bc"), BandFollowsPeriod()},
      .groups = {Group("0 and higher", {})},
  });

  // Groups 1 to 3 send the short names of classes 1 to 3, "VLP", "QRP" and "MP", in the middle
  // slot captioned "Klasse". The fourth class and anything beyond fall under group "0, 4 and
  // higher", which sets NoSentValues, so they send no fixed value there.
  table.push_back({
      .code = 'b',
      .contest_name = "Original-QRP-Contest",
      .plus_year = true,
      .edition_name = "Korvelant O-QRP Version 2009-1.0",
      .start_date = "04.07.2009",
      .start_time = "15:00",
      .end_date = "05.07.2009",
      .end_time = "15:00",
      .offset_hours = -1,
      .classes = {{"V L P  (1W out / 2W in)", "VLP"},
                  {"Q R P  (5W out / 10W in)", "QRP"},
                  {"M P    (20W out / 40W in)", "MP"},
                  {"Keine QRO-Klasse", "keine QRO-Klasse"}},
      .all_classes = {Dupe(2), Outputs({1, 2, 3, 4, 5, 6, 7, 10}), MultiplierKinds({2, 3}),
                      MultiplierNames({"DXCC"}), Received(7, 99, 0), Sent(7, 99, 0),
                      Captions("", "Klasse", ""), Modes({"CW"}), Bands("bce")},
      .groups =
          {
              Group("0, 4 and higher", {NoSentValues()}),
              Group("1", {SentValues(kEmpty, "VLP", kEmpty)}),
              Group("2", {SentValues(kEmpty, "QRP", kEmpty)}),
              Group("3", {SentValues(kEmpty, "MP", kEmpty)}),
          },
  });

  // The one-code Saar list feeds both multipliers and area. As in entry 'a', the first group "0, 5
  // and higher" clears modes and bands, and groups 1 to 4 give each of the four classes its own
  // modes and bands, for example group "4" with SSB and CW on "kl".
  table.push_back({
      .code = 'd',
      .contest_name = "SAAR-Contest",
      .plus_year = true,
      .edition_name = "Korvelant SAAR Version 2009-1.1",
      .start_date = "18.07.2009",
      .start_time = "06:00",
      .end_date = "19.07.2009",
      .end_time = "11:00",
      .offset_hours = -2,
      .classes = {{"Klasse A: 80m + 40m SSB", "Klasse A"},
                  {"Klasse B: 80m + 40m CW", "Klasse B"},
                  {"Klasse C: 10m  SSB+CW+FM", "Klasse C"},
                  {"Klasse D: 2m + 70cm SSB+CW", "Klasse D"}},
      .all_classes = {Dupe(1), Outputs({1, 2, 3, 4, 5, 6, 7, 10}), MultiplierKinds({4}),
                      MultiplierNames({"DOK"}), Received(4, 0, 0), Sent(4, 0, 0),
                      SentValues(kOwnDok, kEmpty, kEmpty), MultiplierDoks(kSaarDoks),
                      AreaDoks(kSaarDoks)},
      .groups =
          {
              Group("0, 5 and higher", {Modes({}), Bands("")}),
              Group("1", {Modes({"SSB"}), Bands("bc")}),
              Group("2", {Modes({"CW"}), Bands("bc")}),
              Group("3", {Modes({"SSB", "CW", "FM"}), Bands("i")}),
              Group("4", {Modes({"SSB", "CW"}), Bands("kl")}),
          },
  });

  // Period 1 starts at the entry's start, 18.04.2009 13:00, but period 2 ends at 10:00:00 on
  // 19.04.2009 while end_time is 16:00. Groups 1 and 2 pair the two sections with bands "k" and
  // "l", the same bands as periods 1 and 2.
  table.push_back({
      .code = 'e',
      .contest_name = "Nord-Contest",
      .plus_year = true,
      .edition_name = "Korvelant Nord Version 2009-1.0",
      .start_date = "18.04.2009",
      .start_time = "13:00",
      .end_date = "19.04.2009",
      .end_time = "16:00",
      .offset_hours = -2,
      .classes = {{"Sektion A - 144MHz", "Sektion A"}, {"Sektion B - 432MHz", "Sektion B"}},
      .all_classes = {Period(1, "18.04.2009", "13:00:00", "16:00:00", "k"),
                      Period(2, "19.04.2009", "08:00:00", "10:00:00", "l"), Dupe(1),
                      Outputs({1, 2, 3, 4, 5, 6, 7, 10}), MultiplierKinds({4, 5}),
                      MultiplierNames({"Loc", "DOK"}), Received(7, 5, 4), Sent(7, 5, 4),
                      SentValues(kEmpty, kOwnLocatorFour, kOwnDok), MultiplierDoks(kNordDoks),
                      AreaDoks(kNordDoks), BandFollowsPeriod()},
      .groups =
          {
              Group("0, 3 and higher", {Modes({}), Bands("")}),
              Group("1", {Modes({"CW", "SSB"}), Bands("k")}),
              Group("2", {Modes({"CW", "SSB"}), Bands("l")}),
          },
  });

  // The three period band strings "k", "l" and "m" together equal Bands("klm"), and with
  // BandFollowsPeriod each period is tied to one of them. Both sections share one group, so
  // Sektion A and B differ only in their class names.
  table.push_back({
      .code = 'g',
      .contest_name = "UKW Nordsee-Contest",
      .plus_year = true,
      .edition_name = "Korvelant UKW Nordsee Version 2008-2.0",
      .start_date = "15.11.2008",
      .start_time = "08:30",
      .end_date = "16.11.2008",
      .end_time = "17:00",
      .offset_hours = -1,
      .classes = {{"Sektion A - Stationen aus dem DARC-Distrikt I", "Sektion A"},
                  {"Sektion B - Stationen außerhalb DARC-Distrikt I", "Sektion B"}},
      .all_classes = {Period(1, "15.11.2008", "14:00:00", "17:00:00", "k"),
                      Period(2, "16.11.2008", "08:30:00", "10:30:00", "l"),
                      Period(3, "16.11.2008", "11:00:00", "12:00:00", "m"), Dupe(1),
                      Outputs({1, 2, 4, 5, 6, 7, 10}), MultiplierKinds({4, 5}),
                      MultiplierNames({"Loc", "DOK"}), Received(7, 5, 4), Sent(7, 5, 4),
                      SentValues(kEmpty, kOwnLocatorFour, kOwnDok), Modes({"CW", "SSB"}),
                      Bands("klm"), MultiplierDoks(kUkwNordseeDoks), AreaDoks(kUkwNordseeDoks),
                      BandFollowsPeriod()},
      .groups = {Group("0 and higher", {})},
  });

  // A week-long entry, 01.01.2009 00:00:00 to 07.01.2009 23:59:59, where all_classes holds almost
  // nothing and the groups carry the settings. Group "0, 1" sets the full DOK exchange, the
  // Callmulti call list in Values and the Rheinland-Pfalz list. Groups "2" and "3" only change
  // modes and bands, so they inherit that list. Groups "4" and "5" add a locator and set kNoDoks
  // explicitly to drop it.
  table
      .push_back(
          {
              .code = 'h',
              .contest_name = "Rheinland-Pfalz - Aktivitätswoche",
              .edition_name = "Korvelant RLP-Woche Version 2009-1.0",
              .start_date = "01.01.2009",
              .start_time = "00:00:00",
              .end_date = "07.01.2009",
              .end_time = "23:59:59",
              .offset_hours = -1,
              .classes = {{"KW Sektion A: 80 m nur SSB", ""},
                          {"KW Sektion B: 80 m nur CW", ""},
                          {"KW Sektion C: 10 m alle Betriebsarten", ""},
                          {"VHF Sektion D: 2 m alle Betriebsarten", ""},
                          {"UHF Sektion E: 70/23/12cm alle Betriebsarten", ""},
                          {"SWL Sektion F: 80/10/2 m, 70/23/12 cm alle Betriebsarten", ""}},
              .all_classes = {Dupe(4), Outputs({1, 2, 4, 5, 6}), SetsStatisticsFlag()},
              .groups =
                  {
                      Group(
                          "0, 1",
                          {MultiplierKinds({4, 10, 18}), MultiplierNames({"DOK", "Callmulti"}),
                           Received(4, 0, 0), Sent(4, 0, 0), SentValues(kOwnDok, kEmpty, kEmpty),
                           Modes({"SSB"}), Bands("b"),
                           Values({"DA0RP", "DF0RLP", "DF0RPJ", "DK0RLP", "DL0RP", "DM0K", "DL0K"}),
                           MultiplierDoks(kRheinlandPfalzWocheDoks),
                           AreaDoks(kRheinlandPfalzWocheDoks)}),
                      Group("2", {Modes({"CW"})}),
                      Group("3", {Modes({"SSB", "CW", "FM", "DIGITAL"}), Bands("i")}),
                      Group("4", {MultiplierKinds({4, 5, 10}),
                                  MultiplierNames({"DOK", "Callmulti", "Loc"}), Received(4, 5, 0),
                                  Sent(4, 5, 0), SentValues(kOwnDok, kEmpty, kOwnLocatorFour),
                                  Modes({"SSB", "CW", "FM", "DIGITAL"}), Bands("k"),
                                  MultiplierDoks(kNoDoks), AreaDoks(kNoDoks)}),
                      Group("5", {MultiplierKinds({4, 5, 10}),
                                  MultiplierNames({"DOK", "Callmulti", "Loc"}), Received(4, 5, 0),
                                  Sent(4, 5, 0), SentValues(kOwnDok, kEmpty, kOwnLocatorFour),
                                  Modes({"SSB", "CW", "FM", "DIGITAL"}),
                                  Bands("lmn"), MultiplierDoks(kNoDoks), AreaDoks(kNoDoks)}),
                      Group("6", {MultiplierKinds({}), MultiplierNames({}),
                                  Received(0, 0, 0), Sent(0, 0, 0), NoSentValues(),
                                  ListenerLog(), Modes({"SSB", "CW", "FM", "DIGITAL"}),
                                  Bands("biklmn"), Values({}), MultiplierDoks(kNoDoks),
                                  AreaDoks(kNoDoks), Message("SWL wird nicht unterstützt")}),
                      Group("7 and higher",
                            {MultiplierKinds({}), MultiplierNames({}), Received(0, 0, 0),
                             Sent(0, 0, 0), NoSentValues(), Modes({}),
                             Bands(""), Values({}), MultiplierDoks(kNoDoks), AreaDoks(kNoDoks)}),
                  },
          });

  // MultiplierFilter("Naval") repeats the single multiplier name, and Scope(1) appears here and in
  // the two entries after it. Group "4" turns on ListenerLog for the fourth class, "all band SWL";
  // group "0, 1, 5 and higher" gives mixed CW and SSB to the rest.
  table.push_back({
      .code = 'i',
      .contest_name = "Naval-Contest",
      .edition_name = "Korvelant NAVAL Version 2008-1.3",
      .start_date = "20.12.2008",
      .start_time = "16:00:00",
      .end_date = "21.12.2008",
      .end_time = "15:59:00",
      .offset_hours = -1,
      .classes = {{"all band mixed mode (single op)", ""},
                  {"all band CW (single op)", ""},
                  {"all band SSB (single op)", ""},
                  {"all band SWL", ""},
                  {"Naval-Club-Station (multi op) all band, mixed mode", ""},
                  {"Non Naval", ""}},
      .all_classes = {Dupe(2), Outputs({1, 2, 4, 5, 6, 10}), MultiplierKinds({19}),
                      MultiplierNames({"Naval"}), Received(19, 0, 0), Sent(19, 0, 0),
                      SentValues(kContestNumberText, kEmpty, kEmpty), Bands("bcgei"),
                      MultiplierFilter("Naval"), Scope(1), SetsStatisticsFlag()},
      .groups =
          {
              Group("0, 1, 5 and higher", {Modes({"CW", "SSB"})}),
              Group("2", {Modes({"CW"})}),
              Group("3", {Modes({"SSB"})}),
              Group("4", {ListenerLog()}),
          },
  });

  // The exchange is only the own locator, and no multiplier kinds or names are given, so per the
  // header they stay empty. Group "3" drops "FSK441" for the third class, VINTAGE, while every
  // other number keeps CW, SSB and FSK441 on Bands("k").
  table.push_back({
      .code = 'j',
      .contest_name = "MSSprint-Contest",
      .edition_name = "Korvelant MSSprint Version 2009-1.3",
      .start_date = "12.08.2009",
      .start_time = "00:00:00",
      .end_date = "12.08.2009",
      .end_time = "23:59:59",
      .offset_hours = -2,
      .classes = {{"QRP (maximal 1,5 KW ERP/2.5KW EIRP)", ""},
                  {"QRO (größer 1,5 KW ERP/12KW EIRP)", ""},
                  {"VINTAGE (ohne Leistungbegrenzung)", ""}},
      .all_classes = {Dupe(2), Outputs({1, 2, 4, 5, 6, 10}), Received(6, 0, 0), Sent(6, 0, 0),
                      SentValues(kOwnLocator, kEmpty, kEmpty), Bands("k"), Scope(1),
                      SetsStatisticsFlag()},
      .groups =
          {
              Group("0, 1, 2, 4 and higher", {Modes({"CW", "SSB", "FSK441"})}),
              Group("3", {Modes({"CW", "SSB"})}),
          },
  });

  // The own number goes in the middle sent slot, with the first slot left empty, while
  // Received(19, 0, 0) puts the 19 in the first slot. One class and one empty group mean
  // all_classes is the whole configuration for this entry.
  table.push_back({
      .code = 'k',
      .contest_name = "QCWA-Party",
      .edition_name = "Korvelant QCWA Version 2009-1.3",
      .start_date = "20.09.2009",
      .start_time = "07:00:00",
      .end_date = "20.09.2009",
      .end_time = "11:00:00",
      .offset_hours = -2,
      .classes = {{"alle", ""}},
      .all_classes = {Dupe(1), Outputs({1, 2, 3, 4, 5, 6, 7}), MultiplierKinds({19}),
                      MultiplierNames({"QCWA"}), Received(19, 0, 0), Sent(19, 0, 0),
                      SentValues(kEmpty, kContestNumber, kEmpty), Modes({"CW", "SSB", "DIGITAL"}),
                      Bands("bc"), Scope(1), SetsStatisticsFlag()},
      .groups = {Group("0 and higher", {})},
  });
}

}  // namespace korvelant::catalogue

/*
 * Checks QsoPoints, the per-QSO scoring for each contest type, against a table of hand-built QSOs,
 * and checks the helper predicates whose results the rules depend on. Each table row becomes a
 * QsoRecord through Build. It is scored with the fixed lists from Lists() and a context holding
 * the row's type, class, own DOK and own locator JO40, and the result is compared with the
 * expected points. The later tests pass a MemoryQsoLog so that rules which look at other stored
 * QSOs can run; these tests store records first, copy Insert's number into kRecordNo, and check
 * where the log's current position ends up. PointsContextOf is checked for copying the contest
 * record's fields into the context.
 */
#include "logging/qso_points.h"

#include <gtest/gtest.h>

#include <string>

#include "config/contest_record.h"
#include "memory_qso_log.h"

namespace korvelant {
namespace {

// The lists the rules read: bonus DOKs Z15 and DVT (with a gap between them) and the bonus
// districts I and P; the second bonus list of type 'Y' holds YL5; the points marker is IPA.
ContestDefinition Lists() {
  // Entries that are not assigned keep their default value, so the lookups must step past empty
  // slots: DVT sits at index 2 and still gives TQ_DVT its 10 points and Tg_BonusSpecialDok its 13.
  ContestDefinition d;
  d.AreaDokList.Doks[0] = "Z15";
  d.AreaDokList.Doks[2] = "DVT";
  // Districts are single letters matched against a DOK: with the same call, TY_District scores P12
  // at 5 while TY_Other scores Z15 at 1.
  d.AreaDokList.Districts[0] = 'I';
  d.AreaDokList.Districts[1] = 'P';
  // Only the 'Y' rows show this list having an effect: YL5 scores 5 there, while Z15 from the
  // first list scores 1.
  d.MultiplierDokList.Doks[0] = "YL5";
  // The 'Z' rows score 5 when the received report carries this marker (59912IPA) and 1 without it
  // (59912).
  d.PointsMarker = "IPA";
  return d;
}

// One row of the points table; Build and the context take their values from it, and name becomes
// the generated test name.
struct PointsCase {
  const char* name;
  char type;
  int class_number;
  const char* call;
  const char* dok;
  const char* report;  // received report text
  // Single-letter band code; the row names pair 'b' with 80 m, 'g' with 15 m, 'k' with 2 m, 'l'
  // with 70 cm, 'm' with 23 cm, 'n' with 13 cm, 'q' with 3 cm and 's' with 1.2 cm.
  char band;
  const char* mode;
  const char* continent;
  const char* locator;
  // Stored into kDistanceKm; the distance rules return it unchanged (T8_Km gives 321), and the 'N'
  // rule multiplies it on the higher bands.
  int32_t km;
  int expected;
  const char* prefix = "";      // MultiPrefix
  // Because of this default, every own-DOK row matches on I01; TB_NoOwnDok passes an empty own DOK
  // together with an empty received DOK and still scores 1.
  const char* own_dok = "I01";  // the own DOK of the contest record
};

QsoRecord Build(const PointsCase& c) {
  // MakeQso takes the call, band code and mode; every other field the rules read is written below
  // through the record's own setters.
  QsoRecord r = MakeQso(c.call, c.band, c.mode);
  r.WriteDok(c.dok);
  // Only the received report is filled in; the 'P', '4', '6', '7', 'Z', 'i' and 'k' rows differ
  // only in this text, for example the 45 after the space in "59 45".
  r.WriteReport(QsoReport::kReceived, c.report);
  r.Set(qso::kContinent, c.continent);
  r.Set(qso::kLocator, c.locator);
  r.Set(qso::kDistanceKm, c.km);
  r.Set(qso::kMultiPrefix, c.prefix);
  return r;
}

class PointsRules : public testing::TestWithParam<PointsCase> {};

// Rows worth tracing: 'N' multiplies km by band (700 km gives 1400 on 13 cm and 3500 on 3 cm) and
// caps at 65535; 'P' takes the number after the space (45), scores 00 or 0 as 100 and XX as 20,
// adds 20 for a DN call (65), and gives 0 for a non-number; '9' doubles for portable calls (2
// becomes 4 in Europe, 3 becomes 6 outside); an unknown type such as 'M' scores 2 even for a short
// call.
TEST_P(PointsRules, ScoreByTheContestsRule) {
  const PointsCase& c = GetParam();
  // JO40 is the origin for the 'e' rule: SquareDistance("JO40", "JO62") is 3, exactly the points
  // of Te_JO62; the special DOK DA lifts that to 13, and the two-character locator of
  // Te_ShortLocator gives 0.
  QsoPointsContext context{c.type, c.class_number, c.own_dok, "JO40"};
  // No log is passed, so the rules that read the log score without it: TN_2m_2500km expects 2000,
  // while the same QSO scored with a log in which it is first in its square expects 2500.
  EXPECT_EQ(QsoPoints(Build(c), Lists(), context, nullptr), c.expected);
}

// Columns: name, type, class, call, DOK, received report, band, mode, continent, locator, km,
// points [, MultiPrefix [, own DOK]].
INSTANTIATE_TEST_SUITE_P(
    Cases, PointsRules,
    testing::Values(
        PointsCase{"T9_PortableEurope", '9', 1, "DL1ABC/P", "", "59", 'b', "CW", "EU", "", 0, 4},
        PointsCase{"T9_HomeEurope", '9', 1, "DL1ABC", "", "59", 'b', "CW", "EU", "", 0, 2},
        PointsCase{"T9_PortableOutside", '9', 1, "W1AW/P", "", "59", 'b', "CW", "NA", "", 0, 6},
        PointsCase{"T9_HomeOutside", '9', 1, "W1AW", "", "59", 'b', "CW", "NA", "", 0, 3},
        PointsCase{"T9_Class6Home", '9', 6, "W1AW", "", "59", 'b', "CW", "NA", "", 0, 0},
        PointsCase{"T9_Class6Portable", '9', 6, "W1AW/M", "", "59", 'b', "CW", "NA", "", 0, 6},
        PointsCase{"T9_ShortCall", '9', 1, "W1", "", "59", 'b', "CW", "NA", "", 0, 0},
        PointsCase{"TN_2m_2500km", 'N', 1, "SM1ABC", "", "59", 'k', "SSB", "EU", "JP80", 2500,
                   2000},
        PointsCase{"TN_23cm_2500km", 'N', 1, "SM1ABC", "", "59", 'm', "SSB", "EU", "JP80", 2500,
                   2500},
        PointsCase{"TN_13cm_Double", 'N', 1, "SM1ABC", "", "59", 'n', "SSB", "EU", "JP80", 700,
                   1400},
        PointsCase{"TN_3cm_FiveTimes", 'N', 1, "SM1ABC", "", "59", 'q', "SSB", "EU", "JP80", 700,
                   3500},
        PointsCase{"TN_1_2cm_ClampedTo16Bit", 'N', 1, "SM1ABC", "", "59", 's', "SSB", "EU", "JP80",
                   20000, 65535},
        PointsCase{"TN_80m", 'N', 1, "SM1ABC", "", "59", 'b', "SSB", "EU", "JP80", 700, 0},
        PointsCase{"TP_00", 'P', 1, "DL1ABC", "", "59 00", 'b', "SSB", "EU", "", 0, 100},
        PointsCase{"TP_0", 'P', 1, "DL1ABC", "", "59 0", 'b', "SSB", "EU", "", 0, 100},
        PointsCase{"TP_45", 'P', 1, "DL1ABC", "", "59 45", 'b', "SSB", "EU", "", 0, 45},
        PointsCase{"TP_45_FromDN1ABC", 'P', 1, "DN1ABC", "", "59 45", 'b', "SSB", "EU", "", 0, 65},
        PointsCase{"TP_XX", 'P', 1, "DL1ABC", "", "59 XX", 'b', "SSB", "EU", "", 0, 20},
        PointsCase{"TP_NotANumber", 'P', 1, "DL1ABC", "", "59 4A", 'b', "SSB", "EU", "", 0, 0},
        PointsCase{"TP_Huge", 'P', 1, "DL1ABC", "", "59 9999999", 'b', "SSB", "EU", "", 0, 65535},
        PointsCase{"TP_ShortCall", 'P', 1, "DN", "", "59 45", 'b', "SSB", "EU", "", 0, 0},
        PointsCase{"Te_JO62", 'e', 1, "DL1ABC", "I02", "59", 'k', "FM", "EU", "JO62", 0, 3},
        PointsCase{"Te_JO62_SpecialDokDA", 'e', 1, "DL1ABC", "DA", "59", 'k', "FM", "EU", "JO62", 0,
                   13},
        PointsCase{"Te_OwnDok", 'e', 1, "DL1ABC", "I01", "59", 'k', "FM", "EU", "JO62", 0, 0},
        PointsCase{"Te_ShortLocator", 'e', 1, "DL1ABC", "I02", "59", 'k', "FM", "EU", "JO", 0, 0},
        PointsCase{"Tg_BonusSpecialDok", 'g', 1, "DL1ABC", "DVT", "59", 'k', "FM", "EU", "JO62", 0,
                   13},
        PointsCase{"Tg_BonusNormalDok", 'g', 1, "DL1ABC", "Z15", "59", 'k', "FM", "EU", "JO62", 0,
                   3},
        PointsCase{"Tg_BonusDistrictDok", 'g', 1, "DL1ABC", "P12", "59", 'k', "FM", "EU", "JO62", 0,
                   3},
        PointsCase{"TI_ClubStationOfDistrictI", 'I', 1, "DL0ABC", "I01", "59", 'b', "SSB", "EU", "",
                   0, 2},
        PointsCase{"TI_OrdinaryStation", 'I', 1, "DL1ABC", "I01", "59", 'b', "SSB", "EU", "", 0, 1},
        PointsCase{"TI_ClubStationOtherDistrict", 'I', 1, "DL0ABC", "A01", "59", 'b', "SSB", "EU",
                   "", 0, 1},
        PointsCase{"TI_FourCharacterCall", 'I', 1, "DK1A", "I15", "59", 'b', "SSB", "EU", "", 0, 2},
        PointsCase{"TI_DQ", 'I', 1, "DQ1ABC", "I15", "59", 'b', "SSB", "EU", "", 0, 2},
        PointsCase{"TI_ShortCall", 'I', 1, "DL", "I01", "59", 'b', "SSB", "EU", "", 0, 0},
        PointsCase{"Tl_AsI", 'l', 1, "DP0EPO", "I99", "59", 'b', "SSB", "EU", "", 0, 2},
        PointsCase{"T2_DF0WN", '2', 1, "DF0WN", "", "59", 'b', "SSB", "EU", "", 0, 6},
        PointsCase{"T2_DokEndingN", '2', 1, "DL1ABC", "K1N", "59", 'b', "SSB", "EU", "", 0, 3},
        PointsCase{"T2_Special", '2', 1, "DL0ABC", "K12", "59", 'b', "SSB", "EU", "", 0, 2},
        PointsCase{"T2_ShortCall", '2', 1, "DL", "", "59", 'b', "SSB", "EU", "", 0, 1},
        PointsCase{"T3_DF0WN", '3', 1, "DF0WN", "", "59", 'b', "SSB", "EU", "", 0, 10},
        PointsCase{"T3_Special", '3', 1, "DR1A", "", "59", 'b', "SSB", "EU", "", 0, 5},
        PointsCase{"T4_SlashAndText", '4', 1, "DL1ABC", "", "599001/X", 'b', "CW", "EU", "", 0, 2},
        PointsCase{"T4_SlashAtEnd", '4', 1, "DL1ABC", "", "599001/", 'b', "CW", "EU", "", 0, 1},
        PointsCase{"T4_TwoCharacterCall", '4', 1, "DL", "", "599/A", 'b', "CW", "EU", "", 0, 2},
        PointsCase{"T4_OneCharacterCall", '4', 1, "D", "", "599/A", 'b', "CW", "EU", "", 0, 0},
        PointsCase{"T5_DN", '5', 1, "DN1ABC", "", "59", 'b', "SSB", "EU", "", 0, 5},
        PointsCase{"T5_Other", '5', 1, "DL1ABC", "", "59", 'b', "SSB", "EU", "", 0, 3},
        PointsCase{"T6_NM", '6', 1, "DL1ABC", "", "599NM", 'b', "CW", "EU", "", 0, 1},
        PointsCase{"T6_Member", '6', 1, "DL1ABC", "", "599123", 'b', "CW", "EU", "", 0, 5},
        PointsCase{"T6_Empty", '6', 1, "DL1ABC", "", "599", 'b', "CW", "EU", "", 0, 1},
        PointsCase{"T7_Class3Km", '7', 3, "DL1ABC", "", "599", 'k', "FM", "EU", "", 123, 123},
        PointsCase{"T7_Member", '7', 1, "DL1ABC", "", "59 1234", 'b', "SSB", "EU", "", 0, 10},
        PointsCase{"T7_Zero", '7', 1, "DL1ABC", "", "59 0", 'b', "SSB", "EU", "", 0, 1},
        PointsCase{"T7_NM", '7', 1, "DL1ABC", "", "59 NM", 'b', "SSB", "EU", "", 0, 1},
        PointsCase{"T7_ShortCall", '7', 1, "DL", "", "59", 'b', "SSB", "EU", "", 0, 10},
        PointsCase{"T8_Km", '8', 1, "DL1ABC", "", "59", 'k', "SSB", "EU", "", 321, 321},
        PointsCase{"TA_Station", 'A', 1, "DL0DA", "", "599", 'b', "CW", "EU", "", 0, 2},
        PointsCase{"TA_Other", 'A', 1, "DL0DB", "", "599", 'b', "CW", "EU", "", 0, 1},
        PointsCase{"TB_OwnDokClass4", 'B', 4, "DL1ABC", "I01", "59", 'b', "SSB", "EU", "", 0, 1},
        PointsCase{"TB_OwnDokClass1", 'B', 1, "DL1ABC", "I01", "59", 'b', "SSB", "EU", "", 0, 0},
        PointsCase{"TB_Class4", 'B', 4, "DL1ABC", "P01", "59", 'b', "SSB", "EU", "", 0, 2},
        PointsCase{"TB_Class2Km", 'B', 2, "DL1ABC", "P01", "59", 'k', "SSB", "EU", "", 77, 77},
        PointsCase{"TB_NoOwnDok", 'B', 1, "PA1ABC", "", "59", 'b', "SSB", "EU", "", 0, 1, "", ""},
        PointsCase{"TC_Class2", 'C', 2, "DL1ABC", "A01", "59", 'b', "SSB", "EU", "", 0, 3},
        PointsCase{"TC_Bonus", 'C', 1, "DL1ABC", "I12", "59", 'b', "SSB", "EU", "", 0, 3},
        PointsCase{"TC_Other", 'C', 4, "DL1ABC", "A12", "59", 'b', "SSB", "EU", "", 0, 1},
        PointsCase{"TD", 'D', 1, "DL1ABC", "", "599", 'b', "CW", "EU", "", 0, 2},
        PointsCase{"TE_Europe", 'E', 1, "DL1ABC", "", "59", 'k', "SSB", "EU", "", 300, 300},
        PointsCase{"TE_Outside", 'E', 1, "W1AW", "", "59", 'k', "SSB", "NA", "", 300, 0},
        PointsCase{"TF_OwnDok", 'F', 3, "DL1ABC", "I01", "59", 'k', "SSB", "EU", "", 300, 0},
        PointsCase{"TF_Class3", 'F', 3, "DL1ABC", "B01", "59", 'k', "SSB", "EU", "", 300, 300},
        PointsCase{"TF_Class1", 'F', 1, "DL1ABC", "B01", "59", 'b', "SSB", "EU", "", 300, 1},
        PointsCase{"TG_Class7OwnDok", 'G', 7, "DL1ABC", "I01", "59", 'b', "SSB", "EU", "", 0, 0},
        PointsCase{"TG_Class3OwnDok", 'G', 3, "DL1ABC", "I01", "59", 'k', "SSB", "EU", "", 40, 40},
        PointsCase{"TH_80m", 'H', 1, "4X1AB", "A01HF", "59", 'b', "SSB", "AS", "", 0, 2, "4X"},
        PointsCase{"TH_15m", 'H', 1, "4X1AB", "A01HF", "59", 'g', "SSB", "AS", "", 0, 1, "4X"},
        PointsCase{"TH_NotIsrael", 'H', 1, "DL1ABC", "A01HF", "59", 'b', "SSB", "EU", "", 0, 0,
                   "DL"},
        PointsCase{"TH_NoArea", 'H', 1, "4X1AB", "A01XX", "59", 'b', "SSB", "AS", "", 0, 0, "4X"},
        PointsCase{"TJ_2m", 'J', 1, "DL1ABC", "", "59", 'k', "SSB", "EU", "", 55, 55},
        PointsCase{"TJ_80m", 'J', 1, "DL1ABC", "", "59", 'b', "SSB", "EU", "", 55, 1},
        PointsCase{"TK_OtherDok", 'K', 1, "DL1ABC", "G02", "59", 'b', "SSB", "EU", "", 0, 1},
        PointsCase{"TL_Station", 'L', 1, "DL0JRR", "", "59", 'b', "SSB", "EU", "", 0, 10},
        PointsCase{"TL_Special", 'L', 1, "DL0XYZ", "", "59", 'b', "SSB", "EU", "", 0, 5},
        PointsCase{"TO_ShortCall", 'O', 1, "DL", "", "59", 'b', "SSB", "EU", "", 0, 1},
        PointsCase{"TO_OwnDok", 'O', 1, "DL1ABC", "I01", "59", 'l', "SSB", "EU", "", 80, 0},
        PointsCase{"TO_70cm", 'O', 1, "DL1ABC", "M01", "59", 'l', "SSB", "EU", "", 80, 80},
        PointsCase{"TQ_DVT", 'Q', 1, "DL1ABC", "DVT", "59", 'b', "SSB", "EU", "", 0, 10},
        PointsCase{"TQ_ClubStationBonusDok", 'Q', 1, "DF0ABC", "P12", "59", 'b', "SSB", "EU", "", 0,
                   10},
        PointsCase{"TQ_BonusDok", 'Q', 1, "DL1ABC", "P12", "59", 'b', "SSB", "EU", "", 0, 5},
        PointsCase{"TQ_ClubStationOtherDok", 'Q', 1, "DF0ABC", "A12", "59", 'b', "SSB", "EU", "", 0,
                   1},
        PointsCase{"TR_OtherDokClass1", 'R', 1, "DL1ABC", "K01", "59", 'b', "SSB", "EU", "", 0, 5},
        PointsCase{"TR_OtherDokClass2", 'R', 2, "DL1ABC", "K01", "59", 'b', "SSB", "EU", "", 0, 1},
        PointsCase{"TS", 'S', 1, "DL1ABC", "", "59", 'b', "SSB", "EU", "", 0, 1},
        PointsCase{"TS_ShortCall", 'S', 1, "DL", "", "59", 'b', "SSB", "EU", "", 0, 0},
        PointsCase{"TV_Class8Bonus", 'V', 8, "DL1ABC", "Z15", "59", 'b', "SSB", "EU", "", 0, 1},
        PointsCase{"TV_Class8Other", 'V', 8, "DL1ABC", "A01", "59", 'b', "SSB", "EU", "", 0, 0},
        PointsCase{"TV_Class1Bonus", 'V', 1, "DL1ABC", "I07", "59", 'b', "SSB", "EU", "", 0, 3},
        PointsCase{"TY_Station", 'Y', 1, "DL0Z", "", "59", 'b', "SSB", "EU", "", 0, 10},
        PointsCase{"TY_District", 'Y', 1, "DL1ABC", "P12", "59", 'b', "SSB", "EU", "", 0, 5},
        PointsCase{"TY_SecondList", 'Y', 1, "DL1ABC", "YL5", "59", 'b', "SSB", "EU", "", 0, 5},
        PointsCase{"TY_Other", 'Y', 1, "DL1ABC", "Z15", "59", 'b', "SSB", "EU", "", 0, 1},
        PointsCase{"TZ_Marker", 'Z', 1, "DL1ABC", "", "59912IPA", 'b', "SSB", "EU", "", 0, 5},
        PointsCase{"TZ_NoMarker", 'Z', 1, "DL1ABC", "", "59912", 'b', "SSB", "EU", "", 0, 1},
        PointsCase{"Tc_FM", 'c', 1, "DL1ABC", "", "59", 'k', "FM", "EU", "", 0, 2},
        PointsCase{"Tc_SSB", 'c', 1, "DL1ABC", "", "59", 'b', "SSB", "EU", "", 0, 4},
        PointsCase{"Tc_CW", 'c', 1, "DL1ABC", "", "599", 'b', "CW", "EU", "", 0, 6},
        PointsCase{"Tc_Digital", 'c', 1, "DL1ABC", "", "599", 'b', "DIGI", "EU", "", 0, 1},
        PointsCase{"Td_BonusSpecial", 'd', 1, "DL0ABC", "I12", "59", 'b', "SSB", "EU", "", 0, 3},
        PointsCase{"Td_Bonus", 'd', 1, "DL1ABC", "I12", "59", 'b', "SSB", "EU", "", 0, 2},
        PointsCase{"Td_Other", 'd', 1, "DL0ABC", "A12", "59", 'b', "SSB", "EU", "", 0, 1},
        PointsCase{"Th_OwnDok", 'h', 1, "DL1ABC", "I01", "59", 'm', "SSB", "EU", "", 0, 0},
        PointsCase{"Th_23cm", 'h', 1, "DL1ABC", "K01", "59", 'm', "SSB", "EU", "", 0, 2},
        PointsCase{"Th_13cm", 'h', 1, "DL1ABC", "K01", "59", 'n', "SSB", "EU", "", 0, 3},
        PointsCase{"Th_2m", 'h', 1, "DL1ABC", "K01", "59", 'k', "SSB", "EU", "", 0, 1},
        PointsCase{"Ti_NM", 'i', 1, "DL1ABC", "", "599NM", 'b', "CW", "EU", "", 0, 1},
        PointsCase{"Ti_Empty", 'i', 1, "DL1ABC", "", "599", 'b', "CW", "EU", "", 0, 1},
        PointsCase{"Ti_Member", 'i', 1, "DL1ABC", "", "599MF123", 'b', "CW", "EU", "", 0, 10},
        PointsCase{"Ti_Number", 'i', 1, "DL1ABC", "", "599123", 'b', "CW", "EU", "", 0, 1},
        PointsCase{"Tk_Station", 'k', 1, "DL0QCW", "", "59", 'b', "SSB", "EU", "", 0, 10},
        PointsCase{"Tk_LongExchange", 'k', 1, "DL1ABC", "", "59 12345", 'b', "SSB", "EU", "", 0, 5},
        PointsCase{"Tk_ShortExchange", 'k', 1, "DL1ABC", "", "59 1234", 'b', "SSB", "EU", "", 0, 1},
        PointsCase{"Tk_OneCharacterCall", 'k', 1, "D", "", "59 12345", 'b', "SSB", "EU", "", 0, 0},
        PointsCase{"Tf", 'f', 1, "DL1ABC", "", "599", 'b', "CW", "EU", "", 0, 1},
        PointsCase{"Tj_Km", 'j', 1, "DL1ABC", "", "59", 'k', "SSB", "EU", "", 999, 999},
        PointsCase{"UnknownType", 'M', 1, "DL1ABC", "", "59", 'b', "SSB", "EU", "", 0, 2},
        PointsCase{"UnknownTypeShortCall", 'M', 1, "DL", "", "59", 'b', "SSB", "EU", "", 0, 2}),
    [](const testing::TestParamInfo<PointsCase>& info) { return std::string(info.param.name); });

// A listener log makes type C score 1 for a bare QSO in class 2, whereas TC_Class2 gives 3 to a
// QSO with a DOK in the same class.
TEST(QsoPoints, ListenerClassOfTypeCScoresOne) {
  ContestDefinition d = Lists();
  d.ListenerLog = true;
  QsoRecord r = MakeQso("DL1ABC");
  // The braces fill contest_type, class_number, own_dok and own_locator in that order, the same
  // fields that ContextFromTheContestRecord checks by name.
  EXPECT_EQ(QsoPoints(r, d, {'C', 2, "I01", ""}, nullptr), 1);
}

TEST(QsoPoints, BandChangeMarkerScoresNothing) {
  QsoRecord r = MakeQso("DL1ABC");
  // Any band code in kQsyBand turns the record into a QSY marker, and a marker scores 0 even under
  // type D, which otherwise gives 2 (row TD).
  r.Set(qso::kQsyBand, 'c');
  EXPECT_EQ(QsoPoints(r, Lists(), {'D', 1, "", ""}, nullptr), 0);
}

TEST(QsoPoints, ContextFromTheContestRecord) {
  ContestRecord contest;
  contest.Set(contest::kContestType, 'K');
  contest.Set(contest::kParticipationType, 3);
  contest.Set(contest::kOwnDok, "G01");
  // The own locator is not taken from the contest record; it is passed in separately and copied as
  // given.
  const QsoPointsContext context = PointsContextOf(contest, "JO30");
  EXPECT_EQ(context.contest_type, 'K');
  EXPECT_EQ(context.class_number, 3);
  EXPECT_EQ(context.own_dok, "G01");
  EXPECT_EQ(context.own_locator, "JO30");
}

// ---- Rules that read the log -----------------------------------------------------------------

QsoRecord Nordic(const char* call, const char* locator, int32_t km, char band = 'k') {
  // Defaults to 2 m ('k') because the square bonus is decided per band; other_band overrides this
  // to test a second band in the same square.
  QsoRecord r = MakeQso(call, band, "SSB");
  r.Set(qso::kLocator, locator);
  r.Set(qso::kDistanceKm, km);
  return r;
}

// Scores expected with the log: the first stored 2 m QSO in JP80 gets 2500, which is 500 above its
// no-log value of 2000; the second QSO in the same square and band stays at 2000 even though
// JP80AA sorts first in the index, so storing order decides; the 70 cm QSO in that square is
// scored again on its own band and gets 1100.
TEST(NordicSquareBonus, FirstStoredQsoOfItsBandInASquare) {
  const QsoPointsContext context{'N', 1, "", "JO40"};
  MemoryQsoLog log;
  // Stored in this order; in the index JP80AA sorts before JP80XX.
  QsoRecord first = Nordic("SM1ABC", "JP80XX", 2500);
  // The record's kRecordNo must carry the number Insert returned, because the stored copy is what
  // the bonus is judged against; the unstored KP00 QSO below gets only its distance.
  first.Set(qso::kRecordNo, log.Insert(first));
  QsoRecord second = Nordic("SM2ABC", "JP80AA", 2500);
  second.Set(qso::kRecordNo, log.Insert(second));
  QsoRecord other_band = Nordic("SM3ABC", "JP80AA", 600, 'l');
  other_band.Set(qso::kRecordNo, log.Insert(other_band));

  FileStatus status;
  // Passing a FileStatus is optional; on a successful read it stays ok.
  EXPECT_EQ(QsoPoints(first, Lists(), context, &log, &status), 2500);
  EXPECT_TRUE(status.ok());
  // After scoring, the log's current position is left on the scored record itself, not where it
  // was before the call.
  EXPECT_EQ(log.current(), first.Get(qso::kRecordNo));
  EXPECT_EQ(QsoPoints(second, Lists(), context, &log), 2000);
  EXPECT_EQ(log.current(), second.Get(qso::kRecordNo));
  EXPECT_EQ(QsoPoints(other_band, Lists(), context, &log), 1100);

  // Not stored yet: no bonus; without a square: no bonus.
  EXPECT_EQ(QsoPoints(Nordic("SM4ABC", "KP00", 100), Lists(), context, &log), 100);
  // A two-character locator names no square, so even a stored QSO gets only its 100 km.
  QsoRecord no_square = Nordic("SM5ABC", "JP", 100);
  no_square.Set(qso::kRecordNo, log.Insert(no_square));
  EXPECT_EQ(QsoPoints(no_square, Lists(), context, &log), 100);
}

TEST(NordicSquareBonus, ReadFailureGivesNoBonusAndIsReported) {
  MemoryQsoLog log;
  QsoRecord first = Nordic("SM1ABC", "JP80XX", 2500);
  first.Set(qso::kRecordNo, log.Insert(first));
  // Makes the next reads from the log fail: the bonus is dropped, leaving 2000, and the error is
  // reported through the status instead of through the score.
  log.FailWith(kErrShortRead);
  FileStatus status;
  EXPECT_EQ(QsoPoints(first, Lists(), {'N', 1, "", ""}, &log, &status), 2000);
  EXPECT_EQ(status.error(), kErrShortRead);
}

QsoRecord WithDok(const char* call, const char* dok, int32_t time) {
  // Every QSO here shares the band, mode and fourth argument, so only the time decides which one
  // comes first.
  QsoRecord r = MakeQso(call, 'b', "SSB", 149295, time);
  r.WriteDok(dok);
  return r;
}

TEST(FirstQsoWithOwnDok, OnlyTheFirstScores) {
  // Types K and R must behave the same for the first QSO with the own DOK G01.
  for (char type : {'K', 'R'}) {
    const QsoPointsContext context{type, 2, "G01", ""};
    MemoryQsoLog log;
    // A QSO with another DOK stored earlier must not count as the first one with the own DOK.
    log.Insert(WithDok("DL2AA", "G02", 100));
    QsoRecord first = WithDok("DL1ABC", "G01", 200);
    // Before it is stored, it is the first with the own DOK.
    EXPECT_EQ(QsoPoints(first, Lists(), context, &log), 1) << type;
    first.Set(qso::kRecordNo, log.Insert(first));
    QsoRecord second = WithDok("DL3ABC", "G01", 300);
    // second is later (time 300) than the stored first (time 200) and has the same DOK, so it
    // scores 0 even before it is stored.
    EXPECT_EQ(QsoPoints(second, Lists(), context, &log), 0) << type;
    second.Set(qso::kRecordNo, log.Insert(second));

    // Scored again once both are stored, first keeps its 1, so a QSO is not outranked by its own
    // stored copy; each call leaves the log on the record it scored.
    EXPECT_EQ(QsoPoints(first, Lists(), context, &log), 1) << type;
    EXPECT_EQ(log.current(), first.Get(qso::kRecordNo)) << type;
    EXPECT_EQ(QsoPoints(second, Lists(), context, &log), 0) << type;
    EXPECT_EQ(log.current(), second.Get(qso::kRecordNo)) << type;
  }
}

// DL0ABC against DL1ABC shows the digit matters, and DB0ABC against DL0ABC and DS1A against DK1A
// show that the second letter matters as well.
TEST(DerivedTests, SpecialStationPortableSpecialDokSquareDistance) {
  for (const char* call : {"DP0EPO", "DL0ABC", "DA0A", "DF0WN", "DQ1ABC", "DR2X", "DK1A"}) {
    EXPECT_TRUE(IsSpecialStation(call)) << call;
  }
  for (const char* call : {"DL1ABC", "DB0ABC", "DS1A", "DL1", "PA0ABC", "D"}) {
    EXPECT_FALSE(IsSpecialStation(call)) << call;
  }
  // Case is ignored in the suffix (/m, /am); a prefix before the slash (PA/) and other suffixes
  // such as /QRP or /A do not count.
  for (const char* call : {"DL1ABC/P", "DL1ABC/m", "DL1ABC/MM", "DL1ABC/am"}) {
    EXPECT_TRUE(IsPortableCall(call)) << call;
  }
  for (const char* call : {"DL1ABC", "PA/DL1ABC", "DL1ABC/QRP", "DL1ABC/A"}) {
    EXPECT_FALSE(IsPortableCall(call)) << call;
  }
  // I012 and I01 differ only in length, yet only I012 is special; DA and DVT are special and a
  // single D is not.
  EXPECT_TRUE(IsSpecialDok("DA"));
  EXPECT_TRUE(IsSpecialDok("DVT"));
  EXPECT_TRUE(IsSpecialDok("I012"));
  EXPECT_FALSE(IsSpecialDok("I01"));
  EXPECT_FALSE(IsSpecialDok("D"));
  // In each shown case the result is the larger square difference plus one: JO40 to JO62 differs
  // by 2 in both directions and gives 3, and identical squares give 1.
  EXPECT_EQ(SquareDistance("JO40", "JO62"), 3);
  EXPECT_EQ(SquareDistance("JO40", "JO40"), 1);
  EXPECT_EQ(SquareDistance("JO40XX", "IO91"), 6);  // 94 - 89 = 5 squares west
  // Letters are compared without regard to case.
  EXPECT_EQ(SquareDistance("JO40", "jo62"), 3);
  // A locator shorter than four characters gives 0, which is why Te_ShortLocator scores 0.
  EXPECT_EQ(SquareDistance("JO4", "JO62"), 0);
}

}  // namespace
}  // namespace korvelant

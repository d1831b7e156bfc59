// Layout of the suite settings records that all programs of the suite share: KVSETUP (3530 bytes)
// and KVSETUP2 (50408 bytes). The settings (suite/settings_record.h) and the test fixtures use
// these descriptors.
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
#pragma once

#include <cstddef>

#include "storage/record_fields.h"

namespace korvelant::settings {

inline constexpr size_t kSetupRecordSize = 3530;
inline constexpr size_t kSetup2RecordSize = 50408;

// ---- KVSETUP ----
inline constexpr I32Field kActiveMark{0};
inline constexpr I32Field kNumber{4};
// Window background, panel, label, highlight, input field.
inline constexpr FieldArray<I32Field> kColours{703, 5};
inline constexpr I32Field kListColour{2741};
inline constexpr I32Field kListTextColour{2745};
// Code table entries 1..9: a text and a value each, 7 bytes apart. The table counts only when the
// byte at 723 (the length byte of the first entry's text) is not 0.
inline constexpr FieldList<TextField, 9> kCodeTexts = SpacedFields<TextField, 9>({723, 3}, 7);
inline constexpr FieldList<U8Field, 9> kCodeValues = SpacedFields<U8Field, 9>({727}, 7);
inline constexpr U8Field kCodeTableMarker{723};
inline constexpr I32Field kStationProfile{786};
inline constexpr FlagField kLanguage{790};
inline constexpr TextField kOwnLocator{1776, 6};
inline constexpr TextField kOwnName{2103, 50};
inline constexpr TextField kListenerId{3171, 20};
// The own call is written with up to 14 characters and read with up to 16, like everywhere else.
inline constexpr TextField kOwnCall{3400, 14};
inline constexpr TextField kOwnCallRead{3400, 16};
inline constexpr U8Field kTimeOffsetChoice{3415};
inline constexpr I32Field kSaveDay{3416};

// Own-station data (the placeholders' fields; own call and name as above).
inline constexpr TextField kStreet{2154, 50};
inline constexpr TextField kTown{2205, 50};
inline constexpr TextField kCountry{2256, 50};
inline constexpr TextField kDok{2307, 10};
inline constexpr TextField kStationLocator{2318, 6};
inline constexpr TextField kWazZone{2325, 2};
inline constexpr TextField kItuZone{2328, 2};
inline constexpr TextField kEmail{2331, 50};
inline constexpr TextField kInternet{2382, 100};
inline constexpr TextField kQslManager{2483, 14};
inline constexpr FieldList<TextField, 4> kFurtherCalls = SpacedFields<TextField, 4>({2498, 14}, 15);
inline constexpr FieldList<TextField, 5> kMemberships = SpacedFields<TextField, 5>({2558, 20}, 21);
inline constexpr FieldList<TextField, 3> kStations = SpacedFields<TextField, 3>({2663, 25}, 26);

static_assert(FieldsFit(kSetupRecordSize, kActiveMark, kNumber, kColours, kListColour,
                        kListTextColour, kCodeTexts, kCodeValues, kCodeTableMarker, kStationProfile,
                        kLanguage, kOwnLocator, kOwnName, kListenerId, kOwnCall, kOwnCallRead,
                        kTimeOffsetChoice, kSaveDay, kStreet, kTown, kCountry, kDok,
                        kStationLocator, kWazZone, kItuZone, kEmail, kInternet, kQslManager,
                        kFurtherCalls, kMemberships, kStations));

// ---- KVSETUP2 ----
// Six texts, 11 bytes apart.
inline constexpr FieldList<TextField, 6> kShortTexts = SpacedFields<TextField, 6>({1664, 10}, 11);

static_assert(FieldsFit(kSetup2RecordSize, kShortTexts));

}  // namespace korvelant::settings

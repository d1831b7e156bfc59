// Layout of the contest record: one contest of the contest list (file KVKK), 379 bytes. The record
// class (ContestRecord), the contest file's key builder and the test fixtures use these
// descriptors.
//
// Bytes that no descriptor names are never touched, so a record read from a file written by
// another program of the suite is written back unchanged apart from the fields a caller set.
// Texts are length-prefixed Windows-1252 strings. Flags are bytes, 0 = off and 255 = on; a reader
// takes every non-zero byte as on. Dates are day numbers (day 0 = 1 January 1600), times seconds
// since midnight; below 1 means "not set".
//
//   OFFSET SIZE FIELD
//        0    4 record mark (storage layer; 0 in a live record)
//        4    4 ContestNumber          i32, assigned by the file (auto-number of index 3)
//        8    4 StartDate              i32 day number
//       12    4 EndDate                i32 day number
//       16    4 StartTime              i32 seconds, UTC
//       20    4 EndTime                i32 seconds, UTC
//       24   26 ContestTitle           text[25]
//       50    7 CreationLocator        text[6]
//       57   14 OwnDok                 text[13]
//       71    1 (255 at creation, not read)
//       72    1 (1 at creation, not read)
//       73   31 TxEquipment            text[30], only ever set by other programs of the suite
//      104   54 (unused)
//      158    4 ExtraNumber            i32, -1 = nothing entered
//      162    4 (unused)
//      166   13 OwnCall                text[12]
//      179    4 (unused)
//      183    7 ClubCode               text[6]
//      190    1 IndexChar              forms index 4; this module leaves it 0
//      191    1 ContestType            one-character catalogue code
//      192    1 DateAuto               flag
//      193    1 TimeAuto               flag
//      194    1 'D' (written at creation and on every save)
//      195    1 (255 at creation, not read)
//      196   10 SlotQso 1..5           i16 x 5
//      206   10 SlotMulti 1..5         i16 x 5
//      216   10 (unused)
//      226   20 SlotPoints 1..5        i32 x 5
//      246    1 RstSentFree            flag, 0 = sent report fixed to 59/599
//      247    1 RstRcvdFree            flag
//      248    1 OptionsLocked          flag, this module writes only 0
//      249    1 QslSentDefault         char
//      250    1 QslRcvdDefault         char
//      251    1 ParticipationType      u8, 1-based class number, 0 = none
//      252    1 StartSsb               flag
//      253    2 NoteTop                i16
//      255    2 NoteLeft               i16
//      257    2 NoteWidth              i16, above 0 = a geometry is stored
//      259    2 NoteHeight             i16
//      261   10 SlotMulti2 1..5        i16 x 5
//      271   10 (unused)
//      281   10 SlotMulti3 1..5        i16 x 5
//      291    1 StartFm                flag
//      292    1 StartPr                flag
//      293    1 BandAuto               flag
//      294    6 OwnPostcode            text[5]
//      300    1 PartyAnswer            flag
//      301   20 GridColumnWidth 1..10  i16 x 10, pixels of the QSO grids' columns; 0 = not stored
//      321   20 (unused)
//      341    2 SlotQso 6              i16
//      343    2 SlotMulti 6            i16
//      345    4 SlotPoints 6           i32
//      349    2 SlotMulti2 6           i16
//      351    2 (unused)
//      353    2 SlotMulti3 6           i16
//      355    2 SlotQso 7              i16
//      357    2 SlotMulti 7            i16
//      359    4 SlotPoints 7           i32
//      363    2 SlotMulti2 7           i16
//      365    2 (unused)
//      367    2 SlotMulti3 7           i16
//      369    1 UsesEvaluationRecord   flag
//      370    4 OwnLdk                 text[3]
//      374    1 ManualTimes            bit set, see ManualTime
//      375    4 (unused)
#pragma once

#include <cstddef>

#include "storage/record_fields.h"

namespace korvelant::contest {

inline constexpr size_t kRecordSize = 379;

inline constexpr I32Field kRecordMark{0};
inline constexpr I32Field kContestNumber{4};
inline constexpr I32Field kStartDate{8};
inline constexpr I32Field kEndDate{12};
inline constexpr I32Field kStartTime{16};
inline constexpr I32Field kEndTime{20};
inline constexpr TextField kContestTitle{24, 25};
inline constexpr TextField kCreationLocator{50, 6};
inline constexpr TextField kOwnDok{57, 13};
inline constexpr U8Field kCreationMark71{71};
inline constexpr U8Field kCreationMark72{72};
// Written only by other programs of the suite; read for the EDI header.
inline constexpr TextField kTxEquipment{73, 30};
inline constexpr I32Field kExtraNumber{158};
inline constexpr TextField kOwnCall{166, 12};
inline constexpr TextField kClubCode{183, 6};
inline constexpr CharField kIndexChar{190};
inline constexpr CharField kContestType{191};
inline constexpr FlagField kDateAuto{192};
inline constexpr FlagField kTimeAuto{193};
inline constexpr CharField kSaveMark{194};
inline constexpr U8Field kCreationMark195{195};
inline constexpr FlagField kRstSentFree{246};
inline constexpr FlagField kRstRcvdFree{247};
inline constexpr FlagField kOptionsLocked{248};
inline constexpr CharField kQslSentDefault{249};
inline constexpr CharField kQslRcvdDefault{250};
inline constexpr U8Field kParticipationType{251};
inline constexpr FlagField kStartSsb{252};
inline constexpr I16Field kNoteTop{253};
inline constexpr I16Field kNoteLeft{255};
inline constexpr I16Field kNoteWidth{257};
inline constexpr I16Field kNoteHeight{259};
inline constexpr FlagField kStartFm{291};
inline constexpr FlagField kStartPr{292};
inline constexpr FlagField kBandAuto{293};
inline constexpr TextField kOwnPostcode{294, 5};
inline constexpr FlagField kPartyAnswer{300};
// The widths of the ten columns of the QSO grids (the logging window's grid and its QSO lists
// show the same columns), saved when a grid window closes. Zero, as in a record created before
// the widths were first saved, means "not stored": the grid takes its own width.
inline constexpr int kGridColumns = 10;
inline constexpr FieldList<I16Field, kGridColumns> kGridColumnWidth =
    SpacedFields<I16Field, kGridColumns>(I16Field{301}, 2);
inline constexpr FlagField kUsesEvaluationRecord{369};
// The own LDK holds at most 3 characters. A longer text is refused (the set returns false and the
// field keeps its value), so that a caller can tell the user instead of storing a different,
// shortened district code.
inline constexpr WholeTextField kOwnLdk{370, 3};
inline constexpr U8Field kManualTimes{374};

// Summary slots 1..7: slot k belongs to the k-th summary band of the contest type. Slots 1..5 are
// arrays that were laid out first; slots 6 and 7 were added later at the end of the record, each
// as one group.
inline constexpr int kSlots = 7;
inline constexpr FieldList<I16Field, kSlots> kSlotQso{
    {{{196}, {198}, {200}, {202}, {204}, {341}, {355}}}};
inline constexpr FieldList<I16Field, kSlots> kSlotMulti{
    {{{206}, {208}, {210}, {212}, {214}, {343}, {357}}}};
inline constexpr FieldList<I32Field, kSlots> kSlotPoints{
    {{{226}, {230}, {234}, {238}, {242}, {345}, {359}}}};
inline constexpr FieldList<I16Field, kSlots> kSlotMulti2{
    {{{261}, {263}, {265}, {267}, {269}, {349}, {363}}}};
inline constexpr FieldList<I16Field, kSlots> kSlotMulti3{
    {{{281}, {283}, {285}, {287}, {289}, {353}, {367}}}};

static_assert(FieldsFit(kRecordSize, kRecordMark, kContestNumber, kStartDate, kEndDate, kStartTime,
                        kEndTime, kContestTitle, kCreationLocator, kOwnDok, kCreationMark71,
                        kCreationMark72, kTxEquipment, kExtraNumber, kOwnCall, kClubCode,
                        kIndexChar, kContestType, kDateAuto, kTimeAuto, kSaveMark, kCreationMark195,
                        kRstSentFree, kRstRcvdFree, kOptionsLocked, kQslSentDefault,
                        kQslRcvdDefault, kParticipationType, kStartSsb, kNoteTop, kNoteLeft,
                        kNoteWidth, kNoteHeight, kStartFm, kStartPr, kBandAuto, kOwnPostcode,
                        kPartyAnswer, kUsesEvaluationRecord, kOwnLdk, kManualTimes, kSlotQso,
                        kSlotMulti, kSlotPoints, kSlotMulti2, kSlotMulti3, kGridColumnWidth));

}  // namespace korvelant::contest

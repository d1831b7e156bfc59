// Named codes of the contest definition. The definition and the stored records keep these as the
// plain numbers the suite's files and tables use (an exchange kind is a signed 32-bit number, a
// multiplier or output kind an element of a byte set); code that decides by them uses the names.
//
// Two numberings of the outputs exist and are kept apart by type: the configuration dialog's menu
// entries (`OutputMenuEntry`, the elements of ContestDefinition::OutputKinds, 1..13) and the output
// kinds that a menu entry runs (`OutputKind`, 1..16, and 101 and 102 for the two exports in
// today's standard formats that the menu offers for every contest).
#pragma once

#include <cstdint>
#include <string_view>

namespace korvelant {

// What one exchange part (received or sent part 2, 3 or 4) holds. 0: the part does not exist.
enum class ExchangeKind : int32_t {
  kNone = 0,
  kDok = 4,              // DOK of a German station
  kLocator = 5,          // Maidenhead locator
  kLocatorAlt = 6,       // Maidenhead locator (second form, same checks)
  kSerialQsoNo = 7,      // serial number = the QSO number
  kArea = 8,             // area code
  kSerialModeSeq = 11,   // serial number = the mode sequence
  kUsState = 12,         // US state
  kSerialBandSeq = 13,   // serial number = the band sequence
  kPostcode = 15,        // postal code; its first two characters are the region
  kMemberNumber = 16,    // 4-character member number (DIG, AGCW, QCWA)
  kLdk = 17,             // district code asked from German stations
  kMemberNumber6 = 19,   // 6-character member number (Naval, QCWA)
  kCaptioned = 99,       // free text captioned by ReceivedExchangeCaptions
};

inline constexpr ExchangeKind ToExchangeKind(int32_t stored) { return static_cast<ExchangeKind>(stored); }
inline constexpr int32_t Stored(ExchangeKind kind) { return static_cast<int32_t>(kind); }

inline constexpr bool IsSerialNumber(ExchangeKind kind) {
  return kind == ExchangeKind::kSerialQsoNo || kind == ExchangeKind::kSerialModeSeq ||
         kind == ExchangeKind::kSerialBandSeq;
}
inline constexpr bool IsLocator(ExchangeKind kind) {
  return kind == ExchangeKind::kLocator || kind == ExchangeKind::kLocatorAlt;
}
// The parts parsed into DokHead/DokTail.
inline constexpr bool IsDistrictExchange(ExchangeKind kind) {
  return kind == ExchangeKind::kDok || kind == ExchangeKind::kArea || kind == ExchangeKind::kLdk;
}

// Elements of ContestDefinition::MultiplierKinds.
enum class MultiplierKind : uint8_t {
  kOwnPrefix = 1,        // MultiPrefix holds the call's own prefix instead of the DXCC prefix
  kDxcc = 2,             // MultiPrefix values
  kDlCounts = 3,         // "DL" counts as a DXCC value
  kDok = 4,
  kLocator = 5,          // first four characters of the locator
  kRuhrgebiet = 7,       // set by one catalogue entry, no effect on the count
  kArea = 8,
  kEuropeOnly = 9,       // DXCC values count only for European QSOs
  kCallMulti = 10,       // the base call, optionally restricted by ValueList
  kUsState = 12,
  kSpecialPrefix = 14,   // prefix resolution takes the special prefix
  kPostcode = 15,
  kMemberNumber = 16,    // Call2
  kLdk = 17,
  kDistrict = 18,        // first character of a 3-character district DOK
  kNaval = 19,           // Call2
};

inline constexpr int Element(MultiplierKind kind) { return static_cast<int>(kind); }

// MultiplierScope of the definition.
enum class MultiplierScope : uint8_t { kPerBand = 0, kPerContest = 1, kPerBandAndMode = 2 };

// DupeRule of the definition: when a repeated call is a duplicate.
enum class DupeRule : uint8_t {
  kNone = 0,
  kBandAndMode = 1,
  kBand = 2,
  kMode = 3,
  kBandAndPeriod = 4,   // same band within the same period (or day)
  kContest = 5,
};

// Elements of ContestDefinition::OutputKinds: the configuration dialog's output menu entries.
enum class OutputMenuEntry : uint8_t {
  kElogCover = 1,        // "E-Log Deckblatt"
  kElogQsoList = 2,      // "E-Log QSO-Liste"
  kStf = 3,              // "STF-Datei (empfohlen)"
  kAdif = 4,             // "ADIF- Exportdatei der QSO-Liste"
  kPaperCover = 5,       // "Papierlog - Deckblatt"
  kPaperQsoList = 6,     // "Papierlog - QSO-Liste"
  kPaperBandList = 7,    // "Papierlog - Band-Liste"
  kPaperMultiList = 8,   // "Papierlog - Multi-Checkliste"
  kCabrillo = 9,         // "Cabrillo-Datei"
  kElogBandList = 10,    // "E-Log Band-Liste"
  kElogMultiList = 12,   // "E-Log Multi-Checkliste"
  kEdi = 13,             // "EDI-Datei (empfohlen)"
};

inline constexpr int Element(OutputMenuEntry entry) { return static_cast<int>(entry); }

// The output kinds that the menu entries run (printer or file target).
enum class OutputKind : uint8_t {
  kPaperCover = 1,
  kPaperMultiList = 3,
  kPaperBandList = 4,
  kPaperQsoList = 5,
  kCoverFile = 7,        // ".SUM"
  kQsoListFile = 8,      // ".ALL"
  kStf = 9,              // ".STF"
  kAdif = 10,            // ".ADI"
  kCabrillo = 11,        // ".CAB"
  kBandListFile = 12,    // ".BND"
  kTotalFile = 13,       // ".TXT"
  kCsv = 14,             // ".CSV"
  kMultiListFile = 15,   // "-multi.txt"
  kEdi = 16,             // ".EDI"
  // The two exports in today's standard formats, offered after the menu's separator for every
  // contest.
  kCabrillo3 = 101,      // Cabrillo 3.0 (".log")
  kAdif3 = 102,          // ADIF 3.1 (".adi")
};

// The output kind that a menu entry runs. The two entries that every contest offers ("E-Log
// Gesamtdatei" and "CSV- Exportdatei der QSO-Liste") have no element in OutputKinds; they run
// OutputKind::kTotalFile and OutputKind::kCsv.
inline constexpr OutputKind OutputOf(OutputMenuEntry entry) {
  switch (entry) {
    case OutputMenuEntry::kElogCover:
      return OutputKind::kCoverFile;
    case OutputMenuEntry::kElogQsoList:
      return OutputKind::kQsoListFile;
    case OutputMenuEntry::kStf:
      return OutputKind::kStf;
    case OutputMenuEntry::kAdif:
      return OutputKind::kAdif;
    case OutputMenuEntry::kPaperCover:
      return OutputKind::kPaperCover;
    case OutputMenuEntry::kPaperQsoList:
      return OutputKind::kPaperQsoList;
    case OutputMenuEntry::kPaperBandList:
      return OutputKind::kPaperBandList;
    case OutputMenuEntry::kPaperMultiList:
      return OutputKind::kPaperMultiList;
    case OutputMenuEntry::kCabrillo:
      return OutputKind::kCabrillo;
    case OutputMenuEntry::kElogBandList:
      return OutputKind::kBandListFile;
    case OutputMenuEntry::kElogMultiList:
      return OutputKind::kMultiListFile;
    case OutputMenuEntry::kEdi:
      return OutputKind::kEdi;
  }
  return OutputKind::kTotalFile;
}

inline constexpr int Number(OutputKind kind) { return static_cast<int>(kind); }

// List format codes passed to the QSO-list writer.
enum class ListFormat : uint8_t {
  kPrinted = 0,
  kText = 1,
  kStf = 2,
  kAdif = 3,
  kCabrillo = 4,
  kCsv = 5,
  kEdi = 6,
};

// The caption of the district exchange ("DOK", "Area", "LDK"); decided from the multiplier kinds
// and the contest type, never by comparing captions.
enum class DistrictLabel : uint8_t { kDok, kArea, kLdk };

inline constexpr std::string_view Caption(DistrictLabel label) {
  switch (label) {
    case DistrictLabel::kArea:
      return "Area";
    case DistrictLabel::kLdk:
      return "LDK";
    case DistrictLabel::kDok:
      break;
  }
  return "DOK";
}

}  // namespace korvelant

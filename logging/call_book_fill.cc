/*
 * Fills the received exchange parts of a worked station from three lookups: the call-book, the
 * call list and a member-number lookup. FileCallBookSource turns the suite's file objects and an
 * optional lookup function into the CallBookSource interface. FillFromCallBook walks the three
 * exchange parts and picks a source for each by exchange kind and contest type. Member and Naval
 * turn stored numbers into exchange values or into "not found". The received report is rewritten
 * only once, at the end, and only when some part was replaced.
 */
#include "logging/call_book_fill.h"

#include <array>

#include "base/text.h"
#include "catalogue/contest_codes.h"
#include "radio/call_sign.h"
#include "storage/fileobjects/file_object.h"
#include "storage/files/key_encoding.h"
#include "storage/files/suite_files.h"
#include "storage/record_fields.h"

namespace korvelant {
namespace {

// The contest types that take a member number from a source. Under any other type,
// FillFromCallBook fills only DOK and area parts.
constexpr char kDigParty = '7';
constexpr char kHappyNewYear = 'f';
constexpr char kNavalContest = 'i';
constexpr char kQcwaParty = 'k';

// A Naval number with its "MF" is at most this long.
constexpr size_t kNavalLength = 8;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A member number: the empty text and "0" stand for "no member".
std::optional<std::string> Member(std::string_view number) {
  if (number.empty() || number == "0") return std::nullopt;
  return std::string(number);
}

std::optional<std::string> NonEmpty(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

// A Naval number as exchanged: "MF" in front of a bare number. "MF" and "MF0" are no member.
std::optional<std::string> Naval(std::string_view number) {
  std::string text(number);
  // Only a text that starts with a digit gets the prefix, and the result is cut to kNavalLength.
  // So "12345678" becomes "MF12345678", which is cut to "MF123456". A text that already starts
  // with a letter is kept as it is.
  if (!text.empty() && IsDigit(text[0])) text = ("MF" + text).substr(0, kNavalLength);
  // The check runs after the prefix is added. So a stored "0" becomes "MF0" and counts as no
  // member, just like an empty text or a bare "MF".
  if (text.empty() || text == "MF" || text == "MF0") return std::nullopt;
  return text;
}

}  // namespace

CallListEntry ReadCallListEntry(std::span<const uint8_t> record) {
  CallListEntry e;
  // A span shorter than the fixed record length gives an entry with every field empty. Nothing
  // past the span is read.
  if (record.size() < static_cast<size_t>(kCallListRecordLength)) return e;
  const RecordView r(record);
  e.call = r.Text(kCallListCallOffset, kCallListCallCapacity);
  e.dig = r.Text(kCallListDigOffset, kCallListDigCapacity);
  e.agcw = r.Text(kCallListAgcwOffset, kCallListAgcwCapacity);
  e.name = r.Text(kCallListNameOffset, kCallListNameCapacity);
  e.naval = r.Text(kCallListNavalOffset, kCallListNavalCapacity);
  e.dok = r.Text(kCallListDokOffset, kCallListDokCapacity);
  return e;
}

std::optional<CallBookEntry> FileCallBookSource::FindCallBook(std::string_view base_call) {
  // With no call-book file, every lookup finds nothing. A failed FindCallBookEntry also finds
  // nothing, whether the call is missing or the read went wrong.
  if (book_ == nullptr) return std::nullopt;
  CallBookEntry entry;
  if (!FindCallBookEntry(book_, base_call, &entry).ok()) return std::nullopt;
  return entry;
}

std::optional<CallListEntry> FileCallBookSource::FindCallList(std::string_view base_call) {
  // The call list is keyed by the CallBookCall form of the base call, padded to the field width
  // for the exact-key read. An empty converted call or a missing file finds nothing. A successful
  // read leaves the found record as the file object's current image, which is then decoded.
  const std::string call = CallBookCall(base_call);
  if (call_list_ == nullptr || call.empty()) return std::nullopt;
  if (!call_list_->ReadExact(kCallListKeyCall, FixedWidth(call, kCallListCallCapacity)).ok()) {
    return std::nullopt;
  }
  return ReadCallListEntry(call_list_->image());
}

std::optional<std::string> FileCallBookSource::FindMemberNumber(std::string_view call) {
  // An empty function means there is no call-number list. The lookup's answer is passed on
  // unchanged, so FillFromCallBook itself treats an empty string as not found.
  if (!numbers_) return std::nullopt;
  return numbers_(call);
}

bool FillFromCallBook(const ContestDefinition& definition, char contest_type,
                      CallBookSource& source, ReportParts& received, QsoRecord& record) {
  const std::string base = BaseCall(record.Get(qso::kCall));
  // A record without a base call fills nothing and leaves both `received` and `record` untouched.
  if (base.empty()) return false;
  const std::optional<CallBookEntry> book = source.FindCallBook(base);
  // The call list is read only when the call-book has no value.
  std::optional<CallListEntry> list;
  bool list_read = false;
  // book_else_list tries the call-book extractor first. The call list is read only when that
  // extractor yields nothing. The read happens at most once per fill, because list_read also
  // remembers a read that found nothing. The list extractor then decides whether the list's value
  // counts.
  auto book_else_list = [&](auto from_book, auto from_list) -> std::optional<std::string> {
    if (book) {
      if (std::optional<std::string> value = from_book(*book)) return value;
    }
    if (!list_read) list = source.FindCallList(base);
    list_read = true;
    if (list) return from_list(*list);
    return std::nullopt;
  };

  // Index i from 0 to 2 stands for received parts 2 to 4. So "i == 0" below means part 2, and "i
  // <= 1" means parts 2 and 3.
  std::array<std::string*, kExchangeFields> parts = {&received.part2, &received.part3,
                                                     &received.part4};
  bool changed = false;
  for (size_t i = 0; i < kExchangeFields; ++i) {
    const ExchangeKind kind = ToExchangeKind(definition.ReceivedExchangeKinds[i]);
    std::optional<std::string> value;
    bool member = false;
    if (kind == ExchangeKind::kDok) {
      value = book_else_list([](const CallBookEntry& e) { return NonEmpty(e.dok); },
                             [](const CallListEntry& e) { return NonEmpty(e.dok); });
    } else if (kind == ExchangeKind::kArea) {
      // The area kind uses only the call-book's DOK field; the call list is never asked for it.
      if (book) value = NonEmpty(book->dok);
    } else if (kind == ExchangeKind::kMemberNumber && i == 0 && contest_type == kDigParty) {
      member = true;
      value = book_else_list([](const CallBookEntry& e) { return Member(e.dig); },
                             [](const CallListEntry& e) { return Member(e.dig); });
    } else if (kind == ExchangeKind::kMemberNumber && i <= 1 && contest_type == kHappyNewYear) {
      member = true;
      value = book_else_list([](const CallBookEntry& e) { return Member(e.agcw); },
                             [](const CallListEntry& e) { return Member(e.agcw); });
    } else if (kind == ExchangeKind::kMemberNumber6 && i == 0 && contest_type == kNavalContest) {
      member = true;
      value = book_else_list([](const CallBookEntry& e) { return Naval(e.naval); },
                             [](const CallListEntry& e) { return Naval(e.naval); });
    } else if (kind == ExchangeKind::kMemberNumber6 && i == 0 && contest_type == kQcwaParty) {
      member = true;
      // The call-number list is searched with the full logged call, not the base call. An empty
      // answer counts as not found.
      value = source.FindMemberNumber(record.Get(qso::kCall));
      if (value && value->empty()) value.reset();
    }
    if (!value) continue;
    *parts[i] = *value;
    // Every member number found also goes to Call2. When the 'f' type fills both parts 2 and 3,
    // Call2 ends up holding the number written last.
    if (member) record.Set(qso::kCall2, *value);
    changed = true;
  }
  // The report is composed from all three parts, including the ones not replaced, and written
  // once.
  if (changed) record.WriteReport(QsoReport::kReceived, ComposeReport(received));
  return changed;
}

}  // namespace korvelant

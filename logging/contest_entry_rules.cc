/*
 * Answers the entry cycle's rule questions for one contest by passing them to the module's free
 * functions. These cover the exchange parse, prefix resolution, duplicate and save checks, QSO
 * points and the call-book fill. The constructor captures the contest type, the own locator and
 * the points context. Bind supplies the files the session opened. Each method that needs the log
 * builds a short-lived search over the bound log. When nothing is bound, those methods run without
 * a log or refuse.
 */
#include "logging/contest_entry_rules.h"

#include "logging/call_book_fill.h"
#include "logging/dupe_check.h"
#include "logging/entry_call_book.h"
#include "logging/exchange_check.h"
#include "logging/qso_log_search.h"
#include "logging/report_text.h"
#include "base/dialogs.h"

namespace korvelant {

ContestEntryRules::ContestEntryRules(const ContestDefinition& definition,
                                     const ContestRecord& contest, std::string own_locator,
                                     PrefixData* prefixes, PrefixChooser* chooser,
                                     std::function<void()> beep)
    : definition_(definition),
      type_(contest.Get(contest::kContestType)),
      own_locator_(std::move(own_locator)),
      points_(PointsContextOf(contest, own_locator_)),
      prefixes_(prefixes),
      chooser_(chooser),
      beep_(std::move(beep)) {}

bool ContestEntryRules::IsGermanCall(std::string_view call) {
  return korvelant::IsGermanCall(call, type_);
}

void ContestEntryRules::ParseReceivedExchange(const std::array<std::string, 3>& parts,
                                              int focused_part, QsoRecord& record) {
  ExchangeParseContext context;
  context.contest_type = type_;
  context.own_locator = own_locator_;
  context.focused_part = focused_part;
  // The signal part is left empty: only the three exchange parts take part in the parse.
  const ReportParts received{"", parts[0], parts[1], parts[2]};
  // The parse changes `record` in place. Any message it returns is shown to the user at once.
  if (auto message = korvelant::ParseReceivedExchange(received, definition_, context, record)) {
    ShowInfo(*message);
  }
}

bool ContestEntryRules::ResolveQsoPrefix(QsoRecord& record) {
  PrefixLookup lookup;
  lookup.data = prefixes_;
  lookup.chooser = chooser_;
  // Without a bound log, the prefix is resolved with no log search at all.
  if (files_.log == nullptr) {
    return korvelant::ResolveQsoPrefix(record, definition_, points_, lookup, nullptr);
  }
  FileObjectQsoLogSearch log(files_.log);
  return korvelant::ResolveQsoPrefix(record, definition_, points_, lookup, &log);
}

std::optional<std::string> ContestEntryRules::DuplicateOnCallExit(const QsoRecord& record) {
  // Without a bound log no duplicate can be found, so the call always passes.
  if (files_.log == nullptr) return std::nullopt;
  FileObjectQsoLogSearch log(files_.log);
  DupeResult dupe = CheckDuplicateOnCallExit(record, type_, definition_.DupeRule, log);
  if (!dupe.duplicate) return std::nullopt;
  return dupe.message;
}

bool ContestEntryRules::SaveCheck(const QsoRecord& record) {
  // Without a bound log the save is refused, and no message is shown.
  if (files_.log == nullptr) return false;
  FileObjectQsoLogSearch log(files_.log);
  SaveCheckResult check = korvelant::SaveCheck(record, definition_, type_, log);
  if (check.accepted) return true;
  if (!check.message.empty()) {
    // The beep sounds only for a duplicate, and before its message. Other refusals only show their
    // message.
    if (check.field == SaveCheckField::kDuplicate && beep_) beep_();
    ShowInfo(check.message);
  }
  return false;
}

uint16_t ContestEntryRules::QsoPoints(const QsoRecord& record) {
  if (files_.log == nullptr) return korvelant::QsoPoints(record, definition_, points_, nullptr);
  FileObjectQsoLogSearch log(files_.log);
  return korvelant::QsoPoints(record, definition_, points_, &log);
}

CallBookFill ContestEntryRules::FillFromCallBook(const QsoRecord& record) {
  // The member lookup is wired only when a call-number list is bound. It captures the list
  // pointer, which must outlive the fill.
  CallNumberList* numbers = files_.call_numbers;
  MemberNumberLookup member;
  if (numbers) member = [numbers](std::string_view call) { return numbers->NumberOf(call); };
  FileCallBookSource source(files_.call_book, files_.call_list, member);
  const ReportParts before = SplitReport(record.ReadReport(QsoReport::kReceived));
  ReportParts received = before;
  // The fill works on copies of the record and its received parts, so the caller's entry never
  // changes here. The caller gets only the parts that changed.
  QsoRecord copy = record;
  CallBookFill fill;
  if (!korvelant::FillFromCallBook(definition_, type_, source, received, copy)) return fill;
  // A slot is set only when the filled text differs from the one already typed. A value equal to
  // the typed text reports nothing.
  if (received.part2 != before.part2) fill.received[0] = received.part2;
  if (received.part3 != before.part3) fill.received[1] = received.part3;
  if (received.part4 != before.part4) fill.received[2] = received.part4;
  return fill;
}

}  // namespace korvelant

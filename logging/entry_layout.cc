/*
 * Works out which entry fields are shown, what the received-part captions say, where Enter moves
 * and which field saves the QSO, from the contest definition and the window's options. The
 * constructor fixes the contest-dependent flags and captions, and the three setters change the
 * German-call, name/QTH and free-mode flags. After every change Refresh recomputes the editable_
 * cache from Exists. Every later question (tab order, Enter, saving field) reads that cache, so a
 * flag changed without Refresh would leave stale answers.
 */
#include "logging/entry_layout.h"

#include <optional>

#include "catalogue/contest_codes.h"

namespace korvelant {
namespace {

// The entry row in enum order; the tab order and Enter's fallback walk it and skip fields that are
// not editable.
constexpr std::array<EntryField, kEntryFieldCount> kTabOrder = {
    EntryField::kCall,  EntryField::kRSTs1, EntryField::kRSTs2, EntryField::kRSTs3,
    EntryField::kRSTs4, EntryField::kCall2, EntryField::kRSTr1, EntryField::kRSTr2,
    EntryField::kRSTr3, EntryField::kRSTr4, EntryField::kFreq,  EntryField::kName,
    EntryField::kQTH,   EntryField::kDatum, EntryField::kZeit,  EntryField::kMode,
};

}  // namespace

EntryLayout::EntryLayout(const ContestDefinition& definition, const EntryLayoutInputs& in) {
  listener_ = definition.ListenerLog;
  for (int i = 0; i < 3; ++i) {
    received_kind_[i] = definition.ReceivedExchangeKinds[i];
    sent_kind_[i] = definition.SentExchangeKinds[i];
  }
  // Sent parts are typed in a listener log, or when the sent reports are not locked.
  sent_parts_editable_ = listener_ || in.rst_not_locked;
  // A listener log takes both reports as heard, so both follow the sent option.
  sent_report_free_ = in.rst_sent_free;
  rcvd_report_free_ = listener_ ? in.rst_sent_free : in.rst_rcvd_free;
  date_label_ = in.date_auto;
  time_label_ = in.time_auto;
  // Frequency, name and QTH start hidden, except where the contest asks for them from the start.
  name_qth_ = !listener_ &&
              (in.contest_type == 'I' || in.contest_type == 'l' || in.contest_type == 'a');

  caption_[Index(EntryField::kCall)] = "Call";
  caption_[Index(EntryField::kRSTs1)] = "RSTs";
  caption_[Index(EntryField::kCall2)] = "Call 2";
  caption_[Index(EntryField::kRSTr1)] = listener_ ? "RSTs2" : "RSTr";
  caption_[Index(EntryField::kFreq)] = "Freq.";
  caption_[Index(EntryField::kName)] = "Name";
  caption_[Index(EntryField::kQTH)] = "QTH";
  caption_[Index(EntryField::kDatum)] = "Datum";
  caption_[Index(EntryField::kZeit)] = "UTC";
  // Accelerator prefixes for received parts 2..4; an empty caption stays empty and gets no prefix.
  static constexpr const char* kPrefixes[3] = {"&1 : ", "&2 : ", "&3 : "};
  for (int part = 2; part <= 4; ++part) {
    std::string caption = ReceivedCaption(part, in.contest_type, definition);
    if (!caption.empty()) caption = kPrefixes[part - 2] + caption;
    caption_[Index(ReceivedPartField(part))] = caption;
  }
  // Fills the editable cache that IsEditable reads.
  Refresh();
}

std::string EntryLayout::ReceivedCaption(int part, char type,
                                         const ContestDefinition& definition) const {
  const std::string& given = definition.ReceivedExchangeCaptions[part - 2];
  // A caption from the definition wins over the kind's default.
  if (!given.empty()) return given;
  switch (ToExchangeKind(received_kind_[part - 2])) {
    case ExchangeKind::kSerialQsoNo:
    case ExchangeKind::kSerialModeSeq:
    case ExchangeKind::kSerialBandSeq:
      return "lfd.Nr.";
    case ExchangeKind::kDok:
      return "DOK";
    case ExchangeKind::kArea:
      return "Area";
    case ExchangeKind::kLdk:
      return "LDK";
    case ExchangeKind::kLocator:
    case ExchangeKind::kLocatorAlt:
      return "LOC";
    case ExchangeKind::kUsState:
      return "US-State";
    case ExchangeKind::kPostcode:
      return "PLZ";
    case ExchangeKind::kMemberNumber:
      // Member-number kinds are named by contest type and stay blank for any other type.
      return type == '7' ? "DIG" : type == 'f' ? "AGCW" : type == 'k' ? "QCWA" : "";
    case ExchangeKind::kMemberNumber6:
      return type == 'i' ? "Naval" : type == 'k' ? "QCWA" : "";
    default:
      return "";
  }
}

bool EntryLayout::Exists(EntryField field) const {
  switch (field) {
    case EntryField::kCall:
      return true;
    case EntryField::kRSTs1:
      return sent_report_free_;
    case EntryField::kRSTs2:
    case EntryField::kRSTs3:
    case EntryField::kRSTs4: {
      const int part = ExchangePartOf(field);
      // A part with kind 0 is unused; sent parts also need sent editing to be allowed at all.
      if (!sent_parts_editable_ || sent_kind_[part - 2] == 0) return false;
      // In a listener log the sent twin of a district-code part follows its received part.
      if (listener_ && ToExchangeKind(sent_kind_[part - 2]) == ExchangeKind::kLdk) return german_;
      return true;
    }
    case EntryField::kCall2:
      return listener_;
    case EntryField::kRSTr1:
      return rcvd_report_free_;
    case EntryField::kRSTr2:
    case EntryField::kRSTr3:
    case EntryField::kRSTr4: {
      const int kind = received_kind_[ExchangePartOf(field) - 2];
      if (kind == 0) return false;
      // District-code (LDK) parts are shown only while the call is German; every other used kind
      // is always shown.
      return ToExchangeKind(kind) != ExchangeKind::kLdk || german_;
    }
    case EntryField::kFreq:
    case EntryField::kName:
    case EntryField::kQTH:
      return name_qth_;
    case EntryField::kDatum:
      // Date and time are typed only when they are not shown as automatic labels.
      return !date_label_;
    case EntryField::kZeit:
      return !time_label_;
    case EntryField::kMode:
      return free_mode_;
  }
  return false;
}

void EntryLayout::Refresh() {
  for (size_t i = 0; i < kEntryFieldCount; ++i) editable_[i] = Exists(static_cast<EntryField>(i));
}

bool EntryLayout::IsEditable(EntryField field) const {
  return editable_[Index(field)];
}

void EntryLayout::SetGermanCall(bool german) {
  german_ = german;
  Refresh();
}

void EntryLayout::SetNameQthShown(bool shown) {
  // A listener log ignores the request and keeps frequency, name and QTH hidden.
  if (listener_) return;
  name_qth_ = shown;
  Refresh();
}

void EntryLayout::SetFreeModeShown(bool shown) {
  free_mode_ = shown;
  Refresh();
}

std::vector<EntryField> EntryLayout::TabOrder() const {
  std::vector<EntryField> order;
  for (EntryField f : kTabOrder) {
    if (IsEditable(f)) order.push_back(f);
  }
  return order;
}

EntryField EntryLayout::NextOnEnter(EntryField field) const {
  // Three jumps come first: from the last received field straight to the time when the frequency
  // is hidden, from QTH to the time, and from the time to the date. Otherwise Enter moves to the
  // next editable field in row order, wrapping round.
  const bool time_shown = IsEditable(EntryField::kZeit);
  // From the last received field to the time when the frequency is hidden.
  std::optional<EntryField> last_received;
  if (listener_) {
    last_received = EntryField::kRSTr1;
  } else {
    for (EntryField f : {EntryField::kRSTr4, EntryField::kRSTr3, EntryField::kRSTr2}) {
      if (IsEditable(f)) {
        last_received = f;
        break;
      }
    }
  }
  // With parts 2 and 3 used, part 4 unused and the frequency hidden, Enter in part 3 goes straight
  // to the time.
  if (last_received && field == *last_received && !IsEditable(EntryField::kFreq) && time_shown) {
    return EntryField::kZeit;
  }
  if (field == EntryField::kQTH && time_shown) return EntryField::kZeit;
  if (field == EntryField::kZeit && IsEditable(EntryField::kDatum)) return EntryField::kDatum;
  const std::vector<EntryField> order = TabOrder();
  size_t position = 0;
  for (size_t i = 0; i < kTabOrder.size(); ++i) {
    // The field's position in the row; kTabOrder holds each field once.
    if (kTabOrder[i] == field) position = i;
  }
  // The step reaches the full length, so the field itself is the last candidate; kCall comes back
  // only when no field is editable.
  for (size_t step = 1; step <= kTabOrder.size(); ++step) {
    EntryField next = kTabOrder[(position + step) % kTabOrder.size()];
    if (IsEditable(next)) return next;
  }
  return EntryField::kCall;
}

// A field saves when every field that could follow it before the end of the entry is hidden. QTH
// and time always save; the call saves only outside a listener log, and only when QTH, every
// received field and the time are hidden.
bool EntryLayout::SavesOnLeave(EntryField field) const {
  auto hidden = [this](std::initializer_list<EntryField> fields) {
    for (EntryField f : fields) {
      if (IsEditable(f)) return false;
    }
    return true;
  };
  switch (field) {
    case EntryField::kCall:
      return !listener_ && hidden({EntryField::kQTH, EntryField::kRSTr1, EntryField::kRSTr2,
                                   EntryField::kRSTr3, EntryField::kRSTr4, EntryField::kZeit});
    case EntryField::kRSTr2:
      return hidden({EntryField::kQTH, EntryField::kRSTr3, EntryField::kRSTr4, EntryField::kZeit});
    case EntryField::kRSTr3:
      return hidden({EntryField::kQTH, EntryField::kRSTr4, EntryField::kZeit});
    case EntryField::kRSTr4:
      return hidden({EntryField::kQTH, EntryField::kZeit});
    case EntryField::kZeit:
    case EntryField::kQTH:
      return true;
    default:
      return false;
  }
}

// Walks the saving candidates from the end of the row backwards and returns the first editable one
// that saves. With time and QTH hidden, parts 2 and 3 used and part 4 unused, that is kRSTr3.
std::optional<EntryField> EntryLayout::SavingField() const {
  for (EntryField f : {EntryField::kZeit, EntryField::kQTH, EntryField::kRSTr4, EntryField::kRSTr3,
                       EntryField::kRSTr2, EntryField::kCall}) {
    if (IsEditable(f) && SavesOnLeave(f)) return f;
  }
  return std::nullopt;
}

}  // namespace korvelant

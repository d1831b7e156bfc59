// Which fields the entry row of the logging window has, which of them can be typed into and which
// are shown as labels, their captions, their tab order, where Enter moves to and which field
// saves the entry when it is left with Enter.
//
// The layout is decided by the contest definition (exchange kinds and captions, listener log),
// the contest type and the contest's options (free reports, automatic date and time, unlocked
// sent exchange), and changes while the entry is typed: a district-code part (kind 17) shows
// only for German calls, F9 shows or hides frequency, name and QTH, and the free mode field
// shows with the mode "DIGITAL".
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/contest_definition.h"
#include "logging/entry_fields.h"

namespace korvelant {

// What the layout is built from.
struct EntryLayoutInputs {
  char contest_type = 0;
  bool rst_sent_free = false;   // contest record RstSentFree
  bool rst_rcvd_free = false;   // contest record RstRcvdFree
  bool date_auto = false;       // contest record DateAuto
  bool time_auto = false;       // contest record TimeAuto
  bool rst_not_locked = false;  // evaluation record RstNotLocked
};

class EntryLayout {
 public:
  EntryLayout() = default;
  EntryLayout(const ContestDefinition& definition, const EntryLayoutInputs& inputs);

  bool listener_log() const { return listener_; }

  // The field is on screen as a typed edit (it exists, is shown and can be typed into).
  bool IsEditable(EntryField field) const;
  // The field exists in this layout and is shown (as an edit); a field shown as a label instead
  // is not (see the label texts of the session).
  bool IsShown(EntryField field) const { return IsEditable(field); }
  // The field's caption ("Call", "&1 : DOK"); empty when it has none.
  const std::string& Caption(EntryField field) const { return caption_[Index(field)]; }

  // The received part of `part` (2..4) exists (its kind is not 0).
  bool HasReceivedPart(int part) const { return received_kind_[part - 2] != 0; }
  int ReceivedKind(int part) const { return received_kind_[part - 2]; }
  int SentKind(int part) const { return sent_kind_[part - 2]; }
  // Sent parts are typed (listener log, or the contest unlocked them); else the label lRSTs2
  // shows the sent exchange.
  bool SentPartsEditable() const { return sent_parts_editable_; }
  bool SentReportEditable() const { return IsEditable(EntryField::kRSTs1); }
  bool ReceivedReportEditable() const { return IsEditable(EntryField::kRSTr1); }
  bool DateIsLabel() const { return date_label_; }
  bool TimeIsLabel() const { return time_label_; }

  // The changing parts of the layout.
  void SetGermanCall(bool german);
  bool german_call() const { return german_; }
  // btnNameqth (F9); ignored in a listener log, whose button is hidden.
  void SetNameQthShown(bool shown);
  bool name_qth_shown() const { return name_qth_; }
  bool name_qth_button_visible() const { return !listener_; }
  void SetFreeModeShown(bool shown);

  // The fields that take the focus, in tab order.
  std::vector<EntryField> TabOrder() const;
  // Where Enter in `field` moves the focus.
  EntryField NextOnEnter(EntryField field) const;
  // Leaving `field` with Enter saves the entry (when the save check passes).
  bool SavesOnLeave(EntryField field) const;
  // The field on which Enter saves the entry as the last step of typing it: the time when it is
  // typed, else the QTH, else the last received part, else the call. nullopt when no field
  // saves (a listener log without any of them).
  std::optional<EntryField> SavingField() const;

 private:
  void Refresh();
  bool Exists(EntryField field) const;
  std::string ReceivedCaption(int part, char contest_type,
                              const ContestDefinition& definition) const;

  bool listener_ = false;
  std::array<int, 3> received_kind_{};
  std::array<int, 3> sent_kind_{};
  bool sent_parts_editable_ = false;
  bool sent_report_free_ = false;
  bool rcvd_report_free_ = false;
  bool date_label_ = false;
  bool time_label_ = false;
  bool german_ = false;
  bool name_qth_ = false;
  bool free_mode_ = false;
  std::array<bool, kEntryFieldCount> editable_{};
  std::array<std::string, kEntryFieldCount> caption_;
};

}  // namespace korvelant

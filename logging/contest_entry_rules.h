// The module's rules as the entry cycle asks them (EntryRules): the exchange checks, the prefix,
// the duplicate check, the save check, the QSO points and the call-book fill of one contest, on
// the files the session opened.
#pragma once

#include <functional>
#include <string>

#include "catalogue/contest_definition.h"
#include "config/contest_record.h"
#include "logging/entry_rules.h"
#include "logging/qso_points.h"
#include "suite/prefix_choice.h"
#include "suite/prefix_resolver.h"

namespace korvelant {

class ContestEntryRules : public EntryRules {
 public:
  // `definition` and `contest` must outlive the rules. `prefixes` are the suite's prefix tables
  // (null: no prefix is ever found); `chooser` picks among several entities (null: the first);
  // `beep` sounds before a duplicate message (may be empty).
  ContestEntryRules(const ContestDefinition& definition, const ContestRecord& contest,
                    std::string own_locator, PrefixData* prefixes, PrefixChooser* chooser,
                    std::function<void()> beep);

  void Bind(const EntryFiles& files) override { files_ = files; }

  bool IsGermanCall(std::string_view call) override;
  void ParseReceivedExchange(const std::array<std::string, 3>& parts, int focused_part,
                             QsoRecord& record) override;
  bool ResolveQsoPrefix(QsoRecord& record) override;
  std::optional<std::string> DuplicateOnCallExit(const QsoRecord& record) override;
  bool SaveCheck(const QsoRecord& record) override;
  uint16_t QsoPoints(const QsoRecord& record) override;
  CallBookFill FillFromCallBook(const QsoRecord& record) override;

 private:
  const ContestDefinition& definition_;
  char type_;
  std::string own_locator_;
  QsoPointsContext points_;
  PrefixData* prefixes_;
  PrefixChooser* chooser_;
  std::function<void()> beep_;
  EntryFiles files_;
};

}  // namespace korvelant

/*
 * Turns parsed country entities into three lists of prefix records: call prefixes, whole-call
 * exceptions, and primary prefixes that no alias covers. Records are grouped by lookup text in a
 * sorted map, where records of the same DXCC number merge and those of different numbers stay side
 * by side as choices. Flatten then numbers them. Add tells entities apart by DXCC number, so
 * cty.dat entities, which read as 0, need AssignDxccNumbers before BuildPrefixImport.
 */
#include "suite/prefix_import.h"

#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>

#include "radio/dxcc_entity.h"

namespace korvelant {
namespace {

// The length limit applies to prefixes only; whole calls are limited only by CheckPrefixRecord.
constexpr size_t kMaxPrefixLookup = 6;
constexpr const char* kWaeRemark = "WAE";

// Records of one file grouped by lookup text, sorted.
using Groups = std::map<std::string, std::vector<PrefixRecord>>;

// An alias override replaces the entity's value when it is set. Zones count as set when not 0,
// while position and time offset count as set whenever present, so an explicit offset of 0 still
// overrides. A WAE area keeps its own primary in special_prefix, and the caller passes the DXCC
// prefix of its country.
PrefixRecord MakeRecord(const CountryEntity& e, const CountryAlias* alias,
                        const std::string& dxcc_prefix) {
  PrefixRecord r;
  r.lookup = alias ? alias->text : e.primary;
  r.dxcc = e.dxcc;
  r.dxcc_prefix = dxcc_prefix;
  if (e.wae_only) {
    r.special_prefix = e.primary;
    r.remark = kWaeRemark;
  }
  r.continent = alias && !alias->continent.empty() ? alias->continent : e.continent;
  r.cq_zone = alias && alias->cq_zone ? alias->cq_zone : e.cq_zone;
  r.itu_zone = alias && alias->itu_zone ? alias->itu_zone : e.itu_zone;
  r.latitude = alias && alias->latitude ? *alias->latitude : e.latitude;
  r.longitude = alias && alias->longitude ? *alias->longitude : e.longitude;
  r.utc_offset = alias && alias->utc_offset ? *alias->utc_offset : e.utc_offset;
  r.name = e.name.substr(0, kPrefixRecordNameCapacity);
  return r;
}

// Adds a record to its group: a record of the same DXCC entity is merged (a WAE area's record
// replaces its country's), one of another entity is added beside it.
void Add(Groups& groups, PrefixRecord record) {
  // operator[] creates the group on first use. For the same DXCC number, a WAE record replaces a
  // plain one; otherwise the record already there is kept and the new one is dropped.
  std::vector<PrefixRecord>& group = groups[record.lookup];
  for (PrefixRecord& existing : group) {
    if (existing.dxcc != record.dxcc) continue;
    if (existing.special_prefix.empty() && !record.special_prefix.empty()) {
      existing = std::move(record);
    }
    return;
  }
  group.push_back(std::move(record));
}

std::vector<PrefixRecord> Flatten(Groups& groups) {
  std::vector<PrefixRecord> out;
  // The map iterates in sorted lookup order. Within a group, second_id counts "001", "002" and so
  // on, and a 1000th record would wrap to "000". choice is set on every record of a group with
  // more than one record. id runs from 1 over the whole output list.
  for (auto& [lookup, group] : groups) {
    for (size_t i = 0; i < group.size(); ++i) {
      PrefixRecord& r = group[i];
      char id[8];
      std::snprintf(id, sizeof id, "%03d", static_cast<int>((i + 1) % 1000));
      r.second_id = id;
      r.choice = group.size() > 1;
      r.id = static_cast<int32_t>(out.size() + 1);
      out.push_back(std::move(r));
    }
  }
  return out;
}

bool Storable(const PrefixRecord& r, const CountryEntity& e, std::vector<std::string>* messages) {
  PrefixRecordFault fault = CheckPrefixRecord(r);
  if (fault == PrefixRecordFault::kNone) return true;
  if (messages) {
    messages->push_back("line " + std::to_string(e.line) + ": \"" + r.lookup + "\" of " + e.name +
                        " cannot be stored (" + PrefixRecordFaultText(fault) + "), skipped");
  }
  return false;
}

}  // namespace

PrefixImportData BuildPrefixImport(const std::vector<CountryEntity>& entities,
                                   std::vector<std::string>* messages) {
  // The DXCC prefix of every DXCC number: the primary prefix of its (non-WAE) entity.
  std::unordered_map<int, std::string> country_prefix;
  for (const CountryEntity& e : entities) {
    if (!e.wae_only && e.dxcc > 0) country_prefix.emplace(e.dxcc, e.primary);
  }
  Groups prefixes, exceptions;
  std::set<std::string> prefix_texts;  // every prefix some call can begin with
  for (const CountryEntity& e : entities) {
    std::string dxcc_prefix = e.primary;
    if (e.wae_only) {
      auto it = country_prefix.find(e.dxcc);
      if (it != country_prefix.end()) dxcc_prefix = it->second;
    }
    for (const CountryAlias& alias : e.aliases) {
      PrefixRecord r = MakeRecord(e, &alias, dxcc_prefix);
      // A prefix such as "ABCDEFG" (7 characters) is reported and dropped before the storage
      // check.
      if (!alias.whole_call && r.lookup.size() > kMaxPrefixLookup) {
        if (messages) {
          messages->push_back("line " + std::to_string(e.line) + ": prefix \"" + r.lookup +
                              "\" is longer than 6 characters, skipped");
        }
        continue;
      }
      if (!Storable(r, e, messages)) continue;
      if (alias.whole_call) {
        Add(exceptions, std::move(r));
      } else {
        prefix_texts.insert(r.lookup);
        Add(prefixes, std::move(r));
      }
    }
  }
  // Primary prefixes: with a designator into the prefix file, the others (when no call begins
  // with them) into the second exception file.
  Groups primaries;
  for (const CountryEntity& e : entities) {
    // A primary that some prefix alias already covers gets no second record.
    if (prefix_texts.count(e.primary)) continue;
    std::string dxcc_prefix = e.primary;
    if (e.wae_only) {
      auto it = country_prefix.find(e.dxcc);
      if (it != country_prefix.end()) dxcc_prefix = it->second;
    }
    PrefixRecord r = MakeRecord(e, nullptr, dxcc_prefix);
    if (!Storable(r, e, messages)) continue;
    // A primary holding "/" and at most six characters is stored like a prefix. Any other primary
    // goes to the primaries list.
    if (e.primary.find('/') != std::string::npos && e.primary.size() <= kMaxPrefixLookup) {
      Add(prefixes, std::move(r));
    } else {
      Add(primaries, std::move(r));
    }
  }
  PrefixImportData data;
  // Each list is flattened on its own, so ids start at 1 in each of the three lists.
  data.prefixes = Flatten(prefixes);
  data.exceptions = Flatten(exceptions);
  data.primaries = Flatten(primaries);
  return data;
}

// Entities that already have a number keep it. Otherwise the number is looked up by primary in
// `numbered`. The key carries a "*" for WAE areas, so that an area and a country with the same
// primary do not collide.
void AssignDxccNumbers(std::vector<CountryEntity>* entities,
                       const std::vector<CountryEntity>* numbered,
                       std::vector<std::string>* messages) {
  std::unordered_map<std::string, int> by_primary;
  if (numbered) {
    for (const CountryEntity& e : *numbered) {
      if (e.dxcc > 0) by_primary.emplace((e.wae_only ? "*" : "") + e.primary, e.dxcc);
    }
  }
  // An empty prefix never matches. The table is searched from number 1 upward, and the first match
  // wins.
  auto from_table = [](const std::string& prefix) -> int {
    for (int n = 1; n <= kDxccEntityCount; ++n) {
      if (!prefix.empty() && DxccEntityPrefix(n) == prefix) return n;
    }
    return 0;
  };
  for (CountryEntity& e : *entities) {
    if (e.dxcc > 0) continue;
    auto it = by_primary.find((e.wae_only ? "*" : "") + e.primary);
    if (it != by_primary.end()) {
      e.dxcc = it->second;
      continue;
    }
    e.dxcc = from_table(e.primary);
    // When the primary matches nothing, the prefix aliases are tried in file order until one
    // matches; whole calls are never tried.
    for (size_t i = 0; e.dxcc == 0 && i < e.aliases.size(); ++i) {
      if (!e.aliases[i].whole_call) e.dxcc = from_table(e.aliases[i].text);
    }
    if (e.dxcc == 0 && messages) {
      messages->push_back("line " + std::to_string(e.line) + ": no DXCC number known for " +
                          e.primary + " (" + e.name + ")");
    }
  }
}

}  // namespace korvelant

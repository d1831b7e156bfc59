// Turning the entities of a country file (prefix_country_file.h) into the records of the suite's
// prefix data:
//
//  - KVPREFIX: one record per prefix of an entity ("DL", "DA", "UA9", "AA0" ...), with the
//    entity's values and the prefix's own zones, continent and position where it overrides
//    them; also the primary prefix of an entity written with a designator ("SV/A", "3D2/C",
//    "GM/S"), which the search reaches through the designator pairs of the call-sign rules.
//  - KVPREFEE: one record per whole call that is an exception ("=DA0BHV/LH"), valid only for
//    exactly that call.
//  - KVPREFES: the primary prefixes that are no prefix of any call ("UA", "IS", "4U1V"), so that
//    the entity number of every DXCC prefix the search produces can be looked up.
//
// An area that counts only for WAE (a "*" entity: Sicily, Shetland, European Turkey ...) gets the
// DXCC number and the DXCC prefix of its country and its own primary prefix as special prefix
// ("IT9" with DXCC prefix "I"). When a prefix or a call belongs to two entities with the same DXCC
// number, the WAE area's record is kept (it is the more precise one). When it belongs to
// different DXCC entities, every record of it asks for a choice. Records of one lookup text are
// told apart by the second identifiers "001", "002", ...; the records are sorted by lookup text
// and numbered 1, 2, ... per file.
#pragma once

#include <string>
#include <vector>

#include "suite/prefix_country_file.h"
#include "suite/prefix_record.h"

namespace korvelant {

struct PrefixImportData {
  std::vector<PrefixRecord> prefixes;    // KVPREFIX
  std::vector<PrefixRecord> exceptions;  // KVPREFEE
  std::vector<PrefixRecord> primaries;   // KVPREFES
};

// Builds the records. Prefixes longer than 6 characters, calls longer than 14 and records that
// would not survive storing (CheckPrefixRecord) are skipped with a message in `messages` (may
// be null).
PrefixImportData BuildPrefixImport(const std::vector<CountryEntity>& entities,
                                   std::vector<std::string>* messages);

// Gives entities read without DXCC numbers (cty.dat) their numbers: from the entity with the
// same primary prefix in `numbered` (the entities of a cty.csv; may be null), else from the
// built-in DXCC entity table, by the primary prefix or one of the entity's prefixes. An entity
// no number is found for keeps 0 and gets a message.
void AssignDxccNumbers(std::vector<CountryEntity>* entities,
                       const std::vector<CountryEntity>* numbered,
                       std::vector<std::string>* messages);

}  // namespace korvelant

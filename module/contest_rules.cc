/*
 * Maps a one-character contest-type code to where its rules are found, using a fixed table of 47
 * entries. Each entry names either an RTF document or a web address. RulesFor searches the table,
 * gives code 'j' one of two addresses chosen by language, and falls back to a document when no
 * entry matches. WebTarget turns shown text into something the shell can open.
 */
#include "module/contest_rules.h"

#include <array>

#include "base/code_page.h"

namespace korvelant {

namespace {

// Exactly one of document and address is set in each entry, except for 'j', where both are null.
struct Entry {
  char code;
  const char* document;  // nullptr: the organiser's web page
  const char* address;
};

// The organisers' pages are the contest pages of the organising clubs and DARC districts.
constexpr std::array<Entry, 47> kRules = {{
    {'1', "darc10r.RTF", nullptr},
    {'2', "WNQACr.RTF", nullptr},
    {'3', "WNCr.RTF", nullptr},
    {'4', "RTCR.RTF", nullptr},
    {'5', "PARTYR.RTF", nullptr},
    {'6', nullptr, "https://www.hsc.de.cool/"},
    {'7', nullptr, "https://www.dig-info.de/"},
    {'8', "agcwr.RTF", nullptr},
    {'9', "KorvelantFIELDDAYR.RTF", nullptr},
    {'A', "CWR.RTF", nullptr},
    {'B', nullptr, "https://www.darc.de/der-club/distrikte/p/"},
    {'C', "bbR.RTF", nullptr},
    {'D', nullptr, "https://www.darc.de/der-club/referate/conteste/dtc/"},
    {'E', "EUTAGR.RTF", nullptr},
    {'F', nullptr, "https://www.darc.de/der-club/distrikte/b/"},
    {'G', "HessenR.RTF", nullptr},
    {'H', nullptr, "https://www.iarc.org/iarc/#HolylandContest"},
    {'I', "kwnordseeR.RTF", nullptr},
    {'J', nullptr, "https://www.darc.de/der-club/distrikte/e/"},
    {'K', "koelnaachenR.RTF", nullptr},
    {'L', "ruhrgebietR.RTF", nullptr},
    {'M', "DMPARTYR.RTF", nullptr},
    {'N', "nacr.RTF", nullptr},
    {'O', "shR.RTF", nullptr},
    {'P', "PARTYFR.RTF", nullptr},
    {'Q', "schwabenr.RTF", nullptr},
    {'R', "RheinlandpfalzR.RTF", nullptr},
    {'S', "HSWR.RTF", nullptr},
    {'T', "thueringenR.RTF", nullptr},
    {'U', "bocR.RTF", nullptr},
    {'V', nullptr, "https://www.darc.de/der-club/distrikte/v/"},
    {'W', "WAGR.RTF", nullptr},
    {'X', "XMASR.RTF", nullptr},
    {'Y', "VFDBR.RTF", nullptr},
    {'Z', "iparcR.RTF", nullptr},
    {'a', "KorvelantNORDRHEINR.RTF", nullptr},
    {'b', "OQRPR.RTF", nullptr},
    {'c', "WNAr.RTF", nullptr},
    {'d', nullptr, "https://www.darc.de/der-club/distrikte/q/"},
    {'e', nullptr, "https://www.darc.de/der-club/distrikte/m/"},
    {'f', "HappynewyearR.RTF", nullptr},
    {'g', "MVPR.RTF", nullptr},
    {'h', "rlpwocheR.RTF", nullptr},
    {'i', "navalR.RTF", nullptr},
    {'j', nullptr, nullptr},  // MSSprint: English or German page, see RulesFor
    {'k', "qcwar.RTF", nullptr},
    {'l', "nordseeR.RTF", nullptr},
}};

// The two addresses for code 'j'; RulesFor picks one from its `english` argument.
constexpr const char* kMsSprintEnglish = "https://www.mssprint.de/rules-en.html";
constexpr const char* kMsSprintGerman = "https://www.mssprint.de/regeln.html";

}  // namespace

RulesSource RulesFor(char code, bool english) {
  // The table is searched in order, and the first entry with a matching code decides the result.
  for (const auto& e : kRules) {
    if (e.code != code) continue;
    // 'j' is checked before the entry's fields, because both of its fields are null.
    if (code == 'j') return RulesSource{true, "", english ? kMsSprintEnglish : kMsSprintGerman};
    if (e.document) return RulesSource{false, e.document, ""};
    return RulesSource{true, "", e.address};
  }
  // The fallback is a document, so `web` is false here.
  return RulesSource{false, "MVPR.RTF", ""};
}

bool RulesAskLanguage(char code) {
  return code == 'j';
}

std::string WebTarget(std::string_view text) {
  std::string t(text);
  for (char& c : t) {
    if (c == kSlashedZero) c = '0';
  }
  // The whole text is upper-cased before the search, so "MAILTO" anywhere in it, in any case,
  // suppresses the prefix. For example, "a@b" becomes "mailto:a@b", while "MailTo:a@b" stays as it
  // is.
  if (t.find('@') != std::string::npos && UpperCase1252(t).find("MAILTO") == std::string::npos) {
    t = "mailto:" + t;
  }
  return t;
}

}  // namespace korvelant

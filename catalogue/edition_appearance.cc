/*
 * Maps a contest type code to the caption and side picture of its edition by a linear search of a
 * constant table, where each row pairs a code with a caption and a picture file name. Captions are
 * stored as UTF-8 and are converted and quoted only when a row is found, so the table itself needs
 * no conversion.
 */
#include "catalogue/edition_appearance.h"

#include <string_view>

#include "base/code_page.h"

namespace korvelant {
namespace {

// The code is compared case-sensitively, so 'h' and 'H' are different rows.
struct AppearanceRow {
  char code;
  std::string_view caption;  // without the quotation marks, UTF-8 in the source
  std::string_view picture;  // "" = no side picture
};

// Rows are searched in order and the first matching code wins; several codes share one picture
// file, as 'I', 'l' and 'g' all use nordsee.bmp.
constexpr AppearanceRow kAppearance[] = {
    {'V', "Mecklenburg-Vorpommern - Contest", "mvp.bmp"},
    {'B', "Baden - Württemberg Aktivität", "bwa.bmp"},
    {'H', "Holyland - Contest", "holyland.bmp"},
    {'D', "Deutschland Contest des DTC e.V.", "dtc.bmp"},
    {'5', "Funkertag-QSO-Party 2009", "party062005.bmp"},
    {'P', "Februar-QSO-Party 2009", "party022005.bmp"},
    {'E', "Europatag der Schulstationen", "eutag.bmp"},
    {'F', "Aktivitätswettbewerb Franken", "franken.bmp"},
    {'J', "Hamburg Contest", "hamburg.bmp"},
    {'G', "Hessencontest", "hessen.bmp"},
    {'R', "Rheinland-Pfalz - Aktivitätsabende", "rheinlandpfalz.bmp"},
    {'h', "Rheinland-Pfalz - Aktivitätswoche", "rheinlandpfalz.bmp"},
    {'N', "Nordic Activity Contest", "nac.bmp"},
    {'S', "Aktivitätswettbewerbe H, S, W", "hsw.bmp"},
    {'T', "Thüringen-Contest", "thueringen.bmp"},
    {'L', "Kurzcontest Ruhrgebiet", "ruhrgebiet.bmp"},
    {'U', "Bayern-Ost-Contest", "boc.bmp"},
    {'I', "Kurzwellenaktivitätstag Nordsee", "nordsee.bmp"},
    {'l', "Aktivitätstag Nordsee", "nordsee.bmp"},
    {'g', "Nordsee-Contest UKW", "nordsee.bmp"},
    {'Z', "IPARC-Contest", "iparc.bmp"},
    {'C', "Brandenburg-Berlin-Contest", "bb.bmp"},
    {'O', "Aktivitätswochenende Schleswig-Holstein", "sh.bmp"},
    {'Q', "Schwabenkontest", "schwaben.bmp"},
    {'1', "DARC 10 m-Contest", "darclogo.bmp"},
    {'K', "Herbstcontest Köln-Aachen", "koelnaachen.bmp"},
    {'A', "Deutscher Telegraphie-Contest", "agcw.bmp"},
    {'f', "Happy New Year-Contest", "agcw.bmp"},
    {'i', "Naval-Contest", ""},
    {'j', "MMMonVHF MS SPRINT CONTEST", "mssprint.bmp"},
    {'Y', "VFDB-Contest", "vfdb.bmp"},
    {'2', "Westfalen Nord QRP Aktivitäts Contest", "westfalen-nord.bmp"},
    {'3', "Westfalen Nord Contest", "westfalen-nord.bmp"},
    {'c', "Westfalen Nord Aktivitätstag", "westfalen-nord.bmp"},
    {'4', "Party des Radio Telegraphy Club e.V.", "rtc.bmp"},
    {'6', "HSC-CW-Contest", "hsc.bmp"},
    {'7', "DIG-QSO-Party", "digparty.bmp"},
    {'8', "AGCW - VHF/UHF-Contest", "agcw.bmp"},
    {'9', "IARU-Region-1-Fieldday", "fieldday.bmp"},
    {'a', "Nordrhein-Aktivität", "nordrhein.bmp"},
    {'b', "Original-QRP-Contest", "qrpcc.bmp"},
    {'d', "SAAR-Contest", "saar.bmp"},
    {'e', "Nord-Contest", "nord.bmp"},
    {'k', "QCWA-Party", "qcwa.bmp"},
};

}  // namespace

EditionAppearance EditionAppearanceOf(char code) {
  // The zero character returns the empty appearance without scanning the table.
  if (code == '\0') return {};
  for (const auto& row : kAppearance) {
    if (row.code == code) {
      // The quotation marks are added after conversion and are part of the caption; a row with an
      // empty picture, such as 'i', gives an empty SidePicture.
      return {"\"" + Utf8ToWindows1252(row.caption) + "\"", std::string(row.picture)};
    }
  }
  // An unknown code leaves both fields empty, the same as the zero character.
  return {};
}

}  // namespace korvelant

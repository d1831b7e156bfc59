/*
 * Checks the EDI participant record: OpenEdiParticipant fills its header values from the contest,
 * the class definition and the own station, and SetEdiField and EdiField then read and change
 * those values by name. Each test starts from the AGCW fixture's context and changes at most one
 * input before opening the record.
 */
#include "output/edi_participant.h"

#include <gtest/gtest.h>

#include "memory_log.h"

namespace korvelant::formats {
namespace {

// The fixture's town "26506 Norden" is split at its blank into rpoco and rcity, while padr2 keeps
// it whole; radr2 takes the street, radr1 stays empty, and pclub2 is the station's DOK.
TEST(EdiParticipant, OpeningValuesFromContestClassAndOwnStation) {
  const ExportContext c = AgcwContext();
  const EdiParticipant p = OpenEdiParticipant(c.contest, c.definition, c.station);
  EXPECT_EQ(p.pcall, "DL1NOR");
  EXPECT_EQ(p.ploc, "JO33PO");
  EXPECT_EQ(p.padr1, "Deichstr. 5");
  EXPECT_EQ(p.padr2, "26506 Norden");
  EXPECT_EQ(p.psect, "A");
  EXPECT_EQ(p.pband, "144 MHz");
  EXPECT_EQ(p.pclub1, "DARC");
  EXPECT_EQ(p.pclub2, "I01");
  EXPECT_EQ(p.rname, "Jan J\xE4nsen");
  EXPECT_EQ(p.radr1, "");
  EXPECT_EQ(p.radr2, "Deichstr. 5");
  EXPECT_EQ(p.rpoco, "26506");
  EXPECT_EQ(p.rcity, "Norden");
  EXPECT_EQ(p.rcoun, "Deutschland");
  EXPECT_EQ(p.rtrx, "");
  EXPECT_EQ(p.rremarks, "");
}

// As the cases expect, "2m" in the class description gives 144 MHz and "70cm" gives 432 MHz, with
// 70cm winning when both occur; the section is the description's first character.
TEST(EdiParticipant, BandAndSectionByClassDescription) {
  struct Case {
    const char* description;
    const char* band;
    const char* section;
  };
  const Case cases[] = {
      {"A: bis 5 Watt Output VHF 2m", "144 MHz", "A"},
      {"B: 5-50W Output UHF 70cm", "432 MHz", "B"},
      {"C: 2m und 70cm", "432 MHz", "C"},  // the second test wins
      {"1: KW-Stationen", "", "1"},
      {"", "", "1"},  // no class chosen: the designed section "1"
  };
  for (const Case& c : cases) {
    ExportContext context = AgcwContext();
    context.definition.Classes[0].Description = c.description;
    const EdiParticipant p =
        OpenEdiParticipant(context.contest, context.definition, context.station);
    EXPECT_EQ(p.pband, c.band) << c.description;
    EXPECT_EQ(p.psect, c.section) << c.description;
  }
}

// A town without a blank goes whole into the postcode, leaving the city empty, while padr2 still
// carries the whole town.
TEST(EdiParticipant, PlaceWithoutBlankIsThePostcode) {
  ExportContext c = AgcwContext();
  c.station.town = "Norden";
  const EdiParticipant p = OpenEdiParticipant(c.contest, c.definition, c.station);
  EXPECT_EQ(p.rpoco, "Norden");
  EXPECT_EQ(p.rcity, "");
  EXPECT_EQ(p.padr2, "Norden");
}

// Every listed name must be settable and readable back; names outside the list are refused and
// read as nullptr.
TEST(EdiParticipant, FieldsByName) {
  EdiParticipant p;
  ASSERT_EQ(EdiFieldNames().size(), 21u);
  for (std::string_view name : EdiFieldNames()) {
    ASSERT_TRUE(SetEdiField(p, name, "x"));
    ASSERT_NE(EdiField(p, name), nullptr);
    EXPECT_EQ(*EdiField(p, name), "x") << name;
  }
  EXPECT_FALSE(SetEdiField(p, "PCall", "DL1ABC"));
  EXPECT_FALSE(SetEdiField(p, "tname", "x"));
  EXPECT_EQ(EdiField(p, "nothing"), nullptr);
  // The source text holds a backslash and an n, which only the remarks turn into a line break; a
  // doubled backslash stays doubled, and CR LF in a header value becomes two blanks.
  ASSERT_TRUE(SetEdiField(p, "rremarks", "a\\nb\\\\c"));
  EXPECT_EQ(p.rremarks, "a\nb\\\\c");
  ASSERT_TRUE(SetEdiField(p, "rname", "a\\nb"));
  EXPECT_EQ(p.rname, "a\\nb");  // only the remarks have lines
  ASSERT_TRUE(SetEdiField(p, "rant", "9el\r\nYagi"));
  EXPECT_EQ(p.rant, "9el  Yagi");  // a header value stays on its line
}

}  // namespace
}  // namespace korvelant::formats

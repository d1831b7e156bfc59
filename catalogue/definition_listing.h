// A contest definition as text lines "Field=value", one per field in the definition's order, as
// `korvelant-cli catalogue` prints it and as scripts and tests compare it:
//
//   booleans          0 or 1
//   lists             in order, comma-separated ("Modes=SSB,CW,DIGITAL", "Bands=a,b",
//                     "OutputKinds=1,2,3")
//   three elements    "|"-separated ("ReceivedExchangeKinds=4|0|0", "SentExchangeValues=I01||")
//   DOK lists         "<List>.Doks=1:MCM,3:MVP" (element number and text, empty elements left out)
//                     and "<List>.Districts=H,S,W"; ValueList like Doks
//   periods           "Period.N=start|end|starttime|endtime|bands" for each period in use
//   classes           "Class.N=description|period|name" for each class in use
//   last line         "UsesEvaluationRecord=0" or "=1" (the flag the build asks the caller to set)
//
// Texts stay Windows-1252, as in the definition; a caller printing them converts them.
#pragma once

#include <string>
#include <vector>

#include "catalogue/contest_catalogue.h"

namespace korvelant {

std::vector<std::string> DefinitionLines(const CatalogueBuild& build);

}  // namespace korvelant

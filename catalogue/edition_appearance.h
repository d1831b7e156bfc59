// How the contest list window presents the edition at start-up: the edition caption label and
// the side picture, per contest type code.
#pragma once

#include <string>

namespace korvelant {

struct EditionAppearance {
  // The caption of the edition label, including its quotation marks (they are part of the
  // caption), Windows-1252. Empty for a code without a catalogue entry.
  std::string Caption;
  // The file name of the side picture in the data directory, or empty for none.
  std::string SidePicture;
};

// The appearance of contest type `code`. Every catalogue entry has a caption; 'i' has no side
// picture. Codes without a catalogue entry give an empty caption and no picture.
EditionAppearance EditionAppearanceOf(char code);

}  // namespace korvelant

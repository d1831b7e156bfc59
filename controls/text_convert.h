// Windows-1252 record texts at the widget boundary. Records keep their bytes exactly; only
// widgets see QString.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace korvelant {

QString FromWindows1252(std::string_view bytes);

// A character Windows-1252 cannot hold becomes '?'.
std::string ToWindows1252(const QString& text);

}  // namespace korvelant

#include "controls/text_convert.h"

#include "base/code_page.h"

namespace korvelant {

// The conversion goes through the code-page routines of the core rather than a QStringConverter,
// so that the window layer and the command-line tool agree byte for byte (including the five
// codes Windows-1252 leaves undefined).
QString FromWindows1252(std::string_view bytes) {
  std::string utf8 = Windows1252ToUtf8(bytes);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToWindows1252(const QString& text) {
  QByteArray utf8 = text.toUtf8();
  return Utf8ToWindows1252(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

}  // namespace korvelant

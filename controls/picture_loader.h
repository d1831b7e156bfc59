// Pictures of the edition (title and side pictures): BMP and PNG through Qt, JPEG through
// libjpeg, which decodes the files of the suite exactly as the other programs do.
#pragma once

#include <QImage>
#include <QString>

namespace korvelant {

// Loads the picture; a missing or unreadable file gives a null image.
QImage LoadPicture(const QString& path);

// Decodes a JPEG file with libjpeg; a null image when it is not a readable JPEG.
QImage LoadJpeg(const QString& path);

}  // namespace korvelant

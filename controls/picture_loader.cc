/*
 * Loads pictures by file suffix: names ending in .jpg or .jpeg, in any case, go through libjpeg,
 * and everything else goes to QImage's own loaders. LoadJpeg reads the whole file into memory and
 * decodes it as RGB, one scanline at a time, into a Format_RGB888 image. Every libjpeg error
 * becomes a longjmp back to a point that frees the decoder and returns a null image.
 */
#include "controls/picture_loader.h"

#include <jpeglib.h>

#include <QFile>
#include <csetjmp>
#include <cstdio>

namespace korvelant {

namespace {

// mgr must stay the first member: libjpeg hands info->err back as a jpeg_error_mgr*, and
// OnJpegError casts it to the enclosing JpegError to reach the jump buffer.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// Replaces libjpeg's default error_exit, which ends the process, with a jump back into LoadJpeg.
void OnJpegError(j_common_ptr info) {
  auto* err = reinterpret_cast<JpegError*>(info->err);
  std::longjmp(err->jump, 1);
}

}  // namespace

QImage LoadJpeg(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QImage();
  QByteArray bytes = file.readAll();
  if (bytes.isEmpty()) return QImage();

  jpeg_decompress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  // Everything that must survive a longjmp lives outside the protected part.
  QImage* volatile image = new QImage();
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    delete image;
    return QImage();
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
               static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    delete image;
    return QImage();
  }
  // Asks for three-byte RGB pixels, matching the Format_RGB888 rows the scanlines are written
  // into.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  // Pictures of absurd size are refused rather than allocated.
  if (info.output_width == 0 || info.output_height == 0 || info.output_width > 20000 ||
      info.output_height > 20000 || info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    delete image;
    return QImage();
  }
  *image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                  QImage::Format_RGB888);
  // Each call decodes one row straight into the image's scanline at the row libjpeg reports next.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image->scanLine(static_cast<int>(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  // The image is copied out before the heap object that had to survive a longjmp is deleted.
  QImage result = *image;
  delete image;
  return result;
}

QImage LoadPicture(const QString& path) {
  QString lower = path.toLower();
  if (lower.endsWith(".jpg") || lower.endsWith(".jpeg")) return LoadJpeg(path);
  return QImage(path);
}

}  // namespace korvelant

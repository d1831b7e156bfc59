#include "storage/fileobjects/file_status.h"

namespace korvelant {

int ErrorClassOf(int error) {
  if (error == 0) return 0;
  if (error >= 0x3000) {
    // Numbers of the file-object layer carry their class in bits 12..15.
    int high = (error >> 12) & 0xF;
    if (high >= 3 && high <= 7 && error <= 0xFFFF) return high - 2;
    return 99;
  }
  switch (error) {
    case 9900:
    case 10065:
    case 10110:
    case 10306:
    case 10330:
    case 10332:
    case 10335:
    case 10355:
    case 10360:
    case 10390:
    case 10397:
    case 10399:
      return 2;
    case 9903:
    case 10410:
      return 1;
    default:
      break;
  }
  if (error >= 10200 && error <= 10299) return 1;
  if (error >= 10001 && error <= 10009) return 3;
  return 4;
}

int DisplayedErrorNumber(int error) {
  return error >= 0x3000 ? (error & 0xFFF) : error;
}

}  // namespace korvelant

#include "storage/fileobjects/file_status.h"

#include "storage/engine/engine.h"

namespace korvelant {

int ErrorClassOf(int error) {
  // One grouping for the engine's numbers and this layer's, kept by the engine.
  return engine::ErrorClass(error);
}

int DisplayedErrorNumber(int error) {
  return error >= 0x3000 ? (error & 0xFFF) : error;
}

}  // namespace korvelant

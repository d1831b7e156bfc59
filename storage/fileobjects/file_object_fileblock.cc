/*
 * Returns the engine file set held in the object's state, or nullptr without a state.
 */
#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/file_object_state.h"

namespace korvelant {

engine::Fileblock* FileObject::fileblock() const { return state_ ? state_->fb : nullptr; }

}  // namespace korvelant

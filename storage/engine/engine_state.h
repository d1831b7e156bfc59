// The process-wide state of the engine: the file layer, the page cache and the list of open file
// sets. The engine is one of the few things the module itself declares process-wide.
#pragma once

#include <vector>

#include "storage/engine/page_cache.h"

namespace korvelant::engine {

class Fileblock;
class OsFileSystem;

struct EngineState {
  bool started = false;
  bool in_operation = false;  // guards against re-entry from a record hook
  bool exit_hook_installed = false;
  OsFileSystem* fs = nullptr;
  PageCache cache;
  std::vector<Fileblock*> open_sets;  // registered open file sets, in opening order
};

// Defined at namespace scope rather than as a function-local static: every operation asks for it
// several times, and a plain global needs no initialisation guard on each call.
extern EngineState g_engine_state;
inline EngineState& State() {
  return g_engine_state;
}

// Whether `fb` is a registered open file set (never dereferences an unknown pointer).
bool IsRegistered(const Fileblock* fb);

}  // namespace korvelant::engine

#include "core/CurrentModel.h"

#include <atomic>

namespace {

// Constant-initialised, so that it is in place before any module's own
// objects are built.
std::atomic<CurrentModel::Source> source{nullptr};

}  // namespace

void CurrentModel::install(Source newSource) { source.store(newSource, std::memory_order_release); }

unsigned CurrentModel::code() {
  const Source current = source.load(std::memory_order_acquire);
  return current == nullptr ? 0 : current();
}

// Items of work that need nothing of each other, run side by side: each on a thread
// of its own (the signals that end a run blocked there, so that they reach the main
// thread's handler, interrupts.h), the first on the calling thread; an item whose
// thread cannot be had is done on the calling thread once the others are under way.
// Each thread takes its memory from a malloc arena of its own, up to eight, so that
// threads that make and free many small blocks do not wait for each other at every
// one (an arena reserves 64 MB of address space; where that cannot be had, under a
// limit of the address space, threads share an arena and only wait). The first
// exception an item ends with is thrown again once all have ended.
// What threads freed stays in their arenas, where the others cannot use it, until
// it is given back to the system.
//   runSideBySide(parts, [&](size_t part) { ... });  ...  giveBackFreedMemory();
#pragma once

#include <cstddef>
#include <functional>

namespace platform {

void runSideBySide(size_t count, const std::function<void(size_t)>& work);

// Gives the memory freed in every arena back to the system.
void giveBackFreedMemory();

}  // namespace platform

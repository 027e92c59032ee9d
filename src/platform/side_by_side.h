// Items of work that need nothing of each other, run side by side: each on a thread
// of its own (the signals that end a run blocked there, so that they reach the main
// thread's handler, interrupts.h), the first on the calling thread; an item whose
// thread cannot be had is done on the calling thread once the others are under way.
// Every thread takes its memory from one malloc arena, so that the address space
// stays near what is used (an arena of its own reserves 64 MB a thread). The first
// exception an item ends with is thrown again once all have ended.
//   runSideBySide(parts, [&](size_t part) { ... });
#pragma once

#include <cstddef>
#include <functional>

namespace platform {

void runSideBySide(size_t count, const std::function<void(size_t)>& work);

}  // namespace platform

// Items of work that need nothing of each other, run on threads: at most the number
// of threads asked for (0: one for each core of the machine), the calling thread one
// of them, each thread taking the next item not yet taken, so which thread does an
// item never changes what the item does. The threads are made with the signals that
// end a run blocked (a new thread takes the mask of the one that makes it), so that
// those reach the main thread's handler (interrupts.h); a thread that cannot be had
// leaves its items to the others, the calling thread at the least. Every thread takes
// its memory from one malloc arena, so that the address space stays near what is
// used: an arena of its own reserves 64 MB for each thread, and keeps it after the
// thread has ended, which under a limit of the address space would leave the work
// after the threads without its memory; for the same reason blocks of 128 KB or
// more are from then on mapped for themselves, and unmapped when freed. The
// exception of the first item that ended with one is thrown again once every item
// has ended.
//   runOnThreads(parts, threads, [&](size_t part) { ... });  ...  giveBackFreedMemory();
#pragma once

#include <cstddef>
#include <functional>

namespace platform {

// The threads that runOnThreads takes for the items when at most `most` are asked for.
size_t threadsFor(size_t items, unsigned most);

void runOnThreads(size_t items, unsigned most, const std::function<void(size_t)>& work);

// Gives the memory freed in every arena back to the system.
void giveBackFreedMemory();

}  // namespace platform

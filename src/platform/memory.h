// How the game asks the allocator to handle its memory, set once as a program starts: the game
// runs with it, and the benchmark measures the game's work under it.
#pragma once

#include <malloc.h>

namespace thl {

// Large blocks (a list's rows, a file being read) come from and go back to the system directly,
// rather than staying as holes in the heap once freed.
inline void useGameMemoryPolicy() {
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

}  // namespace thl

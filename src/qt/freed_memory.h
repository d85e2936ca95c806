#pragma once
// Memory the program freed, handed back to the system where the C library keeps it otherwise.

namespace torvena {

// With glibc: every free page of the heap back to the system. glibc keeps the pages of small blocks
// it freed, and after a large block is freed it serves blocks of that size from the heap, which it
// shrinks from its top only; after a step that freed much at once (the listing) this gives the
// window's resident size back to what it was before. Elsewhere nothing.
void giveFreedMemoryBack();

} // namespace torvena

#pragma once

// Sets the C library's allocator up for the program, before any thread starts (first thing in main).
//
// Memory touched for the first time costs a page fault for every 4 KiB, and in a virtual machine a
// fault costs some 10 µs: the some 30,000 faults before the first frame came to a third of the time to
// it. Every thread allocates from one heap, served in 2 MiB pages (transparent huge pages, where the
// system offers them on request), so the render thread's textures and buffers and the views' objects
// fault a page of 2 MiB at a time; allocations of up to 32 MiB come from that heap too, where the C
// library would map each one afresh, and a heap that shrinks keeps what it had.
void setUpHeap();

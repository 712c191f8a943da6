#pragma once

// Sets the C library's allocator up for the program, before any thread starts (first thing in main).
//
// Every thread allocates from one heap; allocations of up to 32 MiB come from that heap too, where the C
// library would map each one afresh, and a heap that shrinks keeps what it had.
//
// Memory touched for the first time costs a page fault for every 4 KiB, and in a virtual machine a
// fault can cost some 10 µs: the some 30,000 faults before the first frame came to a third of the time
// to it. So the heap is served in 2 MiB pages (transparent huge pages, where the system offers them on
// request), and the render thread's textures and buffers and the views' objects fault a page of 2 MiB at
// a time.
//
// Not where freed 2 MiB blocks go back to a hypervisor (freedBlocksGoToHost): the host takes them within
// seconds, so a huge page is faulted in from the host afresh on every start, some 3 ms a MiB, where the
// small pages the system keeps cost 0.4 ms. There huge pages made a start after a pause some 200 ms slower.
void setUpHeap();

// Whether this system reports its free memory to a hypervisor in blocks of 2 MiB and more (a virtual
// machine's balloon device with free page reporting), which then takes those blocks back: read from the
// balloon driver's devices under `balloonDriver` (sysfs; a parameter for tests).
bool freedBlocksGoToHost(const char *balloonDriver = "/sys/bus/virtio/drivers/virtio_balloon");

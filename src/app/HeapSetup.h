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
// Not where they do not pay (hugePagesPay).
void setUpHeap();

// Whether the heap is better served in huge pages here. Not where freed 2 MiB blocks go back to a
// hypervisor (freedBlocksGoToHost) and small pages fault quickly: the host takes those blocks within
// seconds, so a huge page is faulted in from the host afresh on every start, some 3 ms a MiB, where the
// small pages the system keeps cost 0.4 ms; there huge pages made a start after a pause some 200 ms
// slower. Where the hypervisor shadows the guest's page tables, though, the first touch of every small
// page is a trip to the host, some 10 µs (2.5 ms a MiB), and huge pages still save a third of the time to
// the first frame.
bool hugePagesPay();

// Whether this system reports its free memory to a hypervisor in blocks of 2 MiB and more (a virtual
// machine's balloon device with free page reporting), which then takes those blocks back: read from the
// balloon driver's devices under `balloonDriver` (sysfs; a parameter for tests).
bool freedBlocksGoToHost(const char *balloonDriver = "/sys/bus/virtio/drivers/virtio_balloon");

// What the first write to a fresh 4 KiB page costs this thread, in microseconds, measured on a few pages
// (some 0.2 ms where it is slow); 0 where it cannot be measured.
double smallPageFaultMicroseconds();

// How the process is set up for its start: the memory the main window's construction will touch is
// mapped in one step instead of one page fault at a time and touched ahead by a thread of its own,
// and local-time conversions stop asking the file system for the time zone's file again on every
// call. Both are undone or harmless once the window has painted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <thread>

// The bytes of heap made ready at the start: about what the start-up touches of the heap by the
// first paint of the main window (6 MB without the splash screen, 8 MB with it). Making a page
// ready in the one step costs a fraction of what its first touch would, but a page made ready and
// never touched is that cost for nothing; a page beyond the ready ones costs its fault as before.
constexpr std::size_t kStartupHeapBytes = 8u << 20;

// Call first thing in main, while the process has one thread (it may set an environment variable).
// Heap blocks below kStartupHeapBytes come from the heap and freed memory stays with the process,
// and the heap is grown by kStartupHeapBytes. When TZ is not set and the system's zone file exists,
// TZ names that file (":/etc/localtime"): the same zone, but the C library no longer checks the
// file's status at each conversion. Idempotent.
void PrepareStartupProcess();

// What main() uses of the heap before the application object exists, with room to spare (about
// 0.5 MB): made present first, the rest once the start-up worker has made a heap of its own.
constexpr std::size_t kStartupHeapEarlyBytes = 2u << 20;

// Makes the next `bytes` of the heap's growth present at once (all that is left when fewer remain,
// and without an argument), bottom up; once the last of it is, starts a thread that touches each
// page once, ahead of the GUI thread. Other threads may already run. Call after
// PrepareStartupProcess; a call once all is present does nothing.
void MakeStartupHeapPresent(std::size_t bytes = SIZE_MAX);

// Once the main window has painted: waits for the thread that touches the heap, then the heap gives
// unused memory back to the system again as it did before, starting with what the start-up left
// unused.
void EndStartupProcess();

// A new thread is put on the processor of the thread that made it, and waits there until its
// maker's time slice is over: several milliseconds of the start-up, as the maker goes on at once.
// The start-up's threads are kept off their maker's processor instead. They live for the start-up
// only, so their processors are left as they are set. Nothing is changed where there is no other
// processor.
void MoveThreadOffThisProcessor(std::thread& thread);

// True from MakeStartupHeapPresent until EndStartupProcess while the thread that touches the heap
// has been started and not yet waited for.
bool IsStartupHeapBeingTouched();

// The number of bytes MakeStartupHeapPresent has made present so far; 0 before it runs or when the
// system could not do it (the heap then grows page by page as usual).
std::size_t GetStartupHeapPopulatedBytes();

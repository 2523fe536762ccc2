// What the program does to start quicker, in one place, between one begin and one end. Each step
// here is kept because it measured a gain (bench/README.md, bench_startup); the off switch turns
// them off, all or one at a time, for the start-up benchmark's side-by-side runs.
//
// The heap: the memory the main window's construction touches is grown and made present in one
// step at the start, instead of one page fault at a time, and kept (not given back) until the
// window has painted.
//
// The PNG plug-in (pngplugin/, a module of its own in Modules/imageformats): Qt reads the program's
// PNG pictures without loading every other image plug-in first.
#pragma once

#include <cstddef>
#include <cstring>

namespace ZCStartup {

// The steps Begin takes, each of which the off switch can leave out on its own.
enum ZEStartupDevice : unsigned
{
    eStartupDevice_Heap = 1,       // the heap grown and made present
    eStartupDevice_PngPlugin = 2,  // the image plug-in that claims PNG (it reads the switch itself)
};

// The off switch, read by Begin: "KQ4_STARTUP_DEVICES=off" leaves every step out; a comma-separated
// list of "no-" words ("no-heap", "no-png") leaves out the steps it names (the start-up benchmark's
// one-at-a-time runs). Other words are ignored.
constexpr const char* kOffSwitchVariable = "KQ4_STARTUP_DEVICES";

// The steps the switch's value leaves out (ZEStartupDevice bits); none for no value.
inline unsigned ParseOffSwitch(const char* value)
{
    if (value == nullptr)
        return 0;
    static const struct
    {
        const char* m_pWord;
        unsigned m_Devices;
    } kWords[] = {{"off", eStartupDevice_Heap | eStartupDevice_PngPlugin},
                  {"no-heap", eStartupDevice_Heap},
                  {"no-png", eStartupDevice_PngPlugin}};
    unsigned off = 0;
    for (const char* word = value; *word;)
    {
        const std::size_t length = std::strcspn(word, ",");
        for (const auto& known : kWords)
            if (std::strlen(known.m_pWord) == length && std::strncmp(word, known.m_pWord, length) == 0)
                off |= known.m_Devices;
        word += length;
        if (*word == ',')
            ++word;
    }
    return off;
}

// The bytes of heap made ready at the start: about what the start-up touches of the heap by the
// first paint of the main window (6 MB without the splash screen, 8 MB with it). Making a page
// ready in the one step costs a fraction of what its first touch would, but a page made ready and
// never touched is that cost for nothing; a page beyond the ready ones costs its fault as before.
constexpr std::size_t kHeapBytes = 8u << 20;

// First thing in main, while the process has one thread. Each step unless switched off: heap blocks
// below kHeapBytes come from the heap and freed memory stays with the process, the heap is grown by
// kHeapBytes and made present. Once per process.
void Begin();

// Once the main window has painted: the heap gives unused memory back to the system as it does
// without Begin, starting with what the start-up left unused. Once; nothing without Begin or for the
// steps switched off.
void End();

// Whether Begin found the step switched off.
bool IsSwitchedOff(ZEStartupDevice device);

// The bytes Begin made present; 0 before it, when switched off, or when the system could not do
// it (the heap then grows page by page as usual).
std::size_t GetHeapPresentBytes();

}  // namespace ZCStartup

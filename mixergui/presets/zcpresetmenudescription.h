// The factory-preset menu description as the engine hands it over: a YAML sequence of entries
// (title, index, menuID, userData, flags, subMenu), read into a plain tree before any menu is made.
// Outside input: every error is caught here, and the entries read before it are kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ZSPresetMenuEntry
{
    static constexpr std::size_t kMaxTitleBytes = 255;

    std::string m_Title;  // UTF-8, at most 255 bytes, cut at a character boundary
    int16_t m_Index = -1;
    int16_t m_MenuID = -1;
    uint64_t m_UserData = ~uint64_t{0};
    uint32_t m_Flags = 0;
    bool m_bSubMenu = false;  // a "subMenu" sequence made it a menu of m_Children
    std::vector<ZSPresetMenuEntry> m_Children;
};

class ZCPresetMenuDescription
{
public:
    // Sub-menus nested deeper than this end the read as an error.
    static constexpr int kMaxDepth = 16;

    // Reads the description. 0 when it was read whole; -1 when the text is not YAML or its root is
    // not a sequence (entries stays empty); -2 when an entry was malformed, which ends the read
    // with the entries before it kept (also those already in a sub-menu). error says what and where.
    static int Read(const char* data, std::size_t size, std::vector<ZSPresetMenuEntry>& entries, std::string& error);
};

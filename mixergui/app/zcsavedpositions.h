// The saved window positions: the YAML document the main window keeps in the settings, one map of
// where the main window ("Main") and each detached tab (by its view id) stood. Read apart from the
// window so that damaged documents can be tried against the reader alone.
#pragma once

#include <map>
#include <string>

namespace YAML {
class Node;
}

// The main window's key; each detached tab's key is its view id.
constexpr char kSavedPositionsMainKey[] = "Main";

// One window's entry: {x: <int>, y: <int>, fullScreen: true}.
struct ZSSavedPosition
{
    int m_X = 0;
    int m_Y = 0;
    // Only the exact word "true" is full screen.
    bool m_bFullScreen = false;
    // x and y were both there and read: the window goes there.
    bool m_bFound = false;
    // Something in the entry could not be read (x or y not a number, the entry not a map, a
    // full-screen flag of the wrong type); a position read before it still holds.
    bool m_bMalformed = false;
};

// The whole document.
struct ZSSavedPositions
{
    // Not YAML at all, or a document that names one view twice ("3" and "0x3"): nothing is
    // restored, and m_Reason says where and why ("Positions:<line>:<column>: <why>").
    bool m_bMalformed = false;
    std::string m_Reason;
    bool m_bHasMain = false;
    ZSSavedPosition m_Main;
    // Each detached tab's entry by view id: every key that reads as a number, whatever its text
    // ("3", "0x3", "+03"). A tab with an entry is detached again even when its position cannot be
    // read.
    std::map<int, ZSSavedPosition> m_Views;
};

ZSSavedPosition ReadSavedPosition(const YAML::Node& entry);
ZSSavedPositions ReadSavedPositions(const std::string& text);

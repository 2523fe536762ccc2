// What the overview module and the simulated console say to each other through the program: the
// module's surface events (view 10, sub view = the module's view number, the operation in the first
// path word) and the console's control informations for view 10 (a strip in path words 1 and 2, the
// information kind saying what it carries). Both stand-ins include this; the program does not.
#pragma once

#include <cstdint>

namespace OverviewProtocol {

constexpr uint16_t kView = 10;

// Surface events from the module: m_ControlID.m_Path[0].
enum ZEOperation : uint16_t
{
    eAskStrips = 21,      // the whole picture: the strip count, then each strip's name, colour, mute, meter
    eSetMute = 22,        // path 1 and 2: the strip; value 1.0 mutes, 0.0 unmutes
    eAskMeters = 23,      // every strip's meter and mute
    eAskIOMenu = 24,      // path 1 and 2: the strip; value 1.0 asks for its outputs menu, 0.0 inputs
    eRouteAllRacks = 25,  // every rack is to be routed: the console asks the program for it
};

// Control-information kinds the console sends for view 10 (m_InfoType). Path word 0 is
// kStripWord for a strip's information (path 1 and 2: track type, track index) and kCountWord for
// the count, so none of them reads as the top bar's channel display (0, 1, 0).
enum ZEInfoKind : uint16_t
{
    eInfoStrip = 2,           // text: the name; value: the colour as 0xRRGGBB; short value: the strip's place
    eInfoMute = 3,            // value: 1.0 muted
    eInfoMeter = 4,           // value: the level, 0.0 to 1.0
    eInfoCount = 5,           // value: how many strips the console has; places beyond it are dropped
    eInfoRouteAllRacks = 11,  // to the program: route every rack (path word 0 is kCountWord)
};

constexpr uint16_t kStripWord = 2;
constexpr uint16_t kCountWord = 3;

// The module's four-character code: 'OVKQ', the first character in the most significant byte.
constexpr uint32_t kFourCharCode = 0x4F564B51u;

}  // namespace OverviewProtocol

// The numbers the engine gives meaning to inside a control's id and a surface event: track types,
// the sections of a track's controls, the lists of track types the engine hands out, and the value
// and information kinds of the surface events the program and the engine exchange, and the types of
// the broadcast messages the top bar shows. Written here
// once, for the program, its utilities and the simulated console alike.
#pragma once

#include <cstdint>

namespace tqMixerNS {

// Track types: the type part of a ZSTrackID and of a control's id (ZSMixerConfigTrackTable holds
// kNumTrackTypes of them).
enum ZETrackType : int32_t
{
    eTrackType_Input = 0,   // the input channels, which the plug-in rack holds as well
    eTrackType_Aux = 2,     // the aux buses
    eTrackType_MainLR = 3,  // the main left-right bus
    eTrackType_Talkback = 8,
    eTrackType_App = 9,            // the application's own controls: current channel, views, scenes
    eTrackType_DeviceInput = 10,   // an I/O device's input side
    eTrackType_DeviceOutput = 11,  // an I/O device's output side
    eTrackType_Link = 12,          // link groups, which the delay settings work on as groups
    eTrackType_Peer = 15,          // the tracks an HD assignment passes through
    eTrackType_Outputs = 16,
    eTrackType_DelayGroup = 21,
};

// Sections of a track's controls: the section part of a control's id.
enum ZEMixerSection : int32_t
{
    eSection_Input = 0,   // the input; on a strip also its layer control
    eSection_Filter = 1,  // the first of the plug-in rack's sections
    eSection_Dynamics = 2,
    eSection_EQ = 3,
    eSection_Plugins = 4,  // the last of them
    eSection_Send = 5,
    eSection_Output = 7,  // the output, with the fader and the mute
    eSection_ChannelName = 8,
    eSection_AppView = 9,  // of the application's track: the current channel's view
    eSection_Delay = 10,   // a strip's delay and latency: the patch grid's latency, auto/manual and unit
    eSection_Talkback = 14,
    eSection_Colour = 18,  // the track's colour; a notice of it also ends the channel selection
};

// Controls of a strip's output section.
enum ZEOutputControl : int32_t
{
    eOutputControl_Tap = 19,  // where the strip's direct output is taken: input, pre, post, post-pan
};

// Which list of track types a track-type parameter asks for (its category).
enum ZETrackTypeList : int32_t
{
    eTrackTypeList_UserKeyChannels = 7,  // the channels the user-key channel menu offers
    eTrackTypeList_PluginWindows = 10,   // the channels whose plug-in windows close all at once
};

// Value kinds of a surface event (its value type).
enum ZESurfaceValueType : uint16_t
{
    eSurfaceValue_Step = 8,          // a step of the current channel
    eSurfaceValue_ClearLayers = 15,  // the user keys' clear of the layers
};

// Information kinds of a surface control notice (its info type).
enum ZESurfaceInfoType : uint16_t
{
    eSurfaceInfo_Menu = 12,      // a menu the engine asks the overview to show
    eSurfaceInfo_ShowPage = 24,  // the page the SHOW tab is to show
};

// Types of a broadcast message (the header value of eMixerParamType_BroadcastMessage): how long
// the top bar shows it.
enum ZEBroadcastMessageType : int32_t
{
    eBroadcastMessage_ServerOverload = 5,  // "Server is overloaded.": waits to be shown once more
    eBroadcastMessage_Repeated = 6,        // waits to be shown once more, as an overload does
    eBroadcastMessage_Staying = 22,        // stays until another message replaces it
};

}  // namespace tqMixerNS

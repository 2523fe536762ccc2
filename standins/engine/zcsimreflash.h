// The console's request that the program update the firmware of several devices one after the
// other: a mixer message of kind 14 whose 640-byte block lists each device as its 6-byte binary MAC
// address and int32 kind, followed by the device count, the force flag and the option byte. A
// fixture's script entry ("reflash") or the test call sends it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "zcsimfixturesection.h"
#include "zcsimmessagesapi.h"

struct ZSMixerMsg;

// The script entry's map: "devices" (1 to 64 MAC texts, normalised to lower case), "force" and
// "option" (false when not given).
void SimReflash_ParseFixture(ZCSimFixtureSection& reader, const YAML::Node& node, const std::string& path,
                             ZSSimReflashRequest& out);

// The message for the request, each device with the kind kindOf gives its MAC (-1, or no
// function: an I/O device); null when the list is empty, too long or holds a text that is no MAC.
std::shared_ptr<ZSMixerMsg> SimReflash_MakeMessage(const ZSSimReflashRequest& request,
                                                   const std::function<int(const std::string&)>& kindOf);

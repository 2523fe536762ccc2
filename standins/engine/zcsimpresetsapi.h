// What tests see of the simulated console's channel presets beyond the general test interface: the
// factory description put in the console's place, and reads of the presets' state. Reached through
// SimConsole_PresetsTestApi() of the engine module; safe from any thread.
#pragma once

#include <string>
#include <vector>

class ZCSimPresetsTestApi
{
public:
    // The factory-preset read (3001) answers this text instead of the console's tree until cleared.
    virtual void SetFactoryYaml(const std::string& text) = 0;
    virtual void ClearFactoryYaml() = 0;
    virtual std::vector<std::string> UserPresetNames() = 0;
    // The current channel's preset: its name, 0 none, 1 factory or 2 user, and whether it changed.
    virtual void CurrentPreset(std::string& name, int& state, bool& dirty) = 0;
    // The file the user presets persist in ("" when the console keeps them in memory).
    virtual std::string UserPresetFile() = 0;
    // The level the CHANNEL page's strip shows for the current channel at the console's latest
    // meter reading (no new reading is taken).
    virtual double ChannelStripMeter() = 0;
    // The user moves the CHANNEL page strip's gain (fader false) or fader to a value from 0 to 1,
    // as a press in the strip does.
    virtual void MoveChannelStrip(bool fader, double value) = 0;

protected:
    ~ZCSimPresetsTestApi() = default;
};

extern "C" {
ZCSimPresetsTestApi* SimConsole_PresetsTestApi();
}

typedef ZCSimPresetsTestApi* (*ZTSimPresetsTestApi)();
#define KQ4_SIM_PRESETS_TEST_API_ENTRY "SimConsole_PresetsTestApi"

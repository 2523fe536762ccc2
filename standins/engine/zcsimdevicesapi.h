// What tests see of the simulated console's device network beyond the general test interface:
// scripted firmware outcomes, device states to change on the fly, and reads of the network's
// state. Reached through SimConsole_DevicesTestApi() of the engine module; safe from any thread.
#pragma once

#include <chrono>
#include <string>

class ZCSimDevicesTestApi
{
public:
    // The next updates of the device: fail at the first step whose progress reaches failAt with
    // the code (negative) and the text, or stop sending status at stopAt (-1: never). A
    // failAt of -1 clears the failure.
    virtual void ScriptFirmware(const std::string& mac, int failAt, int code, const std::string& text, int stopAt) = 0;
    // Milliseconds between two firmware steps (the fixture's step_ms).
    virtual void SetFirmwareStepMs(int ms) = 0;
    virtual bool SetDeviceConnected(const std::string& mac, bool connected) = 0;
    virtual bool SetDeviceCompatible(const std::string& mac, bool compatible) = 0;
    // Notifies an incompatible device (6023 with its MAC), as a rescan that finds one does.
    virtual void NotifyIncompatible(const std::string& mac) = 0;

    // State reads; false for an unknown MAC.
    virtual bool DeviceFirmware(const std::string& mac, std::string& version) = 0;
    virtual bool DevicePlace(const std::string& mac, int& bank, int& slot) = 0;
    virtual bool DeviceIdentifying(const std::string& mac, bool& on) = 0;
    virtual std::string SelectedInterface() = 0;
    virtual void AudioParams(int& bufferSize, int& nativeBufferSize, int& serverBufferMode) = 0;
    // Firmware folder rescans (4010) handled so far.
    virtual int RescanCount() = 0;
    // The device's primary owner ("" for nobody) and its state; false for an unknown MAC.
    virtual bool DeviceOwnership(const std::string& mac, std::string& owner, int& state) = 0;
    // The MAC of the device that clocks this system.
    virtual std::string ClockMaster() = 0;
    // True once no firmware update runs (each one started has ended, what it left kept); false
    // after the bound.
    virtual bool WaitForUpdates(std::chrono::milliseconds bound) = 0;

protected:
    ~ZCSimDevicesTestApi() = default;
};

extern "C" {
ZCSimDevicesTestApi* SimConsole_DevicesTestApi();
}

typedef ZCSimDevicesTestApi* (*ZTSimDevicesTestApi)();
#define KQ4_SIM_DEVICES_TEST_API_ENTRY "SimConsole_DevicesTestApi"

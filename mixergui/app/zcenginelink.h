// What the GUI asks of the engine, as one object handed to whoever needs it: reads and writes of
// engine structs, surface events and view actions, and the application logic. Two kinds: the
// process's engine link, and the link of a window that has none, which answers every call with
// kNoLink (or "no") so that callers never check for a missing link.
#pragma once

#include <cstdint>

class ZCAppLogic;
class ZCRx_App;
class ZSSurfaceEvent;
class ZSSurfaceViewID;
class ZSSurfaceDeviceChannelAssignmentPairsInfo;
struct ZSSurfaceCommand;
namespace tqMixerNS {
struct ZSMixerBasicStruct;
}

class ZIEngineLink
{
public:
    // The answer of every operation of a link that reaches no engine.
    static constexpr int kNoLink = -7;

    virtual ~ZIEngineLink() = default;

    // Whether an engine answers at all.
    virtual bool IsConnected() const = 0;
    // Fills or writes any engine struct (control, parameter, command, assignments): 0 or an error.
    virtual int Get(tqMixerNS::ZSMixerBasicStruct* record) = 0;
    virtual int Set(tqMixerNS::ZSMixerBasicStruct* record) = 0;
    // A surface event for the surface drivers: copied and sent now, or queued as it is.
    virtual int SendSurfaceEvent(ZSSurfaceEvent* event) = 0;
    virtual int SendSurfaceEventAsync(ZSSurfaceEvent* event) = 0;
    virtual int SendInterMapSurfaceCommand(const ZSSurfaceCommand* command) = 0;
    // View actions that become queued surface events.
    virtual int OverviewSectionViewModeWasChanged(int section, const ZSSurfaceViewID& view) = 0;
    virtual int IOViewModeWasChanged(int mode) = 0;
    virtual int SetCurrentMatrixViewAssignmentsInfo(ZSSurfaceDeviceChannelAssignmentPairsInfo* info) = 0;
    // Loads a mixer configuration through the application logic: 0 once asked, or an error.
    virtual int LoadConfigByType(unsigned short type) = 0;
    // The application logic (its queries and its configuration object).
    virtual ZCAppLogic& Logic() = 0;
};

// The process's engine link, which its owner keeps alive for as long as this object.
class ZCRxEngineLink final : public ZIEngineLink
{
public:
    explicit ZCRxEngineLink(ZCRx_App& rx) : m_Rx(rx) {}
    ZCRxEngineLink(const ZCRxEngineLink&) = delete;
    ZCRxEngineLink& operator=(const ZCRxEngineLink&) = delete;

    bool IsConnected() const override { return true; }
    int Get(tqMixerNS::ZSMixerBasicStruct* record) override;
    int Set(tqMixerNS::ZSMixerBasicStruct* record) override;
    int SendSurfaceEvent(ZSSurfaceEvent* event) override;
    int SendSurfaceEventAsync(ZSSurfaceEvent* event) override;
    int SendInterMapSurfaceCommand(const ZSSurfaceCommand* command) override;
    int OverviewSectionViewModeWasChanged(int section, const ZSSurfaceViewID& view) override;
    int IOViewModeWasChanged(int mode) override;
    int SetCurrentMatrixViewAssignmentsInfo(ZSSurfaceDeviceChannelAssignmentPairsInfo* info) override;
    int LoadConfigByType(unsigned short type) override;
    ZCAppLogic& Logic() override;

private:
    ZCRx_App& m_Rx;
};

// A link that passes every call on to another: a test or a benchmark that watches a call or answers
// one itself overrides only that call. `next` outlives it (a member of the derived link may be it:
// only its reference is taken here).
class ZCForwardingEngineLink : public ZIEngineLink
{
public:
    explicit ZCForwardingEngineLink(ZIEngineLink& next) : m_Next(next) {}
    ZCForwardingEngineLink(const ZCForwardingEngineLink&) = delete;
    ZCForwardingEngineLink& operator=(const ZCForwardingEngineLink&) = delete;

    bool IsConnected() const override { return m_Next.IsConnected(); }
    int Get(tqMixerNS::ZSMixerBasicStruct* record) override { return m_Next.Get(record); }
    int Set(tqMixerNS::ZSMixerBasicStruct* record) override { return m_Next.Set(record); }
    int SendSurfaceEvent(ZSSurfaceEvent* event) override { return m_Next.SendSurfaceEvent(event); }
    int SendSurfaceEventAsync(ZSSurfaceEvent* event) override { return m_Next.SendSurfaceEventAsync(event); }
    int SendInterMapSurfaceCommand(const ZSSurfaceCommand* command) override
    {
        return m_Next.SendInterMapSurfaceCommand(command);
    }
    int OverviewSectionViewModeWasChanged(int section, const ZSSurfaceViewID& view) override
    {
        return m_Next.OverviewSectionViewModeWasChanged(section, view);
    }
    int IOViewModeWasChanged(int mode) override { return m_Next.IOViewModeWasChanged(mode); }
    int SetCurrentMatrixViewAssignmentsInfo(ZSSurfaceDeviceChannelAssignmentPairsInfo* info) override
    {
        return m_Next.SetCurrentMatrixViewAssignmentsInfo(info);
    }
    int LoadConfigByType(unsigned short type) override { return m_Next.LoadConfigByType(type); }
    ZCAppLogic& Logic() override { return m_Next.Logic(); }

private:
    ZIEngineLink& m_Next;
};

// The link of a window without an engine (a test host, a benchmark, the time before start-up).
class ZCNoEngineLink final : public ZIEngineLink
{
public:
    static ZCNoEngineLink& Instance();

    bool IsConnected() const override { return false; }
    int Get(tqMixerNS::ZSMixerBasicStruct*) override { return kNoLink; }
    int Set(tqMixerNS::ZSMixerBasicStruct*) override { return kNoLink; }
    int SendSurfaceEvent(ZSSurfaceEvent*) override { return kNoLink; }
    int SendSurfaceEventAsync(ZSSurfaceEvent*) override { return kNoLink; }
    int SendInterMapSurfaceCommand(const ZSSurfaceCommand*) override { return kNoLink; }
    int OverviewSectionViewModeWasChanged(int, const ZSSurfaceViewID&) override { return kNoLink; }
    int IOViewModeWasChanged(int) override { return kNoLink; }
    int SetCurrentMatrixViewAssignmentsInfo(ZSSurfaceDeviceChannelAssignmentPairsInfo*) override { return kNoLink; }
    int LoadConfigByType(unsigned short) override { return kNoLink; }
    ZCAppLogic& Logic() override;
};

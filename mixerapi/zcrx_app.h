// The application's end of the engine link: the single ZCRx of the process, shared with the
// surface-driver library through its g_pRx_App. It answers the main window's questions about the
// application logic, tells that logic about inventory, sample-rate-mode and session-load changes,
// and turns view actions and the patch matrix's assignments into queued surface events.
#pragma once

#include <cstdint>
#include <string>

#include "zcfixedstring.h"
#include "zcrx.h"

class ZCTx_App_Interface;
class ZSSurfaceViewID;
class ZSSurfaceDeviceChannelAssignmentPairsInfo;
struct ZSMixerAppInitInfo;

// Patch sub views.
enum ZESurfaceSubview_IO : int32_t
{
    eSurfaceSubview_IO_InputA = 0,
    eSurfaceSubview_IO_InputB = 1,
    eSurfaceSubview_IO_Output = 2,
    eSurfaceSubview_IO_DirectOutputs = 3,
    eSurfaceSubview_IO_MixOutputs = 4,
    eSurfaceSubview_IO_InternalRouting = 5,
    eSurfaceSubview_IO_DeviceToDevice = 6,
    eSurfaceSubview_IO_DelayGroups = 7,
    eSurfaceSubview_IO_LatencyGroups = 8,
    eSurfaceSubview_IO_LinkGroups = 9,
};

// Track pages of the overview (0 to 9), its sections (0 to 8), and the strip types of the I/O view.
enum ZEOvvTracksPage : int32_t
{};
enum ZEOvvSec : int32_t
{};
enum ZEStripTypes_Controls : int32_t
{};

class ZCRx_App : public ZCRx
{
public:
    // Answer of a view action with a mode, page or section out of range; nothing is sent then.
    static constexpr int kErrOutOfRange = -30002;
    static constexpr int kErrNoAppCommunicator = -4;
    static constexpr uint16_t kEmpty16 = 0xFFFF;

    // The process-wide instance with one new reference; created (count 1) on first use.
    static ZCRx_App* GetInstance();

    // Hands the client to the surface-driver library; usable before any instance exists.
    static void SetNotificationClient(ZCTx_App_Interface* client);
    // The surface-driver library's start-up record factory.
    static int GetMixerAppInitInfo(const ZCFixedString<127>& productCode, ZSMixerAppInitInfo& info);

    // Slots 14 to 17: for the libraries that reach the instance through g_pRx_App.
    virtual int OverviewViewModeWasChanged(ZEOvvTracksPage page);
    virtual int OverviewSectionViewModeWasChanged(ZEOvvSec section, const ZSSurfaceViewID& viewID);
    virtual void IOViewButtonWasClicked(ZEStripTypes_Controls stripType, unsigned int button);
    virtual void IOViewScrollWasChanged(ZEStripTypes_Controls stripType, double position);

    // Runs the application logic's start-up (0, -27 no templates, or a failure).
    int PerformStartup(bool uncleanShutdown, std::string text);

    // Checked queries: without the application communicator they answer -4 or false.
    int LoadConfigByType(unsigned short type);
    bool IsSystrayIconEnabled();
    bool IsVNConfigWizardEnabled();
    bool IsMinimizeToSysTrayAtStartupEnabled();
    bool ShouldMixerTabChangeWithVNStatus();
    bool ShouldSaveBeforeExit();

    // Unchecked by the program's contract (called once the link is bound); without the
    // application communicator they answer -7, false, 0 or an empty path.
    bool IsValidSlotForGivenVNDevice(ZEBankAssignment slot, tqMixerNS::ZSVNDevice* device);
    int HandleVNInventoryChangedInAppLogic();
    int HandleSRModeChange(int mode);
    int OnLoadSessionStatus(int status);
    bool IsNeedToHideOnCloseEvent();
    bool IsNeedToHideDockIcon();
    bool IsLocalDawFeatureSupported(unsigned int& first, unsigned int& second);
    int CopyAssignments(unsigned int from, unsigned int to);
    bool DoesPreferencesFileExist();
    bool IsAutoPatchSupported();
    int GetVNSBankDeviceLimit(unsigned int& limit);
    bool IsPresetFilterSupported();
    bool IsMenuSupremeSupported();
    unsigned short GetCurrentMixerConfigIndex();
    // 0xFFFF when there is no configuration for that many input channels.
    unsigned short GetMixerConfigTypeByInChannels(unsigned int channels);
    void GetLogFilePathForHB(ZCFixedString<255>& path);

    // The application logic behind the communicator, or the one that answers "no" without it.
    ZCAppLogic& AppLogic() const;

    // View actions turned into queued 72-byte surface events.
    int IOViewModeWasChanged(ZESurfaceSubview_IO mode);
    // The matrix view's current pairs as a queued 96-byte assignment event.
    int SetCurrentMatrixViewAssignmentsInfo(ZSSurfaceDeviceChannelAssignmentPairsInfo* info);

protected:
    ~ZCRx_App() override;

private:
    ZCRx_App() = default;

    // Builds a 72-byte event in allocator memory and queues it; -7 without an allocator.
    int QueueViewEvent(uint16_t view, uint16_t subView, const uint16_t (&path)[5], uint16_t valueType, double value);
};

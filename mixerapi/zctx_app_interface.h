// The notification interface of the application: the engine and the surface-driver library call
// it on their own threads with every change (parameter and control changes, surface information,
// messages) and with the requests that arrive from control surfaces. An implementation copies
// what it needs and returns: a payload lives only for the call.
#pragma once

#include <cstdint>
#include <utility>

struct ZSUserKeyData;  // the user-key handler's assignment record

// What operation 0 receives: the payload, its family and, with surface-control information, an
// extra value.
struct ZSNotificationWrapper
{
    enum ZEFamily : int32_t
    {
        eFamilyEngineStruct = 0,       // a tqMixerNS::ZSMixerBasicStruct (control, parameter, command, message)
        eFamilySurfaceControlInfo = 1  // a ZSSurfaceControlInfo
    };

    void* m_pPayload;
    int32_t m_Family;
    int32_t m_Extra;
};

// A user key: its source (5 for the console's user keys) and its number.
typedef std::pair<int32_t, uint16_t> ZTUserKey;

class ZCTx_App_Interface
{
public:
    // The number after a function is its slot: its place among the class's virtual functions in
    // declaration order, the destructor's (2) among them.
    virtual int NotifySurface(const ZSNotificationWrapper* notification) = 0;                   // 0
    virtual int LoadSessionByName(const char* sessionFilePath) = 0;                             // 1
    virtual ~ZCTx_App_Interface();                                                              // 2
    virtual void ToggleSceneMenu() = 0;                                                         // 3
    virtual void SelectNextScene(bool openMenu) = 0;                                            // 4
    virtual void SelectPreviousScene() = 0;                                                     // 5
    virtual void OpenSceneSubmenu() = 0;                                                        // 6
    virtual int CloseSceneSubmenu() = 0;                                                        // 7
    virtual void RecallSelectedScene() = 0;                                                     // 8
    virtual void StoreNewScene() = 0;                                                           // 9
    virtual bool NotifyUserKeyPressed(const ZTUserKey& key) = 0;                                // 10
    virtual bool NotifyUserKeyReleased(const ZTUserKey& key) = 0;                               // 11
    virtual void ToggleLockMixer() = 0;                                                         // 12
    virtual int AssignUserKeyFromSurface(const ZTUserKey& key, const ZSUserKeyData& data) = 0;  // 13
    virtual void ShowChannelTab() = 0;                                                          // 14
    virtual uint16_t GetCurrentViewID() = 0;                                                    // 15
};

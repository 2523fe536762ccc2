// A notification client that accepts everything and does nothing: tests and benchmarks derive
// from it and override only the operations they watch, instead of restating all sixteen.
#pragma once

#include <cstdint>

#include "zctx_app_interface.h"

class ZCNullAppClient : public ZCTx_App_Interface
{
public:
    int NotifySurface(const ZSNotificationWrapper*) override { return 0; }
    int LoadSessionByName(const char*) override { return 0; }
    void ToggleSceneMenu() override {}
    void SelectNextScene(bool) override {}
    void SelectPreviousScene() override {}
    void OpenSceneSubmenu() override {}
    int CloseSceneSubmenu() override { return 0; }
    void RecallSelectedScene() override {}
    void StoreNewScene() override {}
    bool NotifyUserKeyPressed(const ZTUserKey&) override { return false; }
    bool NotifyUserKeyReleased(const ZTUserKey&) override { return false; }
    void ToggleLockMixer() override {}
    int AssignUserKeyFromSurface(const ZTUserKey&, const ZSUserKeyData&) override { return 0; }
    void ShowChannelTab() override {}
    uint16_t GetCurrentViewID() override { return 0; }
};

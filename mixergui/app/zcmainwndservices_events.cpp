// The engine's notifications that the services object acts on itself, on the GUI thread: the
// session's dirty mark and a surface's or a conversion's load, the engine's error events and
// progress, and the inventory's and devices' changes. Each is connected once, to the road's events
// object, where the window connected it before: a notification's other receivers keep their order.
#include "zcmainwndservices.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include "commonutils_msgbox.h"
#include "commonutils_sessions.h"
#include "ipatchtab.h"
#include "itopbar.h"
#include "utils/zlog.h"
#include "zcguicustomevent.h"
#include "zcmainwndevents.h"
#include "zcmainwndinventory.h"
#include "zcmainwndmessages.h"
#include "zcmainwndscenes.h"
#include "zcmainwndsessions.h"
#include "zcmainwndtopbar.h"
#include "zcsessionconversionnotices.h"
#include "zcsetuptab.h"
#include "zcuserkeyhandler.h"
#include "zemixerparamtype.h"
#include "zimainwndhost.h"
#include "zimainwndoperations.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamveldranetinventory.h"

using namespace tqMixerAppUtils;

namespace {
constexpr int kErrorSaveSession = 13;
constexpr int kSetupView = 5;
constexpr int kOwnershipIndicator = 6;

// A text field of a surface record, read within the field.
QString FieldText(const char* field, std::size_t width)
{
    return QString::fromUtf8(field, static_cast<int>(tqMixerNS::TextFieldLength(field, width)));
}
}  // namespace

// Those the window's constructor connected.
void ZCMainWndServices::ConnectEarlyEvents()
{
    ZCMainWndEvents& events = GetEvents();
    connect(&events, &ZCMainWndEvents::sessionDirtyStatus, this, &ZCMainWndServices::OnSessionDirty);
    // A new clock master changes what the network status is made of.
    connect(&events, &ZCMainWndEvents::soeMasterChanged, this, [this] { OnInventoryChanged(); });
    connect(&events, &ZCMainWndEvents::sessionConversionNotices, this, [this](const QString& notices) {
        m_Window.Host().CloseSplashScreen();
        ShowSessionConversionNotices(m_Window.DialogParent(), notices);
    });
    TopBarActions().ConnectEarlyEvents();
    Messages().ConnectEarlyEvents();
    Sessions().ConnectEarlyEvents();
    // The menu may also be opened or closed from the top bar itself: whenever the active window
    // changes, the GUI thread writes down what the engine's thread will read.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { Scenes().RefreshSceneMenuOpen(); });
}

// Those the window connects once its views are built.
void ZCMainWndServices::ConnectEvents()
{
    ZCMainWndEvents& events = GetEvents();
    connect(&events, &ZCMainWndEvents::showInventoryTab, this, [this] {
        if (ZCSetupTab* setup = GetSetupTab())
            setup->ShowSystemInventory();
    });
    connect(&events, &ZCMainWndEvents::setErrorEvent, this, &ZCMainWndServices::OnErrorEvent);
    connect(&events, &ZCMainWndEvents::inventoryChanged, this, [this] { OnInventoryChanged(); });
    connect(&events, &ZCMainWndEvents::enableMixerTab, this, &ZCMainWndServices::OnEnableMixerTab);
    connect(&events, &ZCMainWndEvents::IOBoxIOModeChanged, this,
            [this](QString mac, bool ioMode) { Inventory().OnIOBoxIOModeChanged(mac, ioMode); });
    connect(&events, &ZCMainWndEvents::deviceChannelConfigurationChanged, this,
            [this](const QString& mac) { Inventory().OnDeviceChannelConfigurationChanged(mac); });
    connect(&events, &ZCMainWndEvents::updateProgressBarStatus, this,
            [this](ZSMixerMsgProgress progress) { Messages().UpdateProgressBarStatus(progress); });
    connect(&events, &ZCMainWndEvents::sessionConvertMessageDone, this, &ZCMainWndServices::OnSessionConverted);
    connect(&events, &ZCMainWndEvents::KnKOwnershipChanged, this, [this](unsigned int ownership) {
        Inventory().OnRMTKnKOwnershipChanged(ownership);
        if (ITopBar* topBar = m_Window.TopBar())
            topBar->SetIndicatorStatus(kOwnershipIndicator, static_cast<int>(ownership));
    });
    connect(&events, &ZCMainWndEvents::loadSessionFromSurface, this, &ZCMainWndServices::OnLoadSessionFromSurface);
    connect(&events, &ZCMainWndEvents::updatePluginStateToSnapshot, this,
            [this](tqMixerNS::ZSTrackID track, double slot) { Scenes().UpdatePluginStateToSnapshot(track, slot); });
    connect(&events, &ZCMainWndEvents::changeCurrentSubView, this, [this](uint16_t subView) {
        // Only the PATCH page's sub views 12 to 14 concern this product's pages.
        if (IPatchTab* patch = GetPatchTab(); patch && subView >= 12 && subView <= 14)
            patch->SelectMainViewBySurfaceSubview(subView);
    });
    connect(&events, &ZCMainWndEvents::iomIncompatible, this, [this] {
        if (!m_IncompatibilityTimer.isActive())
            m_IncompatibilityTimer.start();
    });
    connect(&events, QOverload<unsigned int>::of(&ZCMainWndEvents::currentChannelChanged), this, [this] {
        if (m_pUserKeyHandler)
            m_pUserKeyHandler->OnCurrentChannelChanged();
        TopBarActions().ShowCurrentPresetName();
    });
    TopBarActions().ConnectEvents();
    ConnectSceneMenuEvents();
    Sessions().ConnectEvents();
}

// The surfaces' requests on the top bar's scene menu; a user key's store.
void ZCMainWndServices::ConnectSceneMenuEvents()
{
    ZCMainWndEvents& events = GetEvents();
    connect(&events, &ZCMainWndEvents::openSceneMenu, this, [this] { Scenes().OpenSceneMenu(); });
    connect(&events, &ZCMainWndEvents::nextSceneSelection, this,
            [this](bool openMenu) { Scenes().SelectNextInSceneMenu(openMenu); });
    // The others are a navigation key in the open menu.
    const struct
    {
        void (ZCMainWndEvents::*m_Signal)();
        Qt::Key m_Key;
    } keys[] = {{&ZCMainWndEvents::closeSceneMenu, Qt::Key_Escape},
                {&ZCMainWndEvents::previousSceneSelection, Qt::Key_Up},
                {&ZCMainWndEvents::openSceneSubmenu, Qt::Key_Right},
                {&ZCMainWndEvents::closeSceneSubmenu, Qt::Key_Left},
                {&ZCMainWndEvents::recallSelectedScene, Qt::Key_Return}};
    for (const auto& row : keys)
        connect(&events, row.m_Signal, this, [this, key = row.m_Key] { Scenes().PressInSceneMenu(key); });
    connect(&events, &ZCMainWndEvents::requestStoreSceneFromUserKeys, this, [this] {
        if (!m_Window.IsRemoteConsoleConnected())
            RequestStoreScene(true);
    });
}

void ZCMainWndServices::OnSessionDirty(bool dirty)
{
    Sessions().ShowCurrentSession(dirty);
}

void ZCMainWndServices::OnLoadSessionFromSurface(const QVariant& data)
{
    if (!data.canConvert<ZSSurfaceControlInfoSession>())
        return;
    const ZSSurfaceControlInfoSession info = data.value<ZSSurfaceControlInfoSession>();
    LoadSessionByPath(this, m_Window.DialogParent(), FieldText(info.m_Text, sizeof info.m_Text), info.m_LoadFlags);
}

void ZCMainWndServices::OnSessionConverted()
{
    // An end with no load waiting (the wait gave up, or the engine converted on its own) loads
    // nothing.
    QString path;
    std::vector<uint8_t> options;
    if (!Sessions().TakePendingLoad(path, options))
        return;
    LoadSession(this, m_Window.DialogParent(), path, LoadFlagsFromBytes(options));
}

void ZCMainWndServices::OnErrorEvent(int severity, int errorEvent, char* errorMessage)
{
    const QString text = QString::fromUtf8(errorMessage ? errorMessage : "");
    if (errorEvent == kErrorSaveSession)
        ShowErrorMessage(m_Window.DialogParent(), QStringLiteral("Failed to save session to file."));
    else if (errorEvent >= 19 && errorEvent <= 21)
        ShowErrorMessage(m_Window.DialogParent(), text);
    // Every error reaches the top bar through the engine.
    tqMixerNS::ZSMixerParamMessageEvent broadcast(tqMixerNS::eMixerParamType_BroadcastMessage);
    broadcast.m_Message = text.toUtf8().constData();  // cut at the field's 1,023 characters
    broadcast.m_Value = errorEvent;
    broadcast.m_Severity = severity;
    SetMixerParam(&broadcast);
}

// With no DSP server assigned there is nothing to mix: SETUP is shown.
void ZCMainWndServices::OnEnableMixerTab()
{
    auto assigned = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(
        tqMixerNS::eMixerParamType_AssignedInventory);
    if (GetMixerParam(assigned.get()) != 0)
    {
        // An unread inventory says nothing about the servers: the tab stays where it is.
        ZLOG(6, "Get param failed");
        return;
    }
    if (assigned->m_Servers.m_Count == 0)
    {
        emit GetEvents().CloseDialog();
        emit GetEvents().changeCurrentTab(kSetupView);
    }
}

// The top bar's actions that the main window carries out for it: the current rack's latency and
// link groups, the mirror status indicator, a remote console's settings, the warning after an
// unclean end, and the box that names the hosts whose connections were removed.
#include "zcmixerappmainwnd.h"

#include <QLabel>
#include <QStringList>

#include "idevicecontrol.h"
#include "isysteminventorytab.h"
#include "itopbar.h"
#include "utils/zlog.h"
#include "zccustommsgbox.h"
#include "zcguicustomevent.h"
#include "zcsetuptab.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zsmixercommand.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamveldranetinventory.h"
#include "zssurfaceevent.h"

namespace
{
constexpr uint16_t kLinkGroups = 2;
constexpr uint16_t kLatencyGroups = 3;
constexpr uint16_t kGroupMenu = 1;
constexpr uint16_t kGroupChosen = 2;
constexpr int kMirrorIndicator = 11;

void AssignGroup(ZCMainWndServices& wnd, uint16_t groups, int group, const char* kind)
{
    if (group < 1 || group > ZCMainWndServices::kRackEventEmpty)
    {
        ZLOG(6, "Top Bar: no " << kind << " grp#" << group);
        return;
    }
    wnd.SendRackEvent(groups, kGroupChosen, static_cast<uint16_t>(group - 1), 0.0);
    tqMixerNS::ZSTrackID track;
    wnd.GetCurrentChannelTrackID(track);
    ZLOG(4, "Top Bar: Assign rack#" << track.m_Index + 1 << " to " << kind << " grp#" << group);
}

constexpr int kTopBarWarningIcon = 3;
constexpr int kTopBarInformationIcon = 4;
constexpr int kMaxHostIdBytes = 1023;

// The remote-console settings' option bytes start at record byte 336: the snapshot menu's switch
// at byte 342 and the flag the top bar is handed at byte 338.
constexpr std::size_t kOptionsAt = 336;
constexpr std::size_t kSnapshotMenuOption = 342 - kOptionsAt;
constexpr std::size_t kRemoteFlagOption = 338 - kOptionsAt;
static_assert(kSnapshotMenuOption < ZSSettingsForRemoteConsoleSurfaceControlInfo::kNumOptions, "inside the options");

// At most maxBytes of the text's UTF-8, never ending inside a character.
QByteArray Utf8Prefix(const QString& text, int maxBytes)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= maxBytes)
        return bytes;
    int end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
        --end;
    bytes.truncate(end);
    return bytes;
}

// A modal box of ours with the single button "Ok"; the text is shown as it is, never as markup
// (host and device names come from the network).
ZCCustomMsgBox* MakeOkBox(QWidget* parent, const QString& text, int iconType)
{
    auto* box = new ZCCustomMsgBox(parent, text, {QStringLiteral("Ok")}, 0, 0, true, iconType);
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("m_pMessageText")))
        label->setTextFormat(Qt::PlainText);
    box->setModal(true);
    return box;
}
}  // namespace

void ZCMixerAppMainWnd::OnclickLatencyGroupBtn()
{
    Services().SendRackEvent(kLatencyGroups, kGroupMenu, ZCMainWndServices::kRackEventEmpty, 0.0);
}

void ZCMixerAppMainWnd::OnclickLinkGroupBtn()
{
    Services().SendRackEvent(kLinkGroups, kGroupMenu, ZCMainWndServices::kRackEventEmpty, 0.0);
}

void ZCMixerAppMainWnd::OnSendLatencyGroupSelected(int group)
{
    AssignGroup(Services(), kLatencyGroups, group, "latency");
}

void ZCMixerAppMainWnd::OnSendLinkGroupSelected(int group)
{
    AssignGroup(Services(), kLinkGroups, group, "link");
}

void ZCMixerAppMainWnd::OnSetTopBarMirrorStatus(int uStatusIndex, int uStatusError)
{
    const int state = (uStatusError == 1 || uStatusError == 2) ? 1 : uStatusIndex == 1 ? 0 : 2;
    if (m_pTopBar)
        m_pTopBar->SetIndicatorStatus(kMirrorIndicator, state);
    emit GetEvents().sendDataToTopbar(ZSTopBarUpdate{4, state, QString(), kMirrorIndicator});
}

void ZCMixerAppMainWnd::OnRemoteConsoleConnected(QVariant paramData)
{
    if (paramData.userType() != qMetaTypeId<ZSSettingsForRemoteConsoleSurfaceControlInfo>())
    {
        ZLOG(6, "Remote console settings of another type ignored");
        return;
    }
    const auto settings = paramData.value<ZSSettingsForRemoteConsoleSurfaceControlInfo>();
    const uint8_t snapshotMenu = settings.m_Options[kSnapshotMenuOption];
    if (m_pTopBar)
    {
        m_pTopBar->EnableSnapshotMenu(snapshotMenu != 0);
        m_pTopBar->SetRemoteConsoleFlag(settings.m_Options[kRemoteFlagOption] != 0);
    }
    // While a remote console holds the scenes and sessions, this program leaves them alone.
    m_bRemoteConsoleConnected = snapshotMenu == 0;
}

void ZCMixerAppMainWnd::OnAudioGlitchWarningDisplayRequested(int tab)
{
    tqMixerNS::ZSMixerParam recovery(tqMixerNS::eMixerParamType_YJApplicationRecovery);
    if (Services().GetMixerParam(&recovery) == 0 && recovery.m_Value == 0)
    {
        const QString text = QStringLiteral(
                                 "%1 has recovered from an unexpected shutdown and must resync with the processing "
                                 "engine. This will result in a brief audio mute. Press OK to continue.")
                                 .arg(Services().GetProductDisplayName());
        std::unique_ptr<ZCCustomMsgBox> box(MakeOkBox(this, text, kTopBarWarningIcon));
        box->exec();
    }
    tqMixerNS::ZSMixerCommand command(tqMixerNS::eMixerCommandType_EndRecoveryMode);
    command.m_Arg1Tag = 0;
    if (Services().SendMixerCommand(&command) != 0)
        ZLOG(6, "Failed to end recovery mode");
    if (m_pTopBar && tab >= 0 && tab <= 0xFFFF)
        m_pTopBar->SelectTabPage(static_cast<uint16_t>(tab));
    // The positions were held back until the warning was dealt with.
    m_bRecoveryFlag = false;
    RestoreWindowPositions();
}

QString ZCMixerAppMainWnd::GetHostDisplayName(const QString& identity)
{
    // The record's first text names the host, the engine answers its friendly name in the second.
    tqMixerNS::ZSMixerParamHBFriendlyName friendly;
    const QByteArray id = Utf8Prefix(identity, kMaxHostIdBytes);
    friendly.m_DeviceID.assign(id.constData(), static_cast<size_t>(id.size()));
    if (Services().GetMixerParam(&friendly) == 0 && friendly.m_FriendlyName.c_str()[0] != '\0')
        return QString::fromUtf8(friendly.m_FriendlyName.c_str());
    if (ZCSetupTab* setup = Services().GetSetupTab())
        if (ISystemInventoryTab* inventory = setup->GetSystemInventoryTab())
            if (IDeviceControl* device = inventory->FindDeviceTile(identity))
            {
                const QString name = device->GetDeviceName();
                if (!name.isEmpty())
                    return name;
            }
    return identity;
}

void ZCMixerAppMainWnd::OnConnectionsConflictsMsgReceived(const QString& hosts)
{
    QStringList names;
    for (const QString& host : hosts.split(QLatin1Char(','), Qt::SkipEmptyParts))
        names << GetHostDisplayName(host);
    if (names.isEmpty())
    {
        ZLOG(6, "Unexpected empty string");
        return;
    }
    const QString text =
        QStringLiteral("Connections were removed from %1.\nPlease see the Patch tab.").arg(names.join(QStringLiteral(", ")));
    // The newest message replaces the earlier box, shown or already answered.
    if (m_pConflictsMsgBox)
    {
        if (m_pConflictsMsgBox->isVisible())
            m_pConflictsMsgBox->close();
        m_pConflictsMsgBox->deleteLater();
    }
    ZCCustomMsgBox* box = MakeOkBox(this, text, kTopBarInformationIcon);
    m_pConflictsMsgBox = box;
    box->exec();
}

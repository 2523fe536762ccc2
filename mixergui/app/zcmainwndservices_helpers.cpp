// The interface operations that the helpers do: the user keys, the scenes, the sessions, the
// inventory and devices, and the firmware dialog, which the services object owns.
#include "zcmainwndservices.h"

#include <QThread>
#include <QWidget>

#include "commonutils_msgbox.h"
#include "commonutils_sessions.h"
#include "imixerguibuilder.h"
#include "itopbar.h"
#include "scenelistentry.h"
#include "utils/zlog.h"
#include "zcenginelink.h"
#include "zcfwupdatedlg.h"
#include "zcmainwndevents.h"
#include "zcmainwndinventory.h"
#include "zcmainwndscenes.h"
#include "zcmainwndsessions.h"
#include "zcmainwnduserkeys.h"
#include "zcnoapplogic.h"
#include "zcnotificationroad.h"
#include "zcshowtab.h"
#include "zcuserkeyhandler.h"
#include "zcutf8text.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zimainwndoperations.h"
#include "zsmixercommand.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zsreflashvndevicesmessage.h"
#include "zsuserkeydata.h"

using namespace tqMixerAppUtils;

// ---- User keys --------------------------------------------------------------------------------------

void ZCMainWndServices::SetUserKeyHandler(ZCUserKeyHandler* handler)
{
    // A null handler is accepted, which is why the key methods below test the pointer before they
    // use it.
    m_pUserKeyHandler = handler;
    // The road answers a console's key on the engine's thread at once, from the functions it is
    // told here as the keys are assigned.
    if (handler)
        connect(handler, &ZCUserKeyHandler::userKeyItemSelected, this, [this](const ZTUserKey& key, int) {
            // The function is read when the signal comes, from the handler held at that moment and
            // not from the one connected, so a handler that was since taken away is not asked. The
            // road then has the key's new function before the console's next press.
            if (m_pUserKeyHandler && m_pRoad)
                m_pRoad->SetUserKeyFunction(key, m_pUserKeyHandler->GetUserKeyData(key).m_Function);
        });
    // The hook is requested even when the handler is null, and after the pointer is set, so that a
    // key it catches finds the handler in place.
    UserKeys().CreateKeyboardHook();
}

// A key from the console arrives on an engine thread and is run on the GUI thread through the
// notification road, like F1 to F8 from the keyboard: the engine thread gets its answer at once.
bool ZCMainWndServices::NotifyUserKeyPressed(const ZTUserKey& key)
{
    // This object lives on the GUI thread, so a different current thread means that the call came
    // from outside it and must not run the key here. With no road the key is dropped and the
    // answer is false.
    if (QThread::currentThread() != thread())
        return m_pRoad != nullptr && m_pRoad->NotifyUserKeyPressed(key);
    // The second argument tells a press from a release: false here, true in NotifyUserKeyReleased.
    return UserKeys().Run(key, false);
}

bool ZCMainWndServices::NotifyUserKeyReleased(const ZTUserKey& key)
{
    // A release takes the same way as its press. If only one of them went through the road, the
    // two could be run out of order.
    if (QThread::currentThread() != thread())
        return m_pRoad != nullptr && m_pRoad->NotifyUserKeyReleased(key);
    return UserKeys().Run(key, true);
}

void ZCMainWndServices::AssignUserKey(const ZTUserKey& key, const ZSUserKeyData& data, bool fromSurface)
{
    // The assertion stops a debug build only. In a release build the test after it turns a call
    // without a handler into one that does nothing.
    Q_ASSERT_X(m_pUserKeyHandler != nullptr, "AssignUserKey", "pKeyHandler != 0");
    if (m_pUserKeyHandler)
        m_pUserKeyHandler->AssignUserKey(key, data, fromSurface ? eUserKeyDataSource_Engine : eUserKeyDataSource_Menu);
}

ZSUserKeyData ZCMainWndServices::GetUserKeyData(const ZTUserKey& key)
{
    // Without a handler the caller gets a default-constructed record, so there is no null to test
    // for.
    return m_pUserKeyHandler ? m_pUserKeyHandler->GetUserKeyData(key) : ZSUserKeyData();
}

QMenu* ZCMainWndServices::PrepareUserKeyMenu(QMenu*, const ZTUserKey& key)
{
    // The menu passed in is not used. The handler fills a menu of its own for the key and that one
    // is returned, so the caller must take the result and be ready for null when there is no
    // handler.
    if (!m_pUserKeyHandler)
        return nullptr;
    m_pUserKeyHandler->PrepareKeyMenu(key);
    return m_pUserKeyHandler->KeyMenu();
}

void ZCMainWndServices::UpdateUserKeyTexts(ZTUserKeyTexts& texts)
{
    // Without a handler or a connected engine the texts stay as the caller passed them.
    if (m_pUserKeyHandler && m_pLink->IsConnected())
        m_pUserKeyHandler->UpdateUserKeyTexts(texts);
}

void ZCMainWndServices::HelperUpdateUserKeyTexts(ZTUserKeyTexts& texts)
{
    UpdateUserKeyTexts(texts);
}
int ZCMainWndServices::ClearSolo()
{
    return UserKeys().ClearSolo();
}
int ZCMainWndServices::SetTalkBackActive(bool on)
{
    return UserKeys().SetTalkBackActive(on);
}
void ZCMainWndServices::StepCurrentChannel(int step)
{
    UserKeys().StepCurrentChannel(step);
}

// ---- Scenes -----------------------------------------------------------------------------------------

QString ZCMainWndServices::SceneWord() const
{
    // The scene menus below take their word from here, so a product that renames scenes does so in
    // one place. No builder, or an empty word from it, gives "Scene".
    IMixerGUIBuilder* builder = m_Window.GUIBuilder();
    const std::string word = builder ? builder->GetSceneWord() : std::string();
    return word.empty() ? QStringLiteral("Scene") : QString::fromStdString(word);
}

void ZCMainWndServices::GetScenesList(std::vector<SceneListEntry>& scenes)
{
    Scenes().GetScenesList(scenes);
}
int ZCMainWndServices::GetSceneCount()
{
    return Scenes().GetSceneCount();
}
void ZCMainWndServices::GetSceneName(int sceneIndex, QString& name)
{
    Scenes().GetSceneName(sceneIndex, name);
}
QString ZCMainWndServices::GetSceneNote(int sceneIndex)
{
    return Scenes().GetSceneNote(sceneIndex);
}
int ZCMainWndServices::GetHotScenes(int sceneIndex)
{
    return Scenes().GetHotScenes(sceneIndex);
}
bool ZCMainWndServices::GetSceneLockStatus(int sceneIndex)
{
    return Scenes().GetSceneLockStatus(sceneIndex);
}
int ZCMainWndServices::GetSceneRecalledIndex()
{
    return Scenes().GetSceneRecalledIndex();
}
int ZCMainWndServices::RenameScene(int sceneIndex, const QString& name)
{
    return Scenes().RenameScene(sceneIndex, name);
}
void ZCMainWndServices::SetSceneRemoteID(int sceneIndex, int remoteId)
{
    Scenes().SetSceneRemoteID(sceneIndex, remoteId);
}
void ZCMainWndServices::RecallScene(int sceneIndex)
{
    Scenes().RecallScene(sceneIndex);
}
void ZCMainWndServices::RequestStoreScene(bool fromUserKey)
{
    Scenes().RequestStoreScene(fromUserKey);
}
void ZCMainWndServices::RecallNextScene()
{
    // Next and previous are one operation with a step of +1 or -1, so what happens at the ends of
    // the list is decided in one place for both.
    Scenes().RecallRelative(+1);
}
void ZCMainWndServices::RecallPreviousScene()
{
    Scenes().RecallRelative(-1);
}
// The SCENES page's selection.
int ZCMainWndServices::GetSelectedSceneIndex()
{
    ZCShowTab* show = GetShowTab();
    // -1 stands for no selection when the page does not exist.
    return show ? show->GetSelectedSceneIndex() : -1;
}
int ZCMainWndServices::PrepareScenesAllPagesMenus(QMenu* menu, ISceneActionAdder* adder, bool disableWhenEmpty,
                                                  const QString& placeholder)
{
    return Scenes().PrepareScenesAllPagesMenus(menu, adder, disableWhenEmpty, placeholder, SceneWord());
}
int ZCMainWndServices::AddScenesSubMenu(QMenu* menu, ISceneActionAdder* adder,
                                        const std::vector<SceneListEntry>& scenes, int position, int count)
{
    return ZCMainWndScenes::AddScenesSubMenu(menu, adder, scenes, position, count, SceneWord());
}

// ---- Sessions ---------------------------------------------------------------------------------------

void ZCMainWndServices::GetCurrentSessionName(int, QString& name, bool& dirty)
{
    // The first parameter is ignored. If the session can't be read, the name and the flag both
    // keep the caller's values, so the caller should set them beforehand.
    QString path;
    bool ownFile = false;
    if (ReadCurrentSession(this, path, ownFile) != 0)
        return;
    name = path;
    // The name is the full path for a session that has one. Without a path the engine's title for
    // an untitled session is used, and if that can't be read either the name stays empty.
    if (name.isEmpty())
    {
        tqMixerNS::ZSMixerParamStr untitled(tqMixerNS::eMixerParamType_UntitledSessionName);
        if (GetMixerParam(&untitled) == 0)
            name = QString::fromUtf8(untitled.m_Str.c_str());
    }
    // The header's value: 0 for a session with a file of its own.
    dirty = !ownFile;
}

QString ZCMainWndServices::GetCurrentSessionPath()
{
    QString path;
    bool ownFile = false;
    // An empty result therefore has two meanings, a failed read or a session with no path yet.
    if (ReadCurrentSession(this, path, ownFile) != 0)
        return QString();
    return path;
}

void ZCMainWndServices::GetSessionFolderPath(QString& path)
{
    tqMixerNS::ZSMixerParamStr folder(tqMixerNS::eMixerParamType_SessionFolder);
    const int result = GetMixerParam(&folder);
    // On failure the caller's path is left as it was and the code is only logged, since the method
    // returns nothing.
    if (result != 0)
    {
        ZLOG(6, "Unable to retrieve session folder path. error code: " << result);
        return;
    }
    path = QString::fromUtf8(folder.m_Str.c_str());
}

bool ZCMainWndServices::IsSessionDirty()
{
    tqMixerNS::ZSMixerParam dirty(tqMixerNS::eMixerParamType_SessionDirty);
    // A read that fails counts as not dirty. AskToSaveSessionBeforeExit relies on this answer, so
    // it then lets the application go without a question.
    return GetMixerParam(&dirty) == 0 && dirty.m_Value != 0;
}

void ZCMainWndServices::ClearSessionDirty()
{
    tqMixerNS::ZSMixerParam dirty(tqMixerNS::eMixerParamType_SessionDirty);
    dirty.m_Value = 0;
    SetMixerParam(&dirty);
}

int ZCMainWndServices::ConvertSessionBeforeLoad(const QString& path, const std::vector<uint8_t>& loadOptions)
{
    // The wait must begin before the command is sent. The end of the conversion is handled in
    // OnSessionConverted, which loads what is waiting; an end that came before the path was stored
    // would find nothing and load nothing.
    Sessions().BeginConversionWait(path, loadOptions);
    tqMixerNS::ZSMixerCommand convert(tqMixerNS::eMixerCommandType_ConvertSession);
    convert.m_Arg1Tag = 0;
    convert.SetText(Utf8Within(path, 255).constData());
    const int result = SendMixerCommand(&convert);
    if (result != 0)
    {
        // No end will be reported for a request the engine did not take.
        QString pending;
        std::vector<uint8_t> options;
        // The values taken here are thrown away. The call is made to empty the wait, so that the
        // end of some later conversion does not load this path.
        Sessions().TakePendingLoad(pending, options);
        ShowSessionLoadError(result, m_Window.DialogParent(), path);
    }
    // This is 0 after a refusal too: the error has already been shown above, and a code returned
    // here would invite the caller to show it again.
    return 0;
}

bool ZCMainWndServices::QuitApplication()
{
    ZLOG(4, "Quit");
    return m_Window.CloseWindow();
}

bool ZCMainWndServices::AskToSaveSessionBeforeExit()
{
    const bool dirty = IsSessionDirty();
    tqMixerNS::ZSMixerParamLockOptions lock;
    // The exit is refused only if the lock is on and also covers the surface. Locked with the
    // surface option at 0 is allowed, and so is a lock state that can't be read, which keeps a
    // silent engine from holding the application open.
    bool allowed = GetMixerParam(&lock) != 0 || lock.m_IsLocked == 0 || lock.m_LockSurface == 0;
    // Two cases end without a question: nothing is unsaved, or the lock forbids leaving, where an
    // answer could change nothing.
    if (!dirty || !allowed)
        return allowed;
    // The window must be visible before the box opens, since it may have been hidden and the
    // question would have nothing to stand over.
    m_Window.ShowIfHidden();
    constexpr uint16_t kViewMixer1 = 0;
    // View 0 is asked for only when the top bar's checked tab is 0 as well; on another tab the
    // display is left alone.
    if (ITopBar* topBar = m_Window.TopBar(); topBar && topBar->GetCheckedTabId() == 0)
        SetViewDisplay(kViewMixer1, true);
    QWidget* parent = m_Window.UserDialogParent();
    // The application logic picks the question. Where saving applies, the user chooses between
    // saving, dropping the changes and staying; otherwise the box below only warns of what
    // quitting stops.
    if (m_pLink->Logic().ShouldSaveBeforeExit())
    {
        const int answer = AskMsgBox(parent, QStringLiteral("Do you want to save current session?"),
                                     {QStringLiteral("Cancel"), QStringLiteral("No"), QStringLiteral("Yes")}, 2, 0, 1);
        if (answer == eMsgBoxBtnYes)
        {
            // Only a session that was saved may go: a save that failed (and said why) or was
            // cancelled keeps the application open with the changes.
            allowed = SaveSession(this, parent, QString()) == 0;
        }
        else
        {
            // Only a plain "No" lets the changes go; Cancel, Escape and a dismissed box keep them.
            allowed = answer == eMsgBoxBtnNo;
        }
        return allowed;
    }
    // Nothing is saved on this path. Only Yes lets the application go; Cancel or a closed box
    // keeps it running.
    return AskMsgBox(parent,
                     QStringLiteral("Quitting the application will stop audio and shut down the Veldranet network."),
                     {QStringLiteral("Cancel"), QStringLiteral("Yes")}, 0, 0, 1) == eMsgBoxBtnYes;
}

// ---- Inventory and devices --------------------------------------------------------------------------

int ZCMainWndServices::GetVNInventory(std::vector<tqMixerNS::ZSVNDevice>& devices)
{
    return Inventory().GetVNInventory(devices);
}
int ZCMainWndServices::GetAssignedVNDevicesTrackTypeList(QList<int>& list)
{
    return Inventory().GetAssignedVNDevicesTrackTypeList(list);
}
int ZCMainWndServices::GetIOBankConfig(int bank)
{
    return Inventory().GetIOBankConfig(bank);
}
int ZCMainWndServices::GetIOTrackHandleByBankAndIndex(int bank, int index)
{
    return Inventory().GetIOTrackHandleByBankAndIndex(bank, index);
}
bool ZCMainWndServices::IsIOTrackAssignedByBankAndIndex(int bank, int index)
{
    return Inventory().IsIOTrackAssignedByBankAndIndex(bank, index);
}
int ZCMainWndServices::GetStorageDevicesForReflash(const std::string& deviceAddress,
                                                   std::vector<ZSStorageDeviceForReflash>& list)
{
    return Inventory().GetStorageDevicesForReflash(deviceAddress, list);
}
int ZCMainWndServices::GetSystemSampleRates(int& rate)
{
    return Inventory().GetSystemSampleRates(rate);
}
int ZCMainWndServices::GetUserSampleRate(int& rate)
{
    return Inventory().GetUserSampleRate(rate);
}
bool ZCMainWndServices::IsDeviceIdentifiable(int deviceKind, const std::string& deviceAddress)
{
    return Inventory().IsDeviceIdentifiable(deviceKind, deviceAddress);
}
ZTErr ZCMainWndServices::IdentifyVNDevice(int deviceKind, const std::string& deviceAddress, bool on)
{
    // The helper takes the address first and the kind second, the reverse of this method's order.
    // Its plain result code is passed back as a ZTErr.
    return static_cast<ZTErr>(Inventory().SetDeviceIdentifyState(deviceAddress, deviceKind, on));
}
int ZCMainWndServices::SetDeviceIdentifyState(const std::string& deviceAddress, int kind, bool on)
{
    return Inventory().SetDeviceIdentifyState(deviceAddress, kind, on);
}
int ZCMainWndServices::ShowIODeviceSettings(const std::string& deviceAddress, int bank)
{
    return Inventory().ShowIODeviceSettings(deviceAddress, bank);
}
int ZCMainWndServices::SendMainWindowHandle()
{
    return Inventory().SendMainWindowHandle();
}
int ZCMainWndServices::ShowReconfigureDialog(bool, bool, int)
{
    // The helper's dialog takes no arguments, so the three values of the interface have no effect.
    return Inventory().ShowReconfigureDialog();
}
int ZCMainWndServices::AssignDeviceToCalvermint(const std::string& deviceAddress, bool flag)
{
    return Inventory().AssignDeviceToCalvermint(deviceAddress, flag ? 1 : 0);
}
int ZCMainWndServices::OnInventoryChanged()
{
    // This runs for inventoryChanged and for soeMasterChanged, and also when the firmware dialog
    // hides, because that emits inventoryChanged.
    return Inventory().UpdateNetworkStatus();
}
void ZCMainWndServices::HandleInterfaceChangeRequest(const QString& interfaceName)
{
    Inventory().SetLanPort(interfaceName);
}
int ZCMainWndServices::SetNativeBufferSize(int bufferSize)
{
    return Inventory().SetNativeBufferSize(bufferSize);
}
int ZCMainWndServices::SetVNSSBufferMode(int mode)
{
    return Inventory().SetVNSSBufferMode(mode);
}

// ---- Firmware ---------------------------------------------------------------------------------------

namespace {
// A shown firmware dialog is already running modally: a second exec() would nest a loop inside
// the first one, so it is only brought to the front.
void RunModally(QDialog& dialog)
{
    if (dialog.isVisible())
    {
        dialog.raise();
        dialog.activateWindow();
        return;
    }
    // exec() returns only when the dialog is closed, so the device, the notice and the list must
    // be set before this function is called.
    dialog.exec();
}
}  // namespace

ZCFWUpdateDlgBase* ZCMainWndServices::CreateFWUpdateDlg()
{
    // One dialog is kept and used again. The connections below are made only when a new one is
    // built; making them on each call would run the handlers several times for one signal.
    if (auto* existing = dynamic_cast<ZCFWUpdateDlgBase*>(m_pFWUpdateDlg.get()))
        return existing;
    ZCFWUpdateDlgBase* dialog = ZCMainWndInventory::MakeFWUpdateDlg(this, &GetEvents(), m_Window.DialogParent());
    // The inventory helper may have no dialog to give. Both callers test for null, and the pointer
    // held so far is not touched.
    if (!dialog)
        return nullptr;
    m_pFWUpdateDlg.reset(dialog);
    connect(dialog, &ZCFWUpdateDlgBase::FWUpdateSuccessful, this,
            [this](const QString mac, const uint32_t gender, const bool multi) {
                Inventory().OnFWUpdateSuccessful(mac, gender, multi);
            });
    // An update may have changed what the devices report, so hiding the dialog has the inventory's
    // receivers read it again.
    connect(dialog, &ZCFWUpdateDlgBase::fwDialogHiding, this, [this] { emit GetEvents().inventoryChanged(); });
    return dialog;
}

bool ZCMainWndServices::IsFirmwareDialogShown() const
{
    return m_pFWUpdateDlg && m_pFWUpdateDlg->isVisible();
}

void ZCMainWndServices::CloseDialogs()
{
    // The timer is stopped first, so a pending incompatibility notice can't come up once the
    // dialogs are gone. The firmware dialog is destroyed, not hidden, and the next request builds
    // a new one.
    m_IncompatibilityTimer.stop();
    m_pFWUpdateDlg.reset();
}

void ZCMainWndServices::OpenFirmwareUpdateDialog(const QString& deviceAddress, uint32_t deviceKind, bool first,
                                                 bool second, const QString& notice)
{
    ZCFWUpdateDlgBase* dialog = CreateFWUpdateDlg();
    if (!dialog)
        return;
    // While an update runs the dialog keeps its device and is only shown again.
    if (!dialog->IsUpdateInProgress())
    {
        const QString version = Inventory().ReadNewFirmwareVersion(deviceAddress, static_cast<int>(deviceKind));
        // The check comes before SetDevice: if it fails, the dialog is neither opened nor turned
        // to the new device, and one already on screen keeps what it shows.
        if (!Inventory().CheckDriversBeforeFirmwareDialog(deviceAddress, static_cast<int>(deviceKind), first))
            return;
        dialog->SetDevice(deviceAddress, deviceKind, first, second, version);
    }
    // The notice is replaced even while an update runs, unlike the device, so the caller's message
    // is seen in both cases.
    dialog->SetNotice(notice);
    RunModally(*dialog);
}

ZTErr ZCMainWndServices::StartFirmwareUpdate(const std::string& deviceAddress, uint8_t deviceKind, int storageIndex,
                                             bool flag)
{
    return Inventory().StartFirmwareUpdate(deviceAddress, deviceKind, storageIndex, flag);
}

void ZCMainWndServices::ReflashVNDevices(const std::shared_ptr<ZSReflashVNDevicesMessage>& message)
{
    // A missing message or an empty list ends here, before a dialog is created for nothing.
    if (!message || message->m_DeviceCount == 0)
        return;
    ZCFWUpdateDlgBase* dialog = CreateFWUpdateDlg();
    if (!dialog)
        return;
    // The dialog follows one list at a time: the run under way keeps its devices and its progress.
    if (dialog->IsUpdateInProgress())
        ZLOG(4, "Firmware list run of " << message->m_DeviceCount << " devices refused: an update is in progress");
    else
        dialog->ReflashDevices(message);
    // The dialog is shown for a refused list too, so the user sees the update that stands in the
    // way. If it is already open it just comes to the front.
    RunModally(*dialog);
}

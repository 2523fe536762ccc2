// The overview page: loading the module, its window's display state, the control informations
// for the overview, the routing menus the module shows, the lock, and the preset names.
#include "zcoverviewtab.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

#include "fm/zcstpath.h"
#include "itopbar.h"
#include "utils/zlog.h"
#include "zcmainwndinterface.h"
#include "zcoutputreassignmentdialog.h"
#include "zcsurfacedriverlib.h"
#include "zemixercontrolids.h"
#include "zemixerparamtype.h"
#include "zsmenu.h"
#include "zsmixercontrol.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamscenes.h"
#include "zterr.h"

using namespace tqMixerNS;
namespace PVM = tqTarnoV12_3_0_112::PluginViewManager;

// Q_ASSERT_X does nothing in builds with QT_NO_DEBUG, so the methods that use this macro also test
// the pointer themselves and return early or with -1.
#define KQ4_ASSERT_MAINWND() Q_ASSERT_X(m_pMainWndInterface != 0, Q_FUNC_INFO, "m_pMainWndInterface != 0")

namespace {
// The two payload kinds that HandleGUIEvent tells apart: the first is read from its record
// argument, the second from its info argument.
constexpr int kPayloadMixerStruct = 0;
constexpr int kPayloadControlInfo = 1;

// Four characters in one word, the first in the most significant byte.
constexpr uint32_t FourCC(const char (&code)[5])
{
    // Each character passes through uint8_t first, so one above 0x7F cannot sign-extend and spill
    // into the higher bytes. The parameter type, an array of five, makes the compiler refuse a
    // literal that is not four characters plus its terminator.
    return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) | (uint32_t(uint8_t(code[2])) << 8) |
           uint32_t(uint8_t(code[3]));
}

// One product's entry: the key, the code handed to the plugin loader, and the module path. The
// path is relative and written with backslashes; GetOverviewModuleFile converts them, while
// LoadOverviewModule passes the path as it stands.
struct ZSOverviewModuleRow
{
    const char* m_ApplicationCode;
    uint32_t m_FourCC;
    const char* m_ModulePath;
};

// The module of each product, compared exactly and case-sensitively.
const ZSOverviewModuleRow kModuleTable[] = {
    {"Dralvent", FourCC("OVQP"), "Modules\\OverviewDRVT.bundle"},
    {"Atrelune", FourCC("OVQP"), "Modules\\OverviewDRVT.bundle"},
    {"HLMK", FourCC("OVYJ"), "Modules\\OverviewHLMK.bundle"},
    {"HLMKN", FourCC("OVYJ"), "Modules\\OverviewHLMK.bundle"},
    {"Quernel", FourCC("OVKQ"), "Modules\\Overview.bundle"},
    {"KQ4", FourCC("OVKQ"), "Modules\\Overview.bundle"},
};
constexpr uint32_t kUnknownFourCC = FourCC("????");

// The row of the product, or null.
const ZSOverviewModuleRow* FindModuleRow(const char* applicationCode)
{
    // The null test precedes strcmp, which must not receive a null pointer; a null product code
    // thus matches no row.
    for (const ZSOverviewModuleRow& row : kModuleTable)
        if (applicationCode && std::strcmp(applicationCode, row.m_ApplicationCode) == 0)
            return &row;
    return nullptr;
}

static_assert(FourCC("OVKQ") == 0x4F564B51u, "the first character is the most significant byte");

// The engine's record of the overview's visibility: track (9, 4), control type 13, the tab as sender.
ZSMixerControl VisibilityReport(const void* sender, bool shown)
{
    ZSMixerControl report;
    // The pointer goes through intptr_t before it is widened, so the conversion is also valid
    // where pointers are 32 bits wide.
    report.m_Extra2 = static_cast<int64_t>(reinterpret_cast<intptr_t>(sender));
    report.m_ControlType = 13;
    report.SetTrackID(ZSTrackID(9, 4));
    report.m_ValueSelector = 0;
    report.m_Value = shown ? 1.0 : 0.0;
    report.m_Scope = -1;
    report.m_ScopeExtra = -1;
    return report;
}
}  // namespace

ZCOverviewTab::ZCOverviewTab(ZCMainWndInterface* mainWnd, const int* frameWidth, const int* frameHeight,
                             QWidget* parent, Qt::WindowFlags flags)
    : ZCGeneralTabPage(QStringLiteral("MIXER1"), eSurfaceView_Mixer1, parent, flags),
      m_pMainWndInterface(mainWnd),
      m_MenuOptions(14)
{
    // Signal arguments must be a registered metatype to be copied into a queued event. openDialog
    // carries this type, so the registration is needed for an emission from another thread.
    qRegisterMetaType<ZSSurfaceControlInfo>("ZSSurfaceControlInfo");
    m_pMenuUtils = std::make_unique<tqMixerMenuUtilsNS::ZCMixerMenuUtils>(this);

    m_pOverviewFrameWidget = new QWidget(GetPageFrame());
    m_pOverviewFrameWidget->setObjectName(QStringLiteral("m_pOverviewFrameWidget"));
    // The sizes are read once, here; later changes to the pointed-to integers have no effect on
    // the frame. A null pointer counts as 0.
    const int width = frameWidth ? *frameWidth : 0;
    const int height = frameHeight ? *frameHeight : 0;
    m_pOverviewFrameWidget->resize(width, height);
    m_pOverviewFrameWidget->setMinimumSize(width, height);

    m_pFrameLayout = new QHBoxLayout();
    m_pFrameLayout->setSpacing(0);
    m_pFrameLayout->setContentsMargins(0, 0, 0, 0);
    m_pFrameLayout->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_pFrameLayout->addWidget(m_pOverviewFrameWidget);
    m_pPageVLayout->addLayout(m_pFrameLayout);

    // Default connections: a signal emitted on the tab's own thread calls its slot directly, one
    // emitted on another thread is queued. Either way the menu and the dialog are opened on the
    // thread the tab lives in.
    connect(this, &ZCOverviewTab::openPlugMenu, this, &ZCOverviewTab::OnOpenPlugMenuRequested);
    connect(this, &ZCOverviewTab::openDialog, this, &ZCOverviewTab::OnOpenDialogRequested);
}

ZCOverviewTab::~ZCOverviewTab()
{
    // The module owns and ends the controller.
    m_pOverviewController = nullptr;
    // The handle is null when no module was loaded. The action map holds raw pointers that it does
    // not own, so clearing it frees no descriptors.
    if (m_PluginHandle)
        PluginHelper_UnloadTarnoPlugin(m_PluginHandle);
    m_PluginHandle = nullptr;
    m_ActionMap.clear();
    m_pMenuUtils.reset();
}

bool ZCOverviewTab::HasController() const
{
    return m_pOverviewController != nullptr;
}

// ---- Loading ----------------------------------------------------------------------------------------

std::string ZCOverviewTab::GetOverviewModuleFile(const char* applicationCode, const std::string& programFolder)
{
    const ZSOverviewModuleRow* row = FindModuleRow(applicationCode);
    if (!row)
        return std::string();
    std::string relative = row->m_ModulePath;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    namespace FM = tqTarnoV12_3_0_112::FM;
    FM::ZCStPath module;
    if (FM::GetPathToBundleMainExecutable(FM::ZCStPath((programFolder + "/" + relative).c_str()), module) != 0)
        return std::string();
    return module.GetNativePathString().c_str();
}

int ZCOverviewTab::LoadOverviewModule(const char* applicationCode)
{
    const ZSOverviewModuleRow* row = FindModuleRow(applicationCode);
    const char* path = row ? row->m_ModulePath : nullptr;
    const uint32_t code = row ? row->m_FourCC : kUnknownFourCC;
    void* handle = nullptr;
    void* moduleInstance = nullptr;
    ZTTarnoPluginSetupEntry setupEntry = nullptr;
    if (PluginHelper_LoadTarnoPlugin(path, "OverviewSetupInterfaces", &handle, &moduleInstance, &setupEntry, code) != 0)
        return eDLLLoadingFailed;
    // Stored only after a successful load, so the destructor unloads nothing that was not loaded.
    // Without a setup entry the load still returns 0, but there is no controller, which is why the
    // other methods test for one.
    m_PluginHandle = handle;
    if (setupEntry)
    {
        void* controller = nullptr;
        // The cast selects the listener part of this object, whose address may differ from that of
        // the tab. The way back is a plain cast from void*, which adjusts nothing, so the module
        // must store exactly a ZCOverviewControllerInterface pointer.
        setupEntry(moduleInstance, static_cast<ZCOverviewListenerInterface*>(this), &controller, GetTabId());
        m_pOverviewController = static_cast<ZCOverviewControllerInterface*>(controller);
    }
    if (ZCOverviewControllerInterface* controller = m_pOverviewController)
    {
        // The options are refreshed before the controller sees them. It is given the address of
        // the member, not a copy, and BuildMixerYJMenuData_IO creates its popup from the same
        // member.
        if (m_MenuOptionsSource)
            m_MenuOptions = m_MenuOptionsSource();
        controller->SetMenuCreationOptions(&m_MenuOptions);
    }
    return 0;
}

// ---- Display state -----------------------------------------------------------------------------------

void ZCOverviewTab::UpdatePluginDisplayState()
{
    // A call that arrives while another is running, nested or from another thread, returns at
    // once. Each exit after this point has to clear the flag, or the display state would never be
    // updated again.
    if (m_bBusy.exchange(true))
        return;
    KQ4_ASSERT_MAINWND();
    if (m_PluginHandle == nullptr || m_pMainWndInterface == nullptr)
    {
        m_bBusy = false;
        return;
    }
    // Both conditions are needed: a page that is active in a hidden main window counts as not
    // shown.
    const bool wanted = m_pMainWndInterface->IsMainWindowVisible() && m_bShown;
    bool windowDone = true;
    if (wanted)
    {
        // An already shown plugin is not shown a second time, and the flag is set only when the
        // helper accepts.
        if (!m_bPluginShown)
        {
            if (PluginHelper_ShowTarnoPlugin(m_PluginHandle, static_cast<uint64_t>(m_pOverviewFrameWidget->winId())) !=
                0)
            {
                ZLOG(6, "Error Showing Overview Plugin.");
                windowDone = false;
            }
            else
                m_bPluginShown = true;
        }
    }
    else if (PluginHelper_HideTarnoPlugin(m_PluginHandle) != 0)
        windowDone = false;
    else
    {
        // Reached on each call that finds the overview unwanted and the hide accepted, not just on
        // the change from shown to hidden, so the controller may be told more than once.
        if (m_pOverviewController)
            m_pOverviewController->OnPluginHidden();
        m_bPluginShown = false;
    }
    // Sends changes only, and only once the window step has succeeded. With wanted true and the
    // last accepted report false, 1.0 goes out; if that is accepted, the next call with the same
    // state sends nothing.
    if (windowDone && wanted != m_bReportedVisibility)
    {
        ZSMixerControl report = VisibilityReport(this, wanted);
        // A refusal is not logged: the next call sends the report again.
        if (m_pMainWndInterface->SetMixerControl(&report) == 0)
            m_bReportedVisibility = wanted;
    }
    if (m_pOverviewController)
        m_pOverviewController->Redraw();
    m_bBusy = false;
}

// The flag makes a repeated activation a no-op. It is set before the update because
// UpdatePluginDisplayState reads it. The result is 0 even if the plugin could not be shown; that
// failure appears in the log.
int ZCOverviewTab::PageActivated()
{
    if (m_bShown)
        return 0;
    m_bShown = true;
    UpdatePluginDisplayState();
    return 0;
}

int ZCOverviewTab::PageDeactivated()
{
    if (!m_bShown)
        return 0;
    // Cleared first, so that the update below computes a state of not shown and takes the hiding
    // branch.
    m_bShown = false;
    UpdatePluginDisplayState();
    return 0;
}

int ZCOverviewTab::RefreshPage()
{
    // A shown plugin also implies a loaded one, since the flag is set only after a show call with
    // a non-null handle; the handle needs no test of its own here.
    if (!m_bPluginShown)
        return eSomeThingNotInitailzed;
    if (m_pOverviewController)
        m_pOverviewController->Redraw();
    return PluginHelper_DrawTarnoPluginNow(m_PluginHandle);
}

// ---- Control informations ----------------------------------------------------------------------------

int ZCOverviewTab::NotifyView_SurfaceCInfo(const ZSSurfaceControlInfo* info, int)
{
    if (info == nullptr)
    {
        ZLOG(6, "pSurfaceControlInfo is NULL");
        return eMemNullPointer;
    }
    const uint16_t* path = info->m_ControlID.m_Path;
    // Tested ahead of the controller, so the channel display works even when no module is loaded.
    // A path that starts with 0, 1, 0 never reaches the module, whatever its kind.
    if (path[0] == 0 && path[1] == 1 && path[2] == 0)
    {
        // The top bar's channel display; such informations are not the module's.
        if (ITopBar* topBar = m_pMainWndInterface ? m_pMainWndInterface->GetTopBar() : nullptr)
            topBar->ShowChannelDisplay();
        return 0;
    }
    ZCOverviewControllerInterface* controller = m_pOverviewController;
    // Counts as handled, not as an error. It also stops kinds 10 and 11, although neither of them
    // uses the controller.
    if (controller == nullptr)
        return 0;
    switch (info->m_InfoType)
    {
    case 1:
        // The same handler serves kind 1 and, in the default case, the kinds not listed here; the
        // second argument tells it which of the two it has.
        controller->HandleControlInfo(info, false);
        break;
    case 2:
        controller->HandleControlInfoKind2(info);
        break;
    case 3:
        controller->HandleControlInfoKind3(info);
        break;
    case 4:
        controller->HandleControlInfoKind4(info);
        break;
    case 5:
        controller->HandleControlInfoKind5(info);
        break;
    case 6:
        // The record goes to the controller before the signal, because the slot carries no data
        // and merely asks the controller to open the menu.
        controller->HandleControlInfoKind6(info);
        emit openPlugMenu();
        break;
    // Ignored by its own case; without it, kind 7 would fall to the default and reach the
    // controller.
    case 7:
        break;
    case 8:
        controller->HandleControlInfoKind8(info);
        break;
    case 9:
        controller->HandleControlInfoKind9(info);
        break;
    case 10:
        emit openDialog(*info);
        break;
    case 11:
        if (m_pMainWndInterface)
            m_pMainWndInterface->routeAllRacks();
        break;
    default:
        controller->HandleControlInfo(info, true);
        break;
    }
    return 0;
}

void ZCOverviewTab::OnOpenPlugMenuRequested()
{
    if (m_pOverviewController)
        m_pOverviewController->OpenPlugMenu();
}

// Taken by value, so the slot works on its own copy and does not depend on the caller's record
// still existing. The copy holds the ZSSurfaceControlInfo part alone; fields of a derived record
// are not carried over.
void ZCOverviewTab::OnOpenDialogRequested(const ZSSurfaceControlInfo info)
{
    KQ4_ASSERT_MAINWND();
    if (m_pMainWndInterface)
        m_pMainWndInterface->AnswerSurfaceQuestion(info);
}

// ---- Routing menus -----------------------------------------------------------------------------------

int ZCOverviewTab::NotifyView_SurfaceCInfo_OnMainThread(const ZSSurfaceControlInfo* info)
{
    if (info == nullptr)
    {
        ZLOG(6, "pSurfaceControlInfo is NULL");
        return eMemNullPointer;
    }
    if (m_pOverviewController == nullptr)
    {
        ZLOG(6, "m_pOverviewController is NULL");
        return eMemNullPointer;
    }
    if (info->m_InfoType != eSurfaceInfo_Menu)
    {
        ZLOG(6, "control information kind " << info->m_InfoType << " is not a menu request");
        return eWrongObjectState;
    }
    // The kind field alone does not make a menu record: a plain record of that kind is shorter than
    // the fields read here.
    const auto* request = dynamic_cast<const ZSSurfaceControlInfoMenu*>(info);
    if (request == nullptr)
    {
        ZLOG(6, "a menu request in a record of " << info->m_Size << " bytes of another kind ignored");
        return eWrongObjectState;
    }
    // The two menu fields form the track whose routing is edited; a nonzero flag asks for its
    // outputs, zero for its inputs.
    BuildMixerYJMenuData_IO(ZSTrackID(request->m_MenuA, request->m_MenuB),
                            request->m_MenuFlag != 0 ? tqMixerMenuUtilsNS::ZCMixerMenuUtils::eMenuOutputs
                                                     : tqMixerMenuUtilsNS::ZCMixerMenuUtils::eMenuInputs);
    return 0;
}

// Runs one menu from start to end: create the popup, build the descriptor tree, fill the popup
// from it, show it, carry out the choice, clean up. The tab passes itself to the filling step;
// CreateConnect records the actions in m_ActionMap, and DoMenuSelection looks the chosen one up
// there.
int ZCOverviewTab::BuildMixerYJMenuData_IO(const ZSTrackID& track, int menuKind)
{
    PVM::ZSMenu* popup = nullptr;
    if (PVM::CreatePopupMenu(m_MenuOptions, popup) != 0 || popup == nullptr)
    {
        ZLOG(6, "CreatePopupMenu Failed");
        return -1;
    }
    // Entries of an earlier menu must not answer for this one, as the map is keyed by action id
    // alone.
    m_ActionMap.clear();
    std::shared_ptr<tqMixerMenuUtilsNS::tqMenuDescriptors::ZSMenuLevel> tree =
        m_pMenuUtils->BuildIOMenu(track, menuKind);
    // No tree means there is no menu to offer, which is not an error; the popup already exists and
    // still has to be disposed of.
    if (!tree)
    {
        PVM::DisposeMenu(popup);
        return 0;
    }
    tqMixerMenuUtilsNS::BuildMenuFromDescriptors(this, popup, tree);
    const ZSOverviewMenuResult chosen =
        m_pOverviewController ? m_pOverviewController->ShowPopupMenu(popup) : ZSOverviewMenuResult();
    // Must come before the tree is released, because the map's raw pointers lead to descriptors
    // that the tree keeps alive.
    DoMenuSelection(chosen.m_ActionId);
    PVM::DisposeMenu(popup);
    // Only now: the action map points into the tree.
    m_ActionMap.clear();
    tree.reset();
    return 0;
}

int ZCOverviewTab::CreateConnect(std::shared_ptr<ZTMenuAction> descriptor)
{
    if (!descriptor)
        return 0;
    const int32_t key = descriptor->m_ActionID;
    // Indexing adds a null entry for a new id, so a non-null one reveals a duplicate. If two
    // descriptors carry id 7, the first call returns 0; the second replaces the entry and returns
    // eSomeThingInitailzedTwice. That result is a notice, not a refusal.
    ZTMenuAction*& entry = m_ActionMap[key];
    const bool existed = entry != nullptr;
    entry = descriptor.get();  // the later descriptor wins; the tree keeps it alive
    if (existed)
    {
        ZLOG(6, "Item exist in map");
        return eSomeThingInitailzedTwice;
    }
    return 0;
}

int ZCOverviewTab::DoMenuSelection(int id)
{
    // -1 stands for no choice and is a normal outcome. Any other id missing from the map is logged
    // and returned as an error.
    if (id == -1)
        return 0;
    const auto it = m_ActionMap.find(static_cast<int32_t>(id));
    if (it == m_ActionMap.end())
    {
        ZLOG(6, "Item not exist in map");
        return eSomeThingNotInitailzed;
    }
    tqMixerMenuUtilsNS::ExecuteActionChain(it->second);
    return 0;
}

// ---- Lock ----------------------------------------------------------------------------------------------

void ZCOverviewTab::OnConsoleLockStatusChanged(bool locked)
{
    KQ4_ASSERT_MAINWND();
    if (m_pMainWndInterface == nullptr)
        return;
    ZSMixerParamLockOptions options;
    // The answer feeds the decision below: an unlocked console gives false whatever was read; a
    // locked one gives true if the read failed or m_LockPlugins is nonzero, and false if it was
    // read as 0.
    const bool read = m_pMainWndInterface->GetMixerParam(&options) == 0;
    // A locked console whose options cannot be read keeps the module locked: failing open would
    // let the overview change what the lock protects.
    const bool effective = locked && (!read || options.m_LockPlugins != 0);
    // The record carries the lock password; it is not kept a moment longer than needed.
    std::memset(options.m_Password, 0, sizeof options.m_Password);
    if (m_pOverviewController)
        m_pOverviewController->SetConsoleLocked(effective);
}

// ---- Events on the GUI thread ---------------------------------------------------------------------------

void ZCOverviewTab::HandleGUIEvent(int payloadKind, const ZSSurfaceControlInfo* info, int infoKind,
                                   const ZSMixerBasicStruct* record)
{
    if (payloadKind == kPayloadControlInfo)
    {
        // A null info needs no test here, as the called method logs and rejects it. Its result is
        // dropped, since an event has no caller to answer.
        NotifyView_SurfaceCInfo(info, infoKind);
        return;
    }
    if (payloadKind != kPayloadMixerStruct || record == nullptr)
        return;
    // The kind field is what justifies the static_cast: a record marked as a parameter must really
    // be a ZSMixerParam, because the cast itself checks nothing.
    if (record->m_Kind == eMixerStructKind_Param)
        HandleMixerParamNotification(static_cast<const ZSMixerParam*>(record));
    else
        ZLOG(6, "Not Handled");
}

void ZCOverviewTab::HandleMixerParamNotification(const ZSMixerParam* param)
{
    if (param == nullptr || m_pMainWndInterface == nullptr)
        return;
    ITopBar* topBar = m_pMainWndInterface->GetTopBar();
    // The type field picks the derived record in the same unchecked way, so each case must cast to
    // the struct that belongs to its type. Types not listed are ignored.
    switch (param->m_Type)
    {
    case eMixerParamType_PresetsName:
        // The main window may have no top bar; the name is then dropped without a message.
        if (topBar)
        {
            const auto& names = static_cast<const ZSMixerParamRenamePreset&>(*param);
            topBar->SetPresetLabel(
                QString::fromUtf8(names.m_NewName.c_str(), static_cast<int>(names.m_NewName.size())));
        }
        break;
    // Goes to the main window itself, so it works without a top bar.
    case eMixerParamType_PresetsDirty:
        m_pMainWndInterface->presetDirty();
        break;
    case eMixerParamType_PresetsCurrentChannelName:
        if (topBar)
        {
            const auto& name = static_cast<const ZSMixerParamPresetName&>(*param).m_Name;
            topBar->SetPresetLabel(QString::fromUtf8(name.c_str(), static_cast<int>(name.size())));
        }
        break;
    default:
        break;
    }
}

// ---- The listener and the menu provider ------------------------------------------------------------------

int ZCOverviewTab::SendSurfaceEvent(const ZSSurfaceEvent* event)
{
    KQ4_ASSERT_MAINWND();
    // Both pointers are tested here, whereas the four parameter and struct calls below test the
    // main window alone and forward their argument unchecked.
    if (m_pMainWndInterface == nullptr || event == nullptr)
        return -1;
    // The engine link only reads the event (a derived record goes whole, by its size), so the
    // module's constant event is passed as it is.
    return m_pMainWndInterface->SendSurfaceEvent(const_cast<ZSSurfaceEvent*>(event));
}

int ZCOverviewTab::GetMixerParam(ZSMixerParam* param)
{
    KQ4_ASSERT_MAINWND();
    // The main window's own result is passed through, so a caller cannot tell its -1 from the -1
    // for a missing window. The three methods below work alike.
    return m_pMainWndInterface ? m_pMainWndInterface->GetMixerParam(param) : -1;
}

int ZCOverviewTab::SetMixerParam(ZSMixerParam* param)
{
    KQ4_ASSERT_MAINWND();
    return m_pMainWndInterface ? m_pMainWndInterface->SetMixerParam(param) : -1;
}

int ZCOverviewTab::GetMixerStruct(ZSMixerBasicStruct* record)
{
    KQ4_ASSERT_MAINWND();
    return m_pMainWndInterface ? m_pMainWndInterface->GetMixerStruct(record) : -1;
}

int ZCOverviewTab::SetMixerStruct(ZSMixerBasicStruct* record)
{
    KQ4_ASSERT_MAINWND();
    return m_pMainWndInterface ? m_pMainWndInterface->SetMixerStruct(record) : -1;
}

bool ZCOverviewTab::ConfirmOutputsTakeover(const std::vector<std::string>& racks)
{
    // Blocks until the question is answered; anything but OK gives false. An empty list is not
    // treated specially: the dialog still appears, with no rows.
    return ZCOutputReassignmentDialog::Confirm(this, racks);
}

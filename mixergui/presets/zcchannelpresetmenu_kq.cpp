// The channel context menu of the console model (see zcchannelpresetmenu_kq.h).
#include "zcchannelpresetmenu_kq.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

#include <memory>

#include "commonutils_msgbox.h"
#include "commonutils_savefile.h"
#include "commonutils_sessions.h"
#include "modaldialogguard.h"
#include "uiconstants.h"
#include "utils/zlog.h"
#include "zccolorpickerdlg.h"
#include "zccustommsgbox.h"
#include "zcdialogplacement.h"
#include "zcinputdlg.h"
#include "zcmainwndinterface.h"
#include "zcmixermenuutils.h"
#include "zcqfiledlg.h"
#include "zcutf8text.h"
#include "zemixercommandtype.h"
#include "zemixercontrolids.h"
#include "zemixerparamtype.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamscenes.h"

using namespace tqMixerNS;

// Builds the channel, session and scene sections of the console model's context menu and carries
// out the chosen entry. Entries carry a kind and data; a menu's triggered signal brings them to
// one handler, which turns them into console commands, dialogs or session calls. The window the
// user acted in is remembered while an entry runs, so that dialogs open over that window.
// Importing a file with several presets works in two stages: the file's path and names are kept in
// members, then the selector dialog's signals choose and load one. A separate routine gives racks
// without an input a mono input each.
const char* const ZCChannelPresetMenu_KQ::kSaveAllEntry = "Save all to User Presets";
// TellPresetLimit shows this text as it stands, or followed by one more line saying which presets
// were not added.
const char* const ZCChannelPresetMenu_KQ::kPresetLimitText =
    "The number of presets saved/imported to this session has exceeded 256.\n"
    "Additional presets cannot be added to the User Presets Library.";

namespace {
constexpr int kFileWidth = ZSMixerPresetNameCommand::kNameSize;  // a path in a name command
constexpr int kListedPathWidth = 128;                            // a path in the file-presets read
constexpr int kNameBytes = 127;                                  // a user preset's name in the lists
// Results of a preset command, compared after sending: this one brings up the "No Preset found in
// file" notice, the next one the preset limit notice.
constexpr int kNoPresetInFile = -9;
constexpr int kPresetLimit = -19;
// A limit in characters for the input field, separate from the byte limit above: 100 letters of
// two UTF-8 bytes each pass here but make 200 bytes, which the text check refuses.
constexpr int kMaxNameCharacters = 128;
const QString kPresetFileFilter = QStringLiteral("XPS Files (*.xps)");
const QString kPresetFileExtension = QStringLiteral(".xps");

// Adds an entry that is never ticked and is told apart by its kind alone; only the enabled state
// varies between callers.
QAction* AddPlain(QMenu* menu, ZCChannelPresetMenuCommon& common, const QString& text, int kind, bool enabled = true)
{
    return common.AddMenuAction(menu, text, kind, false, -1, enabled, 0);
}
}  // namespace

// The two functions set on m_Runner here are the way this class runs its pickers, its filter, its
// plain message box and its name prompt.
ZCChannelPresetMenu_KQ::ZCChannelPresetMenu_KQ(ZCMainWndInterface* mainWnd, QWidget* parent)
    : QWidget(parent),
      m_pMainWndInterface(mainWnd),
      m_Common(mainWnd)
{
    setObjectName(QStringLiteral("ChannelPresetMenu"));
    // A notice waits its turn in the modal dialog queue, so that it never stands over a console
    // notice (the menu is also in the detached windows, which a notice over the main window leaves
    // free). The user's own dialogs (the pickers, the filter) open at once: a question asked from one
    // of them while it is open must not wait for it to close.
    m_Runner.m_Exec = [](QDialog& dialog) {
        // Only a QMessageBox goes through the guard; other dialogs fall out here and run directly.
        if (!qobject_cast<QMessageBox*>(&dialog))
            return dialog.exec();
        ModalDialogGuard guard;
        return guard.Exec(&dialog);
    };
    m_Runner.m_AskName = [](ZCChannelPresetMenu_KQ& owner, QWidget* parent, QString& name) {
        ZCInputDlg dialog(&owner, parent);
        // The lists keep a name of at most kNameBytes bytes: a longer one is refused with the
        // dialog still open on it, not cut behind the user's back.
        dialog.SetTextCheck([](const QString& text) {
            return Utf8TooLongText(QStringLiteral("A preset's name"), text, static_cast<std::size_t>(kNameBytes));
        });
        return dialog.GetText(name, QStringLiteral("Preset name:"), kMaxNameCharacters);
    };
    // The signal is passed on, so a listener needs to know only this object and not the helper it
    // holds.
    connect(&m_Common, &ZCChannelPresetMenuCommon::presetLoaded, this, &ZCChannelPresetMenu_KQ::presetLoaded);
}

ZCChannelPresetMenu_KQ::~ZCChannelPresetMenu_KQ()
{
    // Both dialogs are created without a parent and RunOwnDialog takes their parent away again
    // after a run, so no Qt parent would delete them. Deleting a null pointer, when a dialog was
    // never asked for, does nothing.
    delete m_pSelectorDlg;
    delete m_pFilterDlg;
}

// Marks where the user acted for as long as this object lives. The earlier value is kept, so a
// nested action hands the outer one its own window back when it ends.
ZCChannelPresetMenu_KQ::ZCActedFrom::ZCActedFrom(ZCChannelPresetMenu_KQ& menu, QWidget* from)
    : m_Menu(menu),
      m_pBefore(menu.m_pActedFrom)
{
    m_Menu.m_pActedFrom = from;
}

ZCChannelPresetMenu_KQ::ZCActedFrom::~ZCActedFrom()
{
    m_Menu.m_pActedFrom = m_pBefore;
}

// The window for dialogs, worked out at each call from m_pActedFrom. It therefore has to be asked
// for while a ZCActedFrom of the current action is alive.
QWidget* ZCChannelPresetMenu_KQ::DialogParent() const
{
    // This object is a hidden child of the main window: a dialog of its own would stand over the
    // main window (and raise it) while the user works in a detached one.
    return ZCDialogPlacement::WindowFor(m_pActedFrom);
}

// Lends the dialog to the window the user acted in, runs it, then makes it parentless again.
// Without that last step, a window closed later would delete the reused dialog along with its
// other children.
int ZCChannelPresetMenu_KQ::RunOwnDialog(QDialog& dialog)
{
    // A dialog of the window for this run only: the dialog keeps what it holds for the next run
    // whichever window goes meanwhile.
    const QPointer<QDialog> run(&dialog);
    // Taken before the first setParent and passed to both calls, because giving a widget a new
    // parent without flags would turn the dialog into a plain child widget.
    const Qt::WindowFlags flags = dialog.windowFlags();
    QWidget* parent = DialogParent();
    if (dialog.parentWidget() != parent)
        dialog.setParent(parent, flags);
    const int answer = m_Runner.m_Exec(dialog);
    // The window may be destroyed during the run and take the dialog with it; the QPointer is then
    // null and the dialog must not be touched.
    if (run && run->parentWidget())
        run->setParent(nullptr, flags);
    return answer;
}

// Creates the selector at the first use and connects it once. A click on a name only stores it;
// the Load button's signal starts the work, using the name stored by then.
ZCPresetSelectorDlg& ZCChannelPresetMenu_KQ::SelectorDialog()
{
    if (!m_pSelectorDlg)
    {
        m_pSelectorDlg = new ZCPresetSelectorDlg(nullptr);
        ZCPresetSelectorDlg* dialog = m_pSelectorDlg;
        connect(dialog, &ZCPresetSelectorDlg::loadPresetClicked, this, &ZCChannelPresetMenu_KQ::LoadSelectedPreset);
        connect(dialog, &ZCPresetSelectorDlg::CancelSelection, this, &ZCChannelPresetMenu_KQ::OnCancelSelection);
        connect(dialog, &ZCPresetSelectorDlg::PresetSelected, this,
                &ZCChannelPresetMenu_KQ::PresetNameSelectedFromDialog, Qt::UniqueConnection);
    }
    return *m_pSelectorDlg;
}

ZCPresetFilterDlg& ZCChannelPresetMenu_KQ::FilterDialog()
{
    // Made frameless at once: changing a built dialog's flags afterwards restyles all of it.
    if (!m_pFilterDlg)
        m_pFilterDlg = new ZCPresetFilterDlg(ZCPresetFilterTable::Rows(), ZCPresetFilterTable::kRows, nullptr,
                                             UIConst::kFramelessDialogFlags);
    return *m_pFilterDlg;
}

// The slot handles a whole menu, sub-menus included, since QMenu reports their actions through the
// top menu too. The three Prepare methods may fill the same menu, and without the unique
// connection one click would then run its entry several times.
void ZCChannelPresetMenu_KQ::Connect(QMenu* menu)
{
    connect(menu, &QMenu::triggered, this, &ZCChannelPresetMenu_KQ::PresetMenuItemSelected, Qt::UniqueConnection);
}

// On failure both arguments stay as the caller set them, so callers give them starting values (an
// empty name, state -1) that mean no known preset.
bool ZCChannelPresetMenu_KQ::ReadCurrentPreset(QString& name, int32_t& state)
{
    auto info = std::make_unique<ZSMixerParamStr>(eMixerParamType_PresetsCurrentPresetInfo);
    if (!m_pMainWndInterface || m_pMainWndInterface->GetMixerParam(info.get()) != 0)
        return false;
    name = QString::fromUtf8(info->m_Str.c_str());
    state = info->m_Value;
    return true;
}

// Expects at least one name. One name gives the singular sentence; "A" and "B" give: The user
// presets "A", "B" already exist.
QString ZCChannelPresetMenu_KQ::ReplaceUserPresetsQuestion(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted << "\"" + name + "\"";
    return names.size() == 1 ? "The user preset " + quoted[0] + " already exists.\nDo you want to replace it?"
                             : "The user presets " + quoted.join(QStringLiteral(", ")) +
                                   " already exist.\nDo you want to replace them?";
}

// An empty list can mean no user presets or a failed read, so callers that depend on the
// difference must look at result: 0 is a good read, -7 stands for no main window, anything else is
// the console's answer.
QStringList ZCChannelPresetMenu_KQ::UserPresetNames(int& result)
{
    QStringList names;
    auto list = std::make_unique<ZSMixerParamPresetName>(eMixerParamType_PresetsUser);
    result = m_pMainWndInterface ? m_pMainWndInterface->GetMixerParam(list.get()) : -7;
    if (result == 0)
        for (int32_t i = 0; i < list->GetNumNames(); ++i)
            names << QString::fromUtf8(list->GetName(i)->c_str());
    return names;
}

// ---- The three sections ---------------------------------------------------------------------------

void ZCChannelPresetMenu_KQ::PrepareChannelPresetMenu(QMenu* menu, int)
{
    if (!menu)
        return;
    // The result of the read is not needed: with an empty name and state -1 the menu is built as
    // for a channel without a current preset.
    QString current;
    int32_t state = -1;
    ReadCurrentPreset(current, state);
    // Kept in the helper because the Save entry, when chosen later, looks at this name to decide
    // between saving in place and asking for a new one.
    m_Common.SetCurrentPresetName(current);
    const bool user = state == ZCChannelPresetMenuCommon::kUserPresetState;

    menu->addAction(QStringLiteral("Channel Presets :"))->setEnabled(false);
    menu->addSeparator();

    auto* factory = new QMenu(QStringLiteral("Factory Presets"), menu);
    factory->setFont(menu->font());
    menu->addMenu(factory);
    // When the read fails or brings no data, the Factory Presets sub-menu is still there, but
    // empty.
    auto tree = std::make_unique<ZSMixerParamMemObj>(eMixerParamType_PresetsFactoryPresetNames);
    if (m_pMainWndInterface && m_pMainWndInterface->GetMixerParam(tree.get()) == 0 && !tree->m_Data.Empty())
        m_Common.BuildMenuFromDescription(static_cast<const char*>(tree->m_Data.GetPtr()), tree->m_Data.GetPtrSize(),
                                          factory, eFactoryPreset);

    auto* users = new QMenu(QStringLiteral("User Presets"), menu);
    users->setFont(menu->font());
    menu->addMenu(users);
    int read = 0;
    const QStringList names = UserPresetNames(read);
    // Exactly Ctrl, not Ctrl among others: with Shift held as well the captions stay plain. The
    // keys are looked at while the menu is being built, so pressing Ctrl on an open menu changes
    // nothing.
    const bool deleting = m_Common.Modifiers() == Qt::ControlModifier;
    // The tick needs the user state as well as an equal name, otherwise a factory preset would
    // tick the user preset that shares its name. The name is passed again at the end, apart from
    // the caption, which may carry the prefix.
    for (const QString& name : names)
        m_Common.AddMenuAction(users, deleting ? QStringLiteral("Del ") + name : name, eUserPreset,
                               user && name == current, -1, true, 0, name);

    AddPlain(menu, m_Common, QStringLiteral("Import from File"), eImportFromFile);
    AddPlain(menu, m_Common, QStringLiteral("Paste"), ePaste);
    menu->addSeparator();
    // The caption names the preset only when it is a user preset, although Save also works on a
    // current preset of another kind.
    AddPlain(menu, m_Common, user ? QStringLiteral("Save - \"%1\"").arg(current) : QStringLiteral("Save"), eSave);
    AddPlain(menu, m_Common, QStringLiteral("Save to User Presets"), eSaveToUserPresets, !current.isEmpty());
    AddPlain(menu, m_Common, QStringLiteral("Rename Preset"), eRenamePreset, !current.isEmpty());
    AddPlain(menu, m_Common, QStringLiteral("Save to File"), eSaveToFile);
    AddPlain(menu, m_Common, QStringLiteral("Copy"), eCopy);
    menu->addSeparator();
    QAction* colour = menu->addAction(QStringLiteral("Set Channel Color"));
    // The colour entry has a handler of its own and so sets the acting window itself; that must
    // come before DialogParent is asked.
    connect(colour, &QAction::triggered, this, [this, colour] {
        const ZCActedFrom acted(*this, colour->parentWidget());
        ZCMainWndEvents* emitter = m_pMainWndInterface ? m_pMainWndInterface->GetSignalEmitter() : nullptr;
        ZCColorPickerDlg dialog(m_pMainWndInterface, emitter, DialogParent());
        m_Runner.m_Exec(dialog);
    });
    Connect(menu);
}

void ZCChannelPresetMenu_KQ::PrepareSessionMenu(QMenu* menu, int)
{
    if (!menu)
        return;
    QString session;
    bool dirty = false;
    if (m_pMainWndInterface)
        m_pMainWndInterface->GetCurrentSessionName(-1, session, dirty);
    // Shows the name without its folder and last extension: "/shows/Tour.v2.dat" becomes
    // "Tour.v2". The line is a disabled heading.
    menu->addAction(QStringLiteral("Session : ") + QFileInfo(session).completeBaseName())->setEnabled(false);
    menu->addSeparator();
    AddPlain(menu, m_Common, QStringLiteral("Export User Presets"), eExportUserPresets);
    AddPlain(menu, m_Common, QStringLiteral("Export All Presets"), eExportAllPresets);
    menu->addSeparator();
    AddPlain(menu, m_Common, QStringLiteral("Load Session"), eLoadSession);
    AddPlain(menu, m_Common, QStringLiteral("Load Template"), eLoadTemplate);
    menu->addSeparator();
    AddPlain(menu, m_Common, QStringLiteral("Save Session"), eSaveSession);
    AddPlain(menu, m_Common, QStringLiteral("Save Session as"), eSaveSessionAs);
    AddPlain(menu, m_Common, QStringLiteral("Save Template"), eSaveTemplate);
    Connect(menu);
}

void ZCChannelPresetMenu_KQ::PrepareChannelSceneMenu(QMenu* menu, int)
{
    if (!menu || !m_pMainWndInterface)
        return;
    // The entry offers the opposite of the present state, in its caption and in its kind alike, so
    // the handler need not read the state again.
    const bool safe = m_pMainWndInterface->IsCurrentChannelRecallSafe();
    ZSTrackID track;
    // Without a track to act on, the recall safe entry is left out, while the scene entries below
    // are still added.
    if (m_pMainWndInterface->GetCurrentChannelTrackID(track) == 0)
        AddPlain(menu, m_Common,
                 safe ? QStringLiteral("Set Channel Recall Safe Off") : QStringLiteral("Set Channel Recall Safe On"),
                 safe ? eRecallSafeOff : eRecallSafeOn);
    // With no scenes, the entries that write to them are shown but disabled.
    const bool scenes = m_pMainWndInterface->GetSceneCount() > 0;
    AddPlain(menu, m_Common, QStringLiteral("Update Current Scene"), eUpdateCurrentScene, scenes);
    m_Common.AddUpdateSceneFromListMenu(menu);
    AddPlain(menu, m_Common, QStringLiteral("Update All Scenes"), eUpdateAllScenes, scenes);
    AddPlain(menu, m_Common, QStringLiteral("Update Channel State to Scene(s)"), eUpdateTrackStateToScenes, scenes);
    Connect(menu);
}

void ZCChannelPresetMenu_KQ::ShowOnScreenKeyboard()
{
    if (!m_pMainWndInterface)
        return;
    ZSMixerParam keyboard(eMixerParamType_OnScreen_Keyboard);
    m_pMainWndInterface->SetMixerParam(&keyboard);
}

// ---- As a menu provider ---------------------------------------------------------------------------

int ZCChannelPresetMenu_KQ::GetMixerStruct(ZSMixerBasicStruct* record)
{
    // The menu utilities reach the console through this object when it is passed as their
    // provider, as OnRouteAllRacks does; without a main window they get -1 as a failure.
    return m_pMainWndInterface ? m_pMainWndInterface->GetMixerStruct(record) : -1;
}

int ZCChannelPresetMenu_KQ::SetMixerStruct(ZSMixerBasicStruct* record)
{
    return m_pMainWndInterface ? m_pMainWndInterface->SetMixerStruct(record) : -1;
}

bool ZCChannelPresetMenu_KQ::ConfirmOutputsTakeover(const std::vector<std::string>&)
{
    // No menu of this object routes outputs: nothing another strip holds is ever taken through it.
    return false;
}

// ---- Route all racks -------------------------------------------------------------------------------

namespace {
using tqMixerMenuUtilsNS::tqMenuDescriptors::ZSMenuAction;
using tqMixerMenuUtilsNS::tqMenuDescriptors::ZSMenuLevel;

// Tells a sub-menu from a plain item: null means the item has no children to walk through.
const ZSMenuLevel* SubLevel(const ZSMenuAction& item)
{
    return dynamic_cast<const ZSMenuLevel*>(&item);
}

// A rack has an input when its inputs menu checks one of the widths.
bool HasInput(const ZSMenuLevel& menu)
{
    // Only the menu's direct sub-menus count. m_Checked is read after IsCheckable has said yes, so
    // the order of these tests matters.
    for (const auto& child : menu.m_Children)
        if (SubLevel(*child) && child->IsCheckable() && *child->m_Checked)
            return true;
    return false;
}

// The n-th channel item of the "Mono" sub-menu, counted through its device sub-menus in order.
ZSMenuAction* NthMonoInput(const ZSMenuLevel& menu, uint32_t n)
{
    for (const auto& child : menu.m_Children)
    {
        const ZSMenuLevel* mono = SubLevel(*child);
        if (!mono || child->m_Text != "Mono")
            continue;
        // n counts from 0 and runs on across devices: with two channels on the first device, n = 2
        // is the first channel of the second.
        uint32_t seen = 0;
        // The count goes up only for an item that passes the tests before it, so nested sub-menus
        // and items with action -1 take no place, while disabled items do. The returned pointer
        // belongs to the menu and is good only as long as the menu is kept.
        for (const auto& device : mono->m_Children)
            if (const ZSMenuLevel* channels = SubLevel(*device))
                for (const auto& item : channels->m_Children)
                    if (!SubLevel(*item) && item->m_ActionID != -1 && seen++ == n)
                        return item.get();
    }
    return nullptr;
}
}  // namespace

// Rack n is matched with mono input n and no other. A rack that already has an input leaves its
// place unused: if rack 1 is routed, racks 0 and 2 still get inputs 0 and 2.
void ZCChannelPresetMenu_KQ::OnRouteAllRacks()
{
    if (!m_pMainWndInterface)
        return;
    ZSMixerParamMixerConfig config;
    const int read = m_pMainWndInterface->GetMixerParam(&config);
    if (read != 0)
    {
        ZLOG(6, "Route all racks: the mixer configuration could not be read (" << read << ")");
        return;
    }
    const uint32_t racks = config.GetNumTracksOfType(eTrackType_Input);
    // This object is the provider, so what the menus read and write passes through GetMixerStruct
    // and SetMixerStruct above.
    tqMixerMenuUtilsNS::ZCMixerMenuUtils menus(this);
    uint32_t routed = 0;
    for (uint32_t n = 0; n < racks; ++n)
    {
        // The menu is built anew for each rack and must stay alive until the chain has run,
        // because input points into it.
        const std::shared_ptr<ZSMenuLevel> menu = menus.BuildIOMenu(config.GetTrackID(eTrackType_Input, n),
                                                                    tqMixerMenuUtilsNS::ZCMixerMenuUtils::eMenuInputs);
        if (!menu)
            continue;
        // Looked up before the rack's own state is checked, so that the loop also ends when a rack
        // that needs nothing is past the last input.
        ZSMenuAction* input = NthMonoInput(*menu, n);
        // The network has no more inputs: the racks after this one find none either.
        if (!input)
            break;
        // An existing routing is left as it is, and a disabled input is passed over without trying
        // another one for this rack.
        if (HasInput(*menu) || !input->m_bEnabled)
            continue;
        tqMixerMenuUtilsNS::ExecuteActionChain(input);
        ++routed;
    }
    ZLOG(4, "Route all racks: " << routed << " of " << racks << " racks given an input");
}

// ---- What a chosen entry does ---------------------------------------------------------------------

void ZCChannelPresetMenu_KQ::PresetMenuItemSelected(QAction* action)
{
    if (!action || !m_pMainWndInterface)
        return;
    // The entry's menu is in the window where the user acted, whichever window this object is in.
    const ZCActedFrom acted(*this, action->parentWidget());
    const tqMixerAppUtils::ZCBoxesInTurn inTurn;
    const ZSChannelPresetMenuData data = ZSChannelPresetMenuData::FromVariant(action->data());
    switch (data.m_Kind)
    {
    case eImportFromFile:
        ImportFromFile();
        break;
    case ePaste:
        OnPastePreset();
        break;
    case eSave:
        // This is the name stored when the menu was prepared. OnSavePreset reads the current one
        // from the console again, as it may have changed while the menu was open.
        if (!m_Common.CurrentPresetName().isEmpty())
            OnSavePreset();
        else
            SaveAsNewUserPreset();
        break;
    case eSaveToUserPresets:
        SaveAsNewUserPreset();
        break;
    case eRenamePreset:
        Rename();
        break;
    case eSaveToFile:
        ExportToFile(eMixerCommandType_PresetsSaveToFile);
        break;
    case eExportUserPresets:
        ExportToFile(eMixerCommandType_PresetsExportUser);
        break;
    case eExportAllPresets:
        ExportToFile(eMixerCommandType_PresetsExportAll);
        break;
    case eCopy:
        OnCopyPreset();
        break;
    case eRecallSafeOn:
    case eRecallSafeOff:
        // Both entries share this call; the kind itself says which state is wanted.
        m_Common.SetChannelRecallSafe(data.m_Kind == eRecallSafeOn);
        break;
    case eUpdateCurrentScene:
        SendText(eMixerCommandType_UpdateCurrentScene);
        break;
    case eUpdateTrackStateToScenes:
        // Nothing is sent from here: the work is left to whoever is connected to the signal.
        emit updateTrackStateToSnapshot();
        break;
    case eUpdateSceneFromList:
        // The scene travels as a number in the entry's data, not as text.
        SendText(eMixerCommandType_UpdateSceneFromList, QString(), data.m_Value);
        break;
    case eUpdateAllScenes:
        SendText(eMixerCommandType_UpdateAllScenes);
        break;
    case eFactoryPreset:
        // The preset's own name: a caption's "Del " prefix never reaches the console.
        m_Common.SendPresetCommand(data.m_Name, eMixerCommandType_PresetsLoadFactory, data.m_Extra);
        break;
    case eUserPreset:
        if (action->text().startsWith(QStringLiteral("Del ")))
            SendText(eMixerCommandType_PresetsDeleteUser, data.m_Name);
        else if (RunFilterDialog())
            m_Common.SendLoadCommand(eMixerCommandType_PresetsLoadUser, data.m_Name, QString(),
                                     FilterDialog().ExcludedControls(), !FilterDialog().Routing());
        break;
    case eSaveSession:
        tqMixerAppUtils::SaveSession(m_pMainWndInterface, DialogParent(), QString());
        break;
    case eSaveSessionAs:
        tqMixerAppUtils::SaveAsSession(m_pMainWndInterface, DialogParent(), false, QString());
        break;
    case eLoadSession:
        tqMixerAppUtils::LoadSessionFromApp(m_pMainWndInterface, DialogParent(), false, ZSLoadFlags(), QString());
        break;
    case eSaveTemplate:
        tqMixerAppUtils::SaveAsTemplate(m_pMainWndInterface, DialogParent());
        break;
    case eLoadTemplate:
        tqMixerAppUtils::LoadSessionTemplate(m_pMainWndInterface, DialogParent());
        break;
    // An entry whose kind is not listed above does nothing here.
    default:
        break;
    }
}

// The text is limited to one byte less than its field, leaving room for the terminating zero. A
// failed send is written to the log and not reported to the caller.
void ZCChannelPresetMenu_KQ::SendText(int type, const QString& text, int index)
{
    ZSMixerCommand command(type);
    command.SetText(ZCChannelPresetMenuCommon::NameForField(text, ZSMixerCommand::kTextSize - 1).constData());
    command.m_Arg2 = index;
    const int sent = m_pMainWndInterface->SendMixerCommand(&command);
    if (sent != 0)
        ZLOG(6, "SendMixerCommand failed for command " << type << ": " << sent);
}

// Must come before ExcludedControls and Routing are read: they belong to the same dialog and hold
// the user's answer only after an accepted run.
bool ZCChannelPresetMenu_KQ::RunFilterDialog()
{
    FilterDialog().PrepareForRun();
    return RunOwnDialog(FilterDialog()) == QDialog::Accepted;
}

void ZCChannelPresetMenu_KQ::ImportFromFile()
{
    // The picker opens in the session folder the first time, and again when the remembered folder
    // no longer exists; otherwise it opens where the last file was picked.
    if (!m_bPresetFolderSet || !m_PresetFolder.exists())
    {
        QString folder;
        m_pMainWndInterface->GetSessionFolderPath(folder);
        m_PresetFolder = QDir(folder);
        m_bPresetFolderSet = true;
    }
    const QString path = ZCQFileDlg::GetOpenFileName(DialogParent(), QStringLiteral("Open Preset File"),
                                                     m_PresetFolder.absolutePath(), kPresetFileFilter);
    if (path.isEmpty())
        return;
    m_PresetFolder = QDir(path.left(path.lastIndexOf(QLatin1Char('/'))));
    bool fits = false;
    // Checked against the width of the listing request before anything is sent, so an overlong
    // path ends the import here.
    ZCChannelPresetMenuCommon::PathForField(path, kListedPathWidth, fits, DialogParent());
    if (!fits)
        return;
    std::unique_ptr<ZSMixerParamPresetName> listed;
    QString reason;
    // The console refuses a file it cannot read as presets; the user chose it and hears why.
    if (ListFile(path, listed, reason) != 0)
        return TellFileRefused(path, reason);
    // Several presets need a choice, which LoadSelectedPreset completes from the dialog's signal.
    // A file listing one preset or none goes on below and is loaded without a preset name.
    if (listed->GetNumNames() > 1)
    {
        // The path and the names must be in place before the selector runs, because the Load
        // button uses them while RunOwnDialog is still waiting.
        m_PresetFilePath = path;
        m_PresetFileNames.clear();
        for (int32_t i = 0; i < listed->GetNumNames(); ++i)
            m_PresetFileNames << QString::fromUtf8(listed->GetName(i)->c_str());
        // A copy gets the extra entry: m_PresetFileNames must hold only presets, as it is compared
        // with the user presets later. Escape closes the selector without a cancel signal, so a
        // name can remain from an earlier run.
        QStringList names = m_PresetFileNames;
        names << QString::fromLatin1(kSaveAllEntry);
        // A name picked from an earlier file must not be loaded from this one.
        m_SelectedName.clear();
        SelectorDialog().FillPresetList(names);
        RunOwnDialog(SelectorDialog());
        return;
    }
    if (!RunFilterDialog())
        return;
    int result = 0;
    // Routing() says whether routing is to be loaded, while the command asks whether to keep the
    // present one, hence the negation here and at the other load calls.
    m_Common.SendLoadCommand(eMixerCommandType_PresetsLoadFromFile, QString(), path, FilterDialog().ExcludedControls(),
                             !FilterDialog().Routing(), &result);
    if (result == kNoPresetInFile)
    {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Preset Load"),
                        QStringLiteral("No Preset found in file"), QMessageBox::Ok, DialogParent());
        box.setDefaultButton(QMessageBox::Ok);
        m_Runner.m_Exec(box);
    }
}

// One record serves as question and answer: the path goes in as the first of m_Names with a count
// of 1, and the presets' names come back in the same place. On failure m_Name holds the reason,
// which may be empty. Both callers pass a path that ImportFromFile has already found to fit.
int ZCChannelPresetMenu_KQ::ListFile(const QString& path, std::unique_ptr<ZSMixerParamPresetName>& listed,
                                     QString& reason)
{
    bool fits = false;
    const QByteArray bytes = ZCChannelPresetMenuCommon::PathForField(path, kListedPathWidth, fits);
    listed = std::make_unique<ZSMixerParamPresetName>(eMixerParamType_PresetsFile);
    listed->m_Names[0] = bytes.constData();
    listed->m_Count = 1;
    const int result = m_pMainWndInterface->GetMixerParam(listed.get());
    reason = result != 0 ? QString::fromUtf8(listed->m_Name.c_str()) : QString();
    return result;
}

void ZCChannelPresetMenu_KQ::TellFileRefused(const QString& path, const QString& reason)
{
    QString text = QStringLiteral("The preset file %1 could not be imported").arg(path);
    if (reason.isEmpty())
    {
        text += QStringLiteral(": it is damaged, too large, or not a regular file.");
    }
    else
    {
        // What the console found, where it found it, so the user knows what to mend: a sentence of
        // its own, the file named by its name (the line above gives its path), with a capital
        // unless it begins with that name.
        const QString name = QFileInfo(path).fileName();
        // Only a path at the very start is shortened to the file name; one further on in the
        // reason stays whole.
        QString why = reason.startsWith(path) ? name + reason.mid(path.size()) : reason;
        // The first character can be taken without a check, since an empty reason went the other
        // way above.
        if (!why.startsWith(name))
            why[0] = why[0].toUpper();
        text += ".\n" + why + (why.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral("."));
    }
    tqMixerAppUtils::ShowErrorMessage(DialogParent(), text + QStringLiteral("\nNothing was changed."));
}

void ZCChannelPresetMenu_KQ::PresetNameSelectedFromDialog(const QString& name)
{
    m_SelectedName = name;
}

void ZCChannelPresetMenu_KQ::OnCancelSelection()
{
    m_SelectedName.clear();
}

// Runs while the selector is still open, inside the run started by ImportFromFile, so DialogParent
// still gives the window the user acted in.
void ZCChannelPresetMenu_KQ::LoadSelectedPreset()
{
    const tqMixerAppUtils::ZCBoxesInTurn inTurn;
    if (m_SelectedName == QLatin1String(kSaveAllEntry))
    {
        // The console replaces a user preset of the same name: the user is asked first.
        int read = 0;
        const QStringList users = UserPresetNames(read);
        QStringList replaced;
        for (const QString& name : m_PresetFileNames)
            if (users.contains(name))
                replaced << name;
        // If the user presets cannot be read, nobody can say what would be replaced, so nothing is
        // imported. With no name in common, the question is skipped.
        if (read != 0 || (!replaced.isEmpty() &&
                          !tqMixerAppUtils::ConfirmDestructive(DialogParent(), ReplaceUserPresetsQuestion(replaced))))
            return;
        // The file is read again: changed since it was listed, it may be refused now. The console
        // stores all of the file's presets or none: at the limit the user hears that none were.
        int result = 0;
        // Takes the whole file as it is: no preset name, no excluded controls and no run of the
        // filter dialog.
        const int sent = m_Common.SendLoadCommand(eMixerCommandType_PresetsImportToUser, QString(), m_PresetFilePath,
                                                  {}, false, &result);
        // A failed send counts first; the console's own result matters only when the command got
        // through.
        const int status = sent != 0 ? sent : result;
        if (status == kPresetLimit)
            TellPresetLimit("None of the presets in " + m_PresetFilePath + " were added.");
        else if (status != 0)
        {
            // Read again for the reason: a file damaged since its list was shown says where.
            std::unique_ptr<ZSMixerParamPresetName> listed;
            QString reason;
            ListFile(m_PresetFilePath, listed, reason);
            TellFileRefused(m_PresetFilePath, reason);
        }
        return;
    }
    // Load without a chosen name, or a declined filter, ends here with nothing sent.
    if (m_SelectedName.isEmpty() || !RunFilterDialog())
        return;
    m_Common.LoadPresetFromFile(m_SelectedName, m_PresetFilePath, FilterDialog().ExcludedControls(),
                                !FilterDialog().Routing());
}

void ZCChannelPresetMenu_KQ::OnCopyPreset()
{
    if (!m_pMainWndInterface)
        return;
    ZSMixerCommand command(eMixerCommandType_Presets);
    m_pMainWndInterface->SendMixerCommand(&command);
    // Success is judged by the result the console leaves in the command, and only then is the
    // preset marked as copied.
    if (command.m_Result == 0)
        m_Common.SetPresetCopied(true);
}

void ZCChannelPresetMenu_KQ::OnPastePreset()
{
    if (!m_pMainWndInterface)
        return;
    // A console without the preset filter gets the plain paste command, and the filter dialog is
    // not shown.
    if (!m_pMainWndInterface->IsPresetFilterSupported())
    {
        ZSMixerCommand command(eMixerCommandType_PresetsPaste);
        if (m_pMainWndInterface->SendMixerCommand(&command) != 0)
            ZLOG(6, "SendMixerCommand failed for eMixerCommandType_PresetsPaste");
        return;
    }
    if (!RunFilterDialog())
        return;
    const std::vector<ZSControlSelector>& excluded = FilterDialog().ExcludedControls();
    using Block = ZSPresetCommandBlock<ZSMixerPresetPasteCommand>;
    // The block is made for the number of excluded controls, which travel with the command. Make
    // may return null, and then nothing is pasted.
    Block::Pointer command = Block::Make(eMixerCommandType_PresetsPasteFiltered, excluded.data(), excluded.size(), 0);
    if (!command)
        return;
    command->m_KeepRouting = FilterDialog().Routing() ? 0 : 1;
    m_pMainWndInterface->SendMixerCommand(command.get());
}

void ZCChannelPresetMenu_KQ::OnSavePreset()
{
    if (!m_pMainWndInterface)
        return;
    QString current;
    int32_t state = -1;
    // Read afresh instead of using the menu's stored name. If the read fails, nothing is saved,
    // because the name would be a guess.
    if (!ReadCurrentPreset(current, state))
        return;
    if (current.isEmpty())
    {
        SaveAsNewUserPreset();
        return;
    }
    const QByteArray name = ZCChannelPresetMenuCommon::NameForField(current, ZSMixerPresetNameCommand::kNameSize - 1);
    // Starts as a failure, so presetSaved goes out only after a result of 0 was really written.
    int result = -1;
    m_Common.SendNameCommand(eMixerCommandType_PresetInfo, name, 0, &result);
    // The signal carries the name as it was sent, after fitting it to the field, so listeners see
    // the same name as the console.
    if (result == 0)
        emit presetSaved(QString::fromUtf8(name));
}

void ZCChannelPresetMenu_KQ::SaveAsNewUserPreset()
{
    QString name;
    // A cancelled prompt and an unreadable list of user presets both end here without a message.
    if (AskPresetName(name) != 0 || name.isEmpty())
        return;
    const QByteArray bytes = ZCChannelPresetMenuCommon::NameForField(name, kNameBytes);
    int result = -1;
    m_Common.SendNameCommand(eMixerCommandType_PresetsSaveAsNew, bytes, 0, &result);
    if (result == 0)
        emit presetSaved(QString::fromUtf8(bytes));
    else if (result == kPresetLimit)
        TellPresetLimit(QString());
}

// An empty argument gives the general text alone; the import of a whole file adds a line naming
// that file.
void ZCChannelPresetMenu_KQ::TellPresetLimit(const QString& notAdded)
{
    const QString text = QString::fromLatin1(kPresetLimitText);
    ZCCustomMsgBox box(DialogParent(), notAdded.isEmpty() ? text : text + "\n" + notAdded, {QStringLiteral("Ok")}, 0, 0,
                       true, 2);
    box.setModal(true);
    box.ExecInTurn();
}

// The new name is asked for first and the old one read afterwards, so the old name is the one
// current when the request is sent, not when the dialog opened.
void ZCChannelPresetMenu_KQ::Rename()
{
    QString name;
    if (AskPresetName(name) != 0)
        return;
    QString current;
    int32_t state = -1;
    if (!ReadCurrentPreset(current, state))
        return;
    ZSMixerParamRenamePreset rename;
    rename.m_OldName = ZCChannelPresetMenuCommon::NameForField(current, kNameBytes).constData();
    rename.m_NewName = ZCChannelPresetMenuCommon::NameForField(name, kNameBytes).constData();
    m_pMainWndInterface->SetMixerParam(&rename);
}

// The three export entries differ only in the command type passed in; the file choice and path
// check are shared. The chosen folder is not remembered: each export starts in the session folder.
void ZCChannelPresetMenu_KQ::ExportToFile(int type)
{
    QString folder;
    m_pMainWndInterface->GetSessionFolderPath(folder);
    // The file gets the extension that import looks for, and a file there is replaced only when the
    // user says so.
    tqMixerAppUtils::ZSSaveFileChoice choice;
    choice.m_Caption = QStringLiteral("Save Preset to File");
    choice.m_Directory = folder;
    choice.m_Filter = kPresetFileFilter;
    choice.m_Extension = kPresetFileExtension;
    const QString path = tqMixerAppUtils::ChooseSaveFile(DialogParent(), choice);
    if (path.isEmpty())
        return;
    // The path goes whole, as UTF-8, or not at all.
    bool fits = false;
    const QByteArray bytes = ZCChannelPresetMenuCommon::PathForField(path, kFileWidth, fits, DialogParent());
    // A path that does not fit is dropped whole, since a shortened one would name a different
    // file.
    if (fits)
        m_Common.SendNameCommand(type, bytes, 0);
}

// Returns 0 with a name to use, -1 when the prompt was cancelled or left empty, or the error from
// reading the user presets. The list is read once, before the first prompt, and the later rounds
// compare with that list.
int ZCChannelPresetMenu_KQ::AskPresetName(QString& name)
{
    int read = 0;
    const QStringList names = UserPresetNames(read);
    if (read != 0)
        return read;
    name.clear();
    if (!m_Runner.m_AskName(*this, DialogParent(), name) || name.isEmpty())
        return -1;
    // Each round a name already in use gets the next number; declining keeps the numbered name.
    for (int d = 1; d <= static_cast<int>(ZSMixerParamPresetName::kMaxNames) + 1; ++d)
    {
        if (!names.contains(name))
            return 0;
        // The number is added to the name as it stands, not put in place of an earlier one: with
        // "Kick" and "Kick 1" both taken and each new prompt declined, "Kick" becomes "Kick 1" and
        // then "Kick 1 2".
        name += QStringLiteral(" %1").arg(d);
        // The prompt works on a copy, so cancelling or emptying it leaves the numbered name
        // untouched. Whatever is accepted is checked again in the next round.
        QString again = name;
        if (m_Runner.m_AskName(*this, DialogParent(), again) && !again.isEmpty())
            name = again;
    }
    return 0;
}

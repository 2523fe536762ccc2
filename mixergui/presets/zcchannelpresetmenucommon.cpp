// The channel context menu's common part (see zcchannelpresetmenucommon.h).
#include "zcchannelpresetmenucommon.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <memory>

#include "commonutils_msgbox.h"
#include "utils/zlog.h"
#include "zcmainwndinterface.h"
#include "zcutf8text.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zsmixerparam.h"
#include "zsmixerparamscope.h"

using namespace tqMixerNS;

namespace {
// Registered during static initialisation, so the id is there for FromVariant, which recognises
// this record by comparing type ids.
const int kDataTypeId = qRegisterMetaType<ZSChannelPresetMenuData>("ZSChannelPresetMenuData");

// The length is not passed on, so the field is filled from a plain C string and a NUL inside the
// bytes would end the text early.
void CopyBytes(char* field, std::size_t width, const QByteArray& bytes)
{
    CopyTextField(field, width, bytes.constData());
}
}  // namespace

ZSChannelPresetMenuData ZSChannelPresetMenuData::FromVariant(const QVariant& data)
{
    // An exact type match is asked for, not a conversion. An action without such data yields kind
    // -1, which equals none of the menu's entry kinds, so nothing is carried out for it by
    // mistake.
    if (data.userType() != kDataTypeId)
        return ZSChannelPresetMenuData();
    return data.value<ZSChannelPresetMenuData>();
}

ZCChannelPresetMenuCommon::ZCChannelPresetMenuCommon(ZCMainWndInterface* mainWnd, QObject* parent)
    : QObject(parent),
      m_pMainWndInterface(mainWnd),
      m_Modifiers([] { return QApplication::queryKeyboardModifiers(); })
{
    // The engine is asked only here. If the read fails or there is no main window, the name stays
    // empty and the state -1; afterwards the name changes only through SetCurrentPresetName.
    auto info = std::make_unique<ZSMixerParamStr>(eMixerParamType_PresetsCurrentPresetInfo);
    if (m_pMainWndInterface && m_pMainWndInterface->GetMixerParam(info.get()) == 0)
    {
        m_CurrentName = QString::fromUtf8(info->m_Str.c_str());
        m_CurrentState = info->m_Value;
    }
}

void ZCChannelPresetMenuCommon::BuildMenuFromDescription(const std::vector<ZSPresetMenuEntry>& entries, QMenu* parent,
                                                         int kind)
{
    if (!parent)
        return;
    // Read once before the walk, so a key pressed or released meanwhile cannot give one menu mixed
    // captions. The test is for equality: Control with Shift adds no prefix.
    const bool deleting = m_Modifiers() == Qt::ControlModifier;
    // Held in a std::function because the lambda has to call itself for nested levels; it captures
    // by reference and is used only within this call.
    std::function<void(const std::vector<ZSPresetMenuEntry>&, QMenu*)> build = [&](const auto& level, QMenu* menu) {
        for (const ZSPresetMenuEntry& entry : level)
        {
            const QString title = QString::fromUtf8(entry.m_Title.c_str());
            if (entry.m_bSubMenu)
            {
                // Owned by the menu it hangs in. The font is set by hand because a menu is a
                // window of its own, and windows do not take over their parent's font by default.
                auto* sub = new QMenu(title, menu);
                sub->setFont(menu->font());
                menu->addMenu(sub);
                build(entry.m_Children, sub);
                continue;
            }
            // Only the caption gets the prefix; the bare title goes along as the record's name.
            // With Control held, an entry titled "Warm" shows "Del Warm" but still carries "Warm".
            const QString caption = deleting ? QStringLiteral("%1%2").arg(QStringLiteral("Del "), title) : title;
            AddMenuAction(menu, caption, kind, false, entry.m_Index, true, static_cast<int64_t>(entry.m_UserData),
                          title);
        }
    };
    build(entries, parent);
}

int ZCChannelPresetMenuCommon::BuildMenuFromDescription(const char* yaml, std::size_t size, QMenu* parent, int kind)
{
    std::vector<ZSPresetMenuEntry> entries;
    std::string error;
    const int read = ZCPresetMenuDescription::Read(yaml, size, entries, error);
    if (read != 0)
        ZLOG(6, "factory preset description refused: " << error.c_str());
    BuildMenuFromDescription(entries, parent, kind);
    return read;
}

// The parent owns the action and also lists it. With a null parent the action is listed nowhere
// and belongs to the caller.
QAction* ZCChannelPresetMenuCommon::AddMenuAction(QWidget* parent, const QString& text, int kind, bool checked,
                                                  int value, bool enabled, int64_t extra, const QString& name)
{
    auto* action = new QAction(text, parent);
    ZSChannelPresetMenuData data;
    data.m_Kind = kind;
    data.m_Name = name;
    data.m_Value = value;
    data.m_Extra = extra;
    action->setData(QVariant::fromValue(data));
    if (checked)
    {
        // Checkable has to come first, as setChecked does nothing on an action that is not
        // checkable. Entries added unchecked stay plain ones without a check mark.
        action->setCheckable(true);
        action->setChecked(true);
    }
    action->setEnabled(enabled);
    if (parent)
        parent->addAction(action);
    return action;
}

void ZCChannelPresetMenuCommon::AddSceneAction(QMenu* subMenu, const QString& name, int sceneIndex)
{
    // The record's name stays empty here: a scene is identified by its index alone, so two scenes
    // of the same name remain distinct.
    AddMenuAction(subMenu, name, kSceneKind, false, sceneIndex, true, 0);
}

QMenu* ZCChannelPresetMenuCommon::AddUpdateSceneFromListMenu(QMenu* menu)
{
    auto* sub = new QMenu(QStringLiteral("Update Scene from list"), menu);
    sub->setFont(menu->font());
    menu->addMenu(sub);
    // This object is passed as the adder, so scenes added through AddSceneAction get the scene
    // kind. Without a main window the sub-menu is still added, but empty.
    if (m_pMainWndInterface)
        m_pMainWndInterface->PrepareScenesAllPagesMenus(sub, this, true, QString());
    return sub;
}

QByteArray ZCChannelPresetMenuCommon::NameForField(const QString& name, int maxBytes)
{
    // The limit must not be negative: the cast to an unsigned type would turn -1 into a huge limit
    // and switch the cutting off.
    return Utf8Within(name, static_cast<std::size_t>(maxBytes));
}

QByteArray ZCChannelPresetMenuCommon::PathForField(const QString& path, int width, bool& fits, QWidget* parent)
{
    const QByteArray bytes = path.toUtf8();
    // Bytes are counted, not characters, and one is kept for the NUL: a width of 10 takes 9 bytes
    // but not 10. An embedded NUL is refused too, since the field would end there and name a
    // different path.
    fits = bytes.size() < width && !bytes.contains('\0');
    if (fits)
        return bytes;
    ZLOG(6, "preset file path of " << bytes.size() << " bytes refused");
    // The path is put in last, so a percent sign with a digit in it is not taken for a place
    // marker.
    tqMixerAppUtils::ShowErrorMessage(
        parent, QStringLiteral("The path of this preset file is too long for the console (at most %1 bytes):\n%2\n"
                               "Move the file to a shorter path and try again.")
                    .arg(width - 1)
                    .arg(path));
    return QByteArray();
}

int ZCChannelPresetMenuCommon::SendNameCommand(int type, const QByteArray& name, int64_t extra, int* result)
{
    if (!m_pMainWndInterface)
        return -7;
    auto command = std::make_unique<ZSMixerPresetNameCommand>(type);
    CopyBytes(command->m_Name, sizeof command->m_Name, name);
    command->m_Extra = extra;
    const int sent = m_pMainWndInterface->SendMixerCommand(command.get());
    // Copied whatever the send answered, as the two are separate outcomes. On the early return
    // above, the caller's variable keeps its value.
    if (result)
        *result = command->m_Result;
    return sent;
}

int ZCChannelPresetMenuCommon::SendPresetCommand(const QString& name, int type, int64_t extra)
{
    const QByteArray bytes = NameForField(name, ZSMixerPresetNameCommand::kNameSize - 1);
    // Starts as a failure, because SendNameCommand leaves it alone when there is no main window; a
    // start of 0 would announce a load that never happened.
    int result = -1;
    const int sent = SendNameCommand(type, bytes, extra, &result);
    if (result == 0)
        emit presetLoaded(QString::fromUtf8(bytes));
    return sent;
}

int ZCChannelPresetMenuCommon::SendLoadCommand(int type, const QString& name, const QString& path,
                                               const std::vector<ZSControlSelector>& excluded, bool keepRouting,
                                               int* result)
{
    if (!m_pMainWndInterface)
        return -7;
    // True from the start because an empty path skips the check: a command without a file is valid
    // and must not be refused.
    bool fits = true;
    const QByteArray bytes =
        path.isEmpty() ? QByteArray() : PathForField(path, ZSMixerPresetLoadCommand::kPathSize, fits);
    if (!fits)
        return kPathTooLong;
    using Block = ZSPresetCommandBlock<ZSMixerPresetLoadCommand>;
    // The block is made for the number of selectors given, so its size varies with the call. A
    // null block ends the call with -8 before anything is sent.
    Block::Pointer command = Block::Make(type, excluded.data(), excluded.size(), 1);
    if (!command)
        return -8;
    CopyBytes(command->m_Path, sizeof command->m_Path, bytes);
    CopyBytes(command->m_Name, sizeof command->m_Name, NameForField(name, ZSMixerPresetLoadCommand::kNameSize - 2));
    command->m_KeepRouting = keepRouting ? 1 : 0;
    const int sent = m_pMainWndInterface->SendMixerCommand(command.get());
    if (result)
        *result = command->m_Result;
    return sent;
}

int ZCChannelPresetMenuCommon::LoadPresetFromFile(const QString& name, const QString& path,
                                                  const std::vector<ZSControlSelector>& excluded, bool keepRouting)
{
    // A missing main window also gives kFilterUnsupported here, not the -7 of the other requests.
    // Unlike SendPresetCommand, this way of loading does not emit presetLoaded.
    if (!m_pMainWndInterface || !m_pMainWndInterface->IsPresetFilterSupported())
        return kFilterUnsupported;
    return SendLoadCommand(eMixerCommandType_PresetsLoadFromFile, name, path, excluded, keepRouting);
}

int ZCChannelPresetMenuCommon::SaveAllFilePresetsToUser(const QString& path)
{
    return SendLoadCommand(eMixerCommandType_PresetsImportToUser, QString(), path, {}, false);
}

int ZCChannelPresetMenuCommon::SetChannelRecallSafe(bool on)
{
    if (!m_pMainWndInterface)
        return -7;
    std::unique_ptr<ZSMixerParamCIDsScope> safe(new ZSMixerParamCIDsScope(eMixerParamType_RecallSafeControlIDs));
    safe->m_Operation = 1;
    safe->m_Count = 1;
    // The field has the opposite sense of the argument: switching recall safe on writes 0,
    // switching it off writes 1.
    safe->m_Recalled = on ? 0 : 1;
    ZSTrackID track;
    // When the current track cannot be read, its error is returned and nothing is written, so no
    // request goes out with an unfilled track.
    const int read = m_pMainWndInterface->GetCurrentChannelTrackID(track);
    if (read != 0)
        return read;
    safe->m_ControlIDs[0].m_TrackType = track.m_TrackType;
    safe->m_ControlIDs[0].m_TrackIndex = track.m_Index;
    return m_pMainWndInterface->SetMixerParam(safe.get());
}

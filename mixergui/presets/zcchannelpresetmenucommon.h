// The part of the channel context menu that knows the current preset and makes its entries: the
// factory-preset sub-menus from the engine's description, actions carrying a typed data record,
// the scene entries, and the preset and recall-safe requests those entries send.
#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "isceneactionadder.h"
#include "zcpresetmenudescription.h"
#include "zsmixerpresetcommand.h"

class QAction;
class QMenu;
class QWidget;
class ZCMainWndInterface;

// The data of every action of the channel context menu.
struct ZSChannelPresetMenuData
{
    int32_t m_Kind = -1;   // what choosing the action does
    QString m_Name;        // the preset's own name, never with the "Del " prefix of the caption
    QString m_Text2;       // not used
    int32_t m_Value = -1;  // the factory-preset index or the scene index
    int64_t m_Extra = 0;   // the factory preset's user data

    // The record an action holds; a variant of another type reads as the defaults above.
    static ZSChannelPresetMenuData FromVariant(const QVariant& data);
};
Q_DECLARE_METATYPE(ZSChannelPresetMenuData)

class ZCChannelPresetMenuCommon : public QObject, public ISceneActionAdder
{
    Q_OBJECT
public:
    static constexpr int kSceneKind = 13;
    static constexpr int kUserPresetState = 2;
    // A file path that does not fit its field is refused with this result and a message.
    static constexpr int kPathTooLong = -19;
    // What LoadPresetFromFile answers when the console cannot filter presets.
    static constexpr int kFilterUnsupported = -1;

    explicit ZCChannelPresetMenuCommon(ZCMainWndInterface* mainWnd, QObject* parent = nullptr);

    const QString& CurrentPresetName() const { return m_CurrentName; }
    void SetCurrentPresetName(const QString& name) { m_CurrentName = name; }
    int32_t CurrentPresetState() const { return m_CurrentState; }
    bool IsPresetCopied() const { return m_bPresetCopied; }
    void SetPresetCopied(bool copied) { m_bPresetCopied = copied; }
    // Where the keyboard modifiers are read (the application's by default; tests set their own).
    void SetModifierSource(std::function<Qt::KeyboardModifiers()> source) { m_Modifiers = std::move(source); }
    Qt::KeyboardModifiers Modifiers() const { return m_Modifiers(); }

    // Appends the described entries to the menu, each action of the given kind. With Control alone
    // held, action captions get the "Del " prefix.
    void BuildMenuFromDescription(const std::vector<ZSPresetMenuEntry>& entries, QMenu* parent, int kind);
    // Reads the YAML description and appends what it holds; a malformed one is logged and the
    // entries read before the fault are appended. The reader's result (0, -1, -2).
    int BuildMenuFromDescription(const char* yaml, std::size_t size, QMenu* parent, int kind);
    QAction* AddMenuAction(QWidget* parent, const QString& text, int kind, bool checked, int value, bool enabled,
                           int64_t extra, const QString& name = QString());
    void AddSceneAction(QMenu* subMenu, const QString& name, int sceneIndex) override;
    // The "Update Scene from list" sub-menu with one kind-13 entry per scene.
    QMenu* AddUpdateSceneFromListMenu(QMenu* menu);

    // The name command of the type with the name (UTF-8, at most 1,024 bytes) and extra; on a
    // result of 0 presetLoaded tells the name as sent. The send's answer.
    int SendPresetCommand(const QString& name, int type, int64_t extra);
    // Command 3001 for the named preset of a file (an empty name: its only one) with the
    // selectors to leave out; kFilterUnsupported without sending when the console cannot filter.
    int LoadPresetFromFile(const QString& name, const QString& path,
                           const std::vector<tqMixerNS::ZSControlSelector>& excluded, bool keepRouting);
    // Command 3008: every preset of the file into the user presets.
    int SaveAllFilePresetsToUser(const QString& path);
    // Parameter 1000 for the current track: on adds it to the recall-safe list, off removes it.
    int SetChannelRecallSafe(bool on);

    // A load-form command (3001, 3003, 3008) with the path, the name and the selectors; the path
    // is refused with a message (kPathTooLong, nothing sent) when it does not fit. The send's
    // answer; result gets the result field.
    int SendLoadCommand(int type, const QString& name, const QString& path,
                        const std::vector<tqMixerNS::ZSControlSelector>& excluded, bool keepRouting,
                        int* result = nullptr);
    // A name-form command whose name field carries these bytes (at most 1,024). The send's answer;
    // result gets the result field.
    int SendNameCommand(int type, const QByteArray& name, int64_t extra, int* result = nullptr);

    // A path's UTF-8 bytes when they fit a field of `width` bytes with its NUL; otherwise the user
    // is told, the result is empty and fits is false. A path is never cut.
    static QByteArray PathForField(const QString& path, int width, bool& fits, QWidget* parent = nullptr);
    // A name's UTF-8 bytes cut at a character boundary to at most maxBytes.
    static QByteArray NameForField(const QString& name, int maxBytes);

signals:
    void presetLoaded(const QString& name);

private:
    ZCMainWndInterface* m_pMainWndInterface;
    QString m_CurrentName;
    int32_t m_CurrentState = -1;
    bool m_bPresetCopied = false;
    std::function<Qt::KeyboardModifiers()> m_Modifiers;
};

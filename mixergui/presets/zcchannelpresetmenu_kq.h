// The channel context menu of the console model: fills the presets, session and scene-update
// sections of the menus the top bar opens, and carries out what the user picks there (load, save,
// copy, paste, rename, delete, import and export of channel presets, scene updates, recall safe,
// the track colour, the session commands). It also answers the main window's copy, paste and save
// requests from user keys. A hidden child of the main window, made once by the GUI builder. As a
// menu provider it reads and writes engine records through the main window and never takes
// outputs another strip holds.
#pragma once

#include <QDir>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "ichannelpresetmenu.h"
#include "zcchannelpresetmenucommon.h"
#include "zcinputdlginterface.h"
#include "zcmixermenuprovider.h"
#include "zcpresetfilterdlg.h"
#include "zcpresetselectordlg.h"

class QAction;
class QDialog;
class QMenu;
class ZCMainWndInterface;
namespace tqMixerNS {
struct ZSMixerParamPresetName;
}

class ZCChannelPresetMenu_KQ : public QWidget,
                               public IChannelPresetMenu,
                               public ZCInputDlgInterface,
                               public tqMixerMenuUtilsNS::ZCMixerMenuProvider
{
    Q_OBJECT
public:
    // What each entry does, as its action's data says.
    enum EItemKind
    {
        eImportFromFile = 0,
        ePaste = 1,
        eSave = 2,
        eSaveToUserPresets = 3,
        eRenamePreset = 4,
        eSaveToFile = 5,
        eExportUserPresets = 6,
        eExportAllPresets = 7,
        eCopy = 8,
        eRecallSafeOn = 9,
        eRecallSafeOff = 10,
        eUpdateCurrentScene = 11,
        eUpdateTrackStateToScenes = 12,
        eUpdateSceneFromList = 13,
        eUpdateAllScenes = 14,
        eFactoryPreset = 15,
        eUserPreset = 16,
        eSaveSession = 19,
        eSaveSessionAs = 20,
        eLoadSession = 21,
        eSaveTemplate = 22,
        eLoadTemplate = 23,
    };
    static const char* const kSaveAllEntry;     // "Save all to User Presets"
    static const char* const kPresetLimitText;  // the 256-preset notice

    // How dialogs run: tests answer them instead of showing them.
    struct ZSDialogRunner
    {
        // Runs a modal dialog; its exec() answer.
        std::function<int(QDialog&)> m_Exec;
        // Asks for a preset name in a dialog of `parent`; false when declined.
        std::function<bool(ZCChannelPresetMenu_KQ&, QWidget* parent, QString& name)> m_AskName;
    };

    explicit ZCChannelPresetMenu_KQ(ZCMainWndInterface* mainWnd, QWidget* parent = nullptr);
    ~ZCChannelPresetMenu_KQ() override;

    // IChannelPresetMenu: the presets section, the session section, the scene-update section.
    void PrepareChannelPresetMenu(QMenu* menu, int argument) override;
    void PrepareSessionMenu(QMenu* menu, int argument) override;
    void PrepareChannelSceneMenu(QMenu* menu, int argument) override;
    // ZCInputDlgInterface: parameter 7041 asks the console for its on-screen keyboard.
    void ShowOnScreenKeyboard() override;
    // ZCMixerMenuProvider: the main window's record reads and writes; a takeover is always refused.
    int GetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) override;
    int SetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) override;
    bool ConfirmOutputsTakeover(const std::vector<std::string>& lines) override;

    ZCChannelPresetMenuCommon& Common() { return m_Common; }
    // Each dialog is made when it is first needed: a window start shows neither. Each run is a
    // dialog of the window where the user acted, for that run only.
    ZCPresetFilterDlg& FilterDialog();
    ZCPresetSelectorDlg& SelectorDialog();
    // The parent of the dialogs of the request being carried out: the window where the user acted
    // (the window of the menu whose entry was chosen; for a request from a key, the active window).
    QWidget* DialogParent() const;
    void SetDialogRunner(ZSDialogRunner runner) { m_Runner = std::move(runner); }
    const QString& SelectedPresetName() const { return m_SelectedName; }
    const QString& PresetFilePath() const { return m_PresetFilePath; }

signals:
    void presetSaved(const QString& name);
    void updateTrackStateToSnapshot();
    void presetLoaded(const QString& name);

public slots:
    void PresetMenuItemSelected(QAction* action);
    void PresetNameSelectedFromDialog(const QString& name);
    void LoadSelectedPreset();
    void OnCancelSelection();
    void OnSavePreset();
    void OnPastePreset();
    void OnCopyPreset();
    // Gives every input rack without an input the network input of its own number: rack n takes
    // the n-th mono input of the assigned I/O devices, in the order the racks' inputs menus list
    // them, as a user picking it there would. Racks with an input keep it; a locked routing, a
    // missing input or outputs another rack holds are left as they are.
    void OnRouteAllRacks();

private:
    void Connect(QMenu* menu);
    void ImportFromFile();
    // Asks the console for a preset file's list: 0, or the refusal, with the console's reason
    // (where in the file, and what is wrong there) when it gave one.
    int ListFile(const QString& path, std::unique_ptr<tqMixerNS::ZSMixerParamPresetName>& listed, QString& reason);
    // Tells the user that a preset file was refused, and why: the console's reason, or the kinds of
    // file it refuses (damaged, too large or not a regular file) when it gave none.
    void TellFileRefused(const QString& path, const QString& reason);
    // The 256-preset notice, with what was not added below it when given.
    void TellPresetLimit(const QString& notAdded);
    void SaveAsNewUserPreset();
    void Rename();
    void ExportToFile(int type);
    void SendText(int type, const QString& text = QString(), int index = -1);
    // The filter dialog, reset and run; true when accepted.
    bool RunFilterDialog();
    // Asks for a name not yet among the user presets; 0 with the name, -1 when none was given.
    int AskPresetName(QString& name);
    QStringList UserPresetNames(int& result);
    // The question before "Save all to User Presets" replaces user presets of these names.
    static QString ReplaceUserPresetsQuestion(const QStringList& names);
    bool ReadCurrentPreset(QString& name, int32_t& state);
    // Runs the filter or selector dialog as a dialog of the window where the user acted.
    int RunOwnDialog(QDialog& dialog);

    // Sets the widget the user acted from while a request is carried out, and puts back the one
    // before (a nested request, as a load from the selector) when it ends.
    class ZCActedFrom
    {
    public:
        ZCActedFrom(ZCChannelPresetMenu_KQ& menu, QWidget* from);
        ~ZCActedFrom();
        ZCActedFrom(const ZCActedFrom&) = delete;
        ZCActedFrom& operator=(const ZCActedFrom&) = delete;

    private:
        ZCChannelPresetMenu_KQ& m_Menu;
        QPointer<QWidget> m_pBefore;
    };

    ZCMainWndInterface* m_pMainWndInterface;
    QString m_PresetFilePath;
    QStringList m_PresetFileNames;  // the presets the console listed in that file
    QString m_SelectedName;
    QPointer<ZCPresetSelectorDlg> m_pSelectorDlg;
    QPointer<ZCPresetFilterDlg> m_pFilterDlg;
    QPointer<QWidget> m_pActedFrom;  // the widget the user acted from (a chosen entry's menu)
    QDir m_PresetFolder;
    bool m_bPresetFolderSet = false;
    ZCChannelPresetMenuCommon m_Common;
    ZSDialogRunner m_Runner;
};

// The SCENES page of the SHOW tab: the console's scenes in the scene table, the recalled one
// marked, one scene selected, and around the selection its note, its hot-scene slot, the MIDI
// program-change follow switch and undo; beside them the selected scene's scope. Its buttons and
// gestures store, create, recall, step, undo, copy, paste, delete, move and rename scenes. The
// page keeps only copies: every action goes to the console, whose notifications bring the changes.
#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

#include "ichildtabpage.h"
#include "scenelistentry.h"
#include "zcinputdlginterface.h"
#include "zclazyform.h"
#include "zcscenetable.h"
#include "zsmixerparamscenes.h"

class QComboBox;
class QLabel;
class QPushButton;
class ZCCustomMultiLineTextEdit;
class ZCMainWndEvents;
class ZCMainWndInterface;
class ZCScopeRecallSafeCommon;

// The widgets of the page's form, as the page's logic reaches them.
class ZCSceneScopeFramInterface
{
public:
    virtual ~ZCSceneScopeFramInterface() = default;
    // The widgets are made when the page first shows or when anything needs them first (each
    // getter makes them): a start that never opens the page builds and styles none of them.
    virtual void EnsureForm() = 0;
    virtual bool HasForm() const = 0;
    virtual void SetupSceneScopeFrame(QFrame* frame) = 0;
    virtual ZCSceneTableView* GetSceneTableView() = 0;
    virtual ZCCustomMultiLineTextEdit* GetNotesEditor() = 0;
    virtual QComboBox* GetHotScenesComboBox() = 0;
    virtual QPushButton* GetPrevSceneButton() = 0;
    virtual QPushButton* GetNextSceneButton() = 0;
    virtual QPushButton* GetMIDIButton() = 0;
    virtual QPushButton* GetStoreSceneButton() = 0;
    virtual QPushButton* GetNewSceneButton() = 0;
    virtual QPushButton* GetRecallSceneButton() = 0;
    virtual QPushButton* GetCopySceneButton() = 0;
    virtual QPushButton* GetUndoSceneButton() = 0;
    virtual QPushButton* GetPasteSceneButton() = 0;
    virtual QPushButton* GetDeleteSceneButton() = 0;
    virtual QPushButton* GetDockButton() = 0;
    virtual void OnSceneButtonsUpdated() = 0;
};

// Where the page puts its embedded scope frame.
class ZCScopeFramInterface
{
public:
    virtual ~ZCScopeFramInterface() = default;
    virtual void SetScopeFrameGeometry(int x, int y, int width, int height) = 0;
};

class ZCScenesTabBase : public IChildTabPage, public ZCInputDlgInterface
{
    Q_OBJECT
public:
    // The longest name the console's scene list carries whole, in bytes of UTF-8.
    static constexpr int kMaxNameBytes = 127;
    static constexpr int kMaxNoteBytes = 1023;
    static constexpr int kNotesMaxLength = 1024;

    ZCScenesTabBase(ZCMainWndInterface* mainWnd, ZCMainWndEvents* signalSource, QWidget* parent = nullptr,
                    Qt::WindowFlags flags = Qt::WindowFlags());
    ~ZCScenesTabBase() override;

    int GetPageId() override { return eChildPageScenes; }
    QString GetTabTitle() override { return m_Title; }
    void SetTabTitle(QString title) override { m_Title = title; }
    int RefreshPage() override;

    virtual void BuildUI() {}
    virtual void SetColumnWidths();
    virtual void FillSceneGrid();
    virtual void CreateNewScene();

    int GetSelectedScene() const { return m_SelectedScene; }
    int GetCurrentRow() const { return m_CurrentRow; }
    bool IsPasteArmed() const { return m_bPasteArmed; }
    const std::vector<int>& GetRowList() const { return m_RowList; }
    const std::vector<SceneListEntry>& GetSceneList() const { return m_SceneList; }
    // Made with the form.
    ZCSceneTableModel* GetSceneTableModel();

    // Asks whether the scenes of these rows may go, naming them; true only for "Yes".
    virtual bool ConfirmDeleteScenes(QWidget* parent, const std::vector<int>& rows);

    // The name dialog's keyboard button: the window's on-screen keyboard.
    void ShowOnScreenKeyboard() override;

signals:
    void selectedSceneChanged(int scene);

public slots:
    void RefreshSceneList();
    void UpdateSceneButtons();
    void OnMouseLeftBtnReleasedOnLeftSceneList();
    void OnMouseLeftBtnPressedOnLeftSceneList(int32_t row);
    void OnLeftSceneViewSelectionChanged();
    void OnSceneListChanged();
    void OnCurrentSceneChanged(int index);
    void OnSceneHotChanged(const ZSAuiHotScens hot);
    void OnHotSceneSelection(int item);
    void OnSceneNoteChanged();
    void OnMIDIBtnClicked();
    void OnSceneUndoCount(int count);
    void OnMIDIFollowProgramChangeStatusChanged(bool on);
    void UpdateSceneName(int index, QString name);

    // The scene actions.
    void OnStoreSceneBtnClicked();
    void OnNewSceneBtnClicked();
    void OnStoreNewSceneRequested();
    void OnRecallSceneBtnClicked();
    void OnPrevSceneBtnClicked();
    void OnNextSceneBtnClicked();
    void OnUndoSceneBtnClicked();
    void OnCopySceneBtnClicked();
    void OnPasteSceneBtnClicked();
    void OnPasteSceneRequested(int32_t row);
    void OnDeleteSceneBtnClicked();
    void OnMoveSelectedRows(int32_t target);
    // A name typed into a scene's cell. Ended with Return or Tab, a name the scene cannot take is
    // said why, with Escape as the way to keep the old one, and the cell opens again holding it;
    // left (a click elsewhere), an empty one keeps the old name without a word and a too long one
    // is said once, the cell closed: leaving the cell never brings the question back.
    void OnSceneNameChangeRequested(int32_t index, QString name, bool leaving = false);

protected:
    void showEvent(QShowEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

    // Asks the new scene's name in a dialog of this parent and sends the scene.
    void CreateNewSceneIn(QWidget* dialogParent);

    // Opens the name cell of the row for editing, holding text.
    void EditSceneName(int row, const QString& text);

    // Connects the form's widgets and the table to the slots.
    void ConnectFormSignals();
    // Connects the main window's signals to the slots: heard from the start, form or not.
    void ConnectWindowSignals();
    // What the window told the page before its form was made, shown on the new form.
    void ApplyHeldNotifications();
    void UpdateSceneNote();
    // With no hot slots given, the engine's are read.
    void UpdateHotScenesCombo(const ZSAuiHotScens* hot = nullptr);
    void UpdateMIDIButton();
    void CollectSelectedScenes(bool refresh);
    void SetSceneScopeInterfaces(ZCScopeFramInterface* scope, ZCSceneScopeFramInterface* form);
    // The text of a row's name cell; empty for a row outside the table.
    QString NameOfRow(int row) const;
    int SceneCount() const { return static_cast<int>(m_SceneList.size()); }
    // The rows of the table that are selected whole, in the order the selection model has them.
    std::vector<int> FullySelectedRows() const;
    // Drops the copies as Escape does: the marker goes and PASTE is disabled.
    void EndPasteMode();
    // The list is about to change, or has changed in a way the page cannot follow: a row may hold
    // another scene than the one copied from it, so the copies go (a paste never inserts a scene
    // the user did not copy).
    void DropCopiesForListChange();

    ZCMainWndInterface* m_pMainWndInterface;
    ZCMainWndEvents* m_pSignalSource;
    ZCScopeFramInterface* m_pScopeFrame = nullptr;
    ZCSceneScopeFramInterface* m_pForm = nullptr;
    QString m_Title;
    std::vector<SceneListEntry> m_SceneList;
    int m_CurrentRow = -1;
    int m_SelectedScene = -1;
    // The rows of the page's own move where they land (the first and how many): the selection of
    // the list the console reports next. Empty when no move waits for its list.
    std::optional<std::pair<int, int>> m_MovedSelection;
    int m_PressedRow = -1;
    ZCSceneTableModel* m_pModel = nullptr;
    SceneTableGrid m_Grid;
    std::vector<int> m_RowList;
    // What COPY took, kept until it is pasted or Escape drops it: a recall, a note or any other
    // collection of rows in between leaves it as it was. The copies are rows, so anything that
    // changes which scene a row holds (a scene added, deleted or moved, the console's word that its
    // list changed, a refill that shows another list) drops them too.
    std::vector<int> m_CopiedRows;
    bool m_bPasteArmed = false;
    // The recalled index the console reports once it has applied the page's own paste or delete:
    // the same scene at its new place. That report is no recall, and the selection stays where the
    // action put it. Empty when no such report is awaited.
    std::optional<int> m_AwaitedRecalledReport;
    QString m_NamePrompt;
    QString m_LastNote;
    // The scene whose note the notes editor shows, and the one its typing goes to; -1 for none.
    int m_NoteScene = -1;
    // Told before the form was made; -1 when nothing was.
    int m_HeldUndoCount = -1;
    int m_HeldMidiFollow = -1;
    std::optional<ZSAuiHotScens> m_HeldHotScenes;
};

class ZCScenesTab : public ZCScenesTabBase, public ZCScopeFramInterface, public ZCSceneScopeFramInterface
{
    Q_OBJECT
public:
    ZCScenesTab(ZCMainWndInterface* mainWnd, ZCMainWndEvents* signalSource, QWidget* parent = nullptr,
                Qt::WindowFlags flags = Qt::WindowFlags());
    ~ZCScenesTab() override;

    void BuildUI() override;
    void EnsureForm() override { m_Form.Make(); }
    bool HasForm() const override { return m_Form.IsMade(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

    ZCScopeRecallSafeCommon* GetScopeFrame() const { return m_pScope; }
    QLabel* GetNotesCaption() { return m_Form->m_pNotesCaption; }

    void SetScopeFrameGeometry(int x, int y, int width, int height) override;
    void SetupSceneScopeFrame(QFrame* frame) override;
    ZCSceneTableView* GetSceneTableView() override { return m_Form->m_pTable; }
    ZCCustomMultiLineTextEdit* GetNotesEditor() override { return m_Form->m_pNotes; }
    QComboBox* GetHotScenesComboBox() override { return m_Form->m_pHotCombo; }
    QPushButton* GetPrevSceneButton() override { return m_Form->m_pPrev; }
    QPushButton* GetNextSceneButton() override { return m_Form->m_pNext; }
    QPushButton* GetMIDIButton() override { return m_Form->m_pMidi; }
    QPushButton* GetStoreSceneButton() override { return m_Form->m_pStore; }
    QPushButton* GetNewSceneButton() override { return m_Form->m_pNew; }
    QPushButton* GetRecallSceneButton() override { return m_Form->m_pRecall; }
    QPushButton* GetCopySceneButton() override { return m_Form->m_pCopy; }
    QPushButton* GetUndoSceneButton() override { return m_Form->m_pUndo; }
    QPushButton* GetPasteSceneButton() override { return m_Form->m_pPaste; }
    QPushButton* GetDeleteSceneButton() override { return m_Form->m_pDelete; }
    QPushButton* GetDockButton() override { return nullptr; }
    void OnSceneButtonsUpdated() override {}

private:
    struct ZSForm
    {
        ZCSceneTableView* m_pTable = nullptr;
        ZCCustomMultiLineTextEdit* m_pNotes = nullptr;
        QLabel* m_pNotesCaption = nullptr;
        QComboBox* m_pHotCombo = nullptr;
        QPushButton* m_pStore = nullptr;
        QPushButton* m_pNew = nullptr;
        QPushButton* m_pRecall = nullptr;
        QPushButton* m_pMidi = nullptr;
        QPushButton* m_pUndo = nullptr;
        QPushButton* m_pCopy = nullptr;
        QPushButton* m_pPaste = nullptr;
        QPushButton* m_pDelete = nullptr;
        QPushButton* m_pPrev = nullptr;
        QPushButton* m_pNext = nullptr;
        QPushButton* m_pLock = nullptr;
    };

    void MakeForm();

    ZCScopeRecallSafeCommon* m_pScope = nullptr;
    ZCLazyForm<ZSForm> m_Form;
};

// The SESSIONS page of the SHOW tab: the recent session files, the current one marked and
// selected, the details and note of the selected file, renaming a file in its own folder by
// editing its name, and the buttons of the session road (new, open, load, save, save as, history,
// templates, clear the list). The dialogs, loads and saves are the session utilities'; the page
// only handles paths.
#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "ichildtabpage.h"
#include "zclazyform.h"

class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTableView;
class QTextEdit;
class ZCCustomMultiLineTextEdit;
class ZCMainWndEvents;
class ZCMainWndInterface;

class ZCSessionTab : public IChildTabPage
{
    Q_OBJECT
public:
    // The widest path and note the engine's session records carry, in UTF-8 bytes.
    static constexpr int kMaxFieldBytes = 127;

    ZCSessionTab(ZCMainWndInterface* mainWnd, ZCMainWndEvents* mainWndObject, QWidget* parent = nullptr,
                 Qt::WindowFlags flags = Qt::WindowFlags());

    int GetPageId() override { return eChildPageSessions; }
    QString GetTabTitle() override { return m_Title; }
    void SetTabTitle(QString title) override { m_Title = title; }
    int RefreshPage() override;

    const QStringList& GetSessionList() const { return m_SessionList; }
    int GetHighlightedRow() const { return m_HighlightedRow; }
    int GetSelectedRow() const { return m_SelectedRow; }
    // The page's widgets are made when it first shows or when anything needs them first (each of
    // these makes them): a start that never opens the page builds and styles none of them.
    void EnsureForm() { m_Form.Make(); }
    bool HasForm() const { return m_Form.IsMade(); }
    QTableView* GetListView() { return m_Form->m_pList; }
    QTextEdit* GetDetailsArea() { return m_Form->m_pDetails; }
    ZCCustomMultiLineTextEdit* GetNotesArea() { return m_Form->m_pNotes; }
    // nullptr for a name no button of the page has.
    QPushButton* GetButton(const QString& objectName);

    // The path a rename to this name gives: the old folder, the name, the old extension (none when
    // the old file name has no dot). Empty when the name is not a plain file name of its own (empty,
    // only dots, a separator, "..", a control character).
    static QString RenamedPath(const QString& oldPath, const QString& newName);
    // The bytes of UTF-8 a new name of the file may have: what the record's path leaves past the
    // folder and extension the rename keeps. None (ZCWholeCharacterRoom::kNoBytes) when the path is
    // past the record's already: no name is taken then, and the refusal says what SAVE AS can do,
    // rather than the name being cut as it is shown.
    static std::size_t RenameRoom(const QString& oldPath);

public slots:
    void OnSessionNameChangeRequested(int32_t row, const QString& newName);
    void OnSaveBtnClicked();
    void OnSaveAsBtnClicked();
    void OnClearBtnClicked();
    void OnLoadBtnClicked();
    void OnHistoryBtnClicked();
    void OnOpenBtnClicked();
    void OnNewBtnClicked();
    void OnMouseLeftBtnReleasedOnLeftTableView();
    void OnSessionNoteChanged();
    void on_LoadTemplateBtn_clicked();
    void on_SaveTemplateBtn_clicked();
    void HighlightSession(const QString& path);
    void OnSessionListChanged(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int kButtonCount = 9;
    struct ZSForm
    {
        QTableView* m_pList = nullptr;
        QStandardItemModel* m_pModel = nullptr;
        QTextEdit* m_pDetails = nullptr;
        ZCCustomMultiLineTextEdit* m_pNotes = nullptr;
        // In the order of the page's button table.
        QPushButton* m_Buttons[kButtonCount] = {};
    };

    void MakeForm();
    void BuildForm();
    void RefreshSessionList();
    void FillSessionGrid();
    int GetSelectedSessionRow() const;
    std::vector<int> SelectedRows() const;
    void ShowSelectedSessionDetails();
    void ShowSelectedSessionNote();
    void ShowSessionDetails();
    void ShowSessionNote();
    // The note the editor shows belongs to one session, whatever the list shows meanwhile: BindNote
    // names it (ShowNoteOf also puts the note its file holds into the editor).
    void BindNote(const QString& path, const QString& shownNote);
    void ShowNoteOf(const QString& path);
    // Whether the editor holds typing that is not written yet.
    bool NotesHaveTheKeyboard() const;
    bool IsNoteTyped() const;
    // Reads the console's current session and makes it the page's (m_CurrentPath): a note of the
    // current session follows it to the file it has now. False when the console did not answer.
    bool TakeUpCurrentSession();
    // The current session as the page shows it, read once when the page has not read it yet.
    const QString& ShownCurrentSession();
    // Fills the list again once no save runs, from what the save left.
    void RefreshAfterSaves();
    // Writes the note into the file of the session it belongs to and says so when it was not.
    void WriteNote(const QString& path, const QString& note);
    void WriteHeldNote();
    void UpdateLoadButton();
    void RefreshAfterFileDialog();
    void OnItemChanged(QStandardItem* item);

    ZCMainWndInterface* m_pMainWndInterface;
    ZCMainWndEvents* m_pMainWnd;
    QString m_Title;
    int m_HighlightedRow = -1;
    QStringList m_SessionList;
    int m_SelectedRow = -1;
    bool m_bFilling = false;
    // The current session's file as the page shows it (empty while untitled). A save as gives the
    // console's session another file while the list does not hold it yet: the page takes the new
    // file up only once no save runs, so that what the user sees and where a note goes never part.
    QString m_CurrentPath;
    bool m_bCurrentKnown = false;
    bool m_bRefreshAfterSaves = false;
    // The session whose note the editor shows: its file (empty while untitled), whether that is the
    // current session as the page shows it (its note then follows the session to the file a save as
    // gives it), and the note as the file holds it.
    QString m_NotePath;
    bool m_bNoteOfCurrent = true;
    QString m_ShownNote;
    // A note ended while the session was being saved, held until the save is done and then written
    // into the file the session has then.
    std::optional<QString> m_HeldNote;
    // The note is ended as a save starts: written now, and the save keeps it.
    bool m_bSaveStarting = false;
    ZCLazyForm<ZSForm> m_Form;
};

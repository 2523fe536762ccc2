// The SESSIONS page of the SHOW tab.
#include "zcsessiontab.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>
#include <QThread>

#include <iterator>
#include <memory>

#include "commonutils_msgbox.h"
#include "commonutils_sessions.h"
#include "utils/zlog.h"
#include "zccustommultilinetextedit.h"
#include "zcdeferredpolish.h"
#include "zcmainwndevents.h"
#include "zcmainwndinterface.h"
#include "zcnotespanel.h"
#include "zcshowscrollbar.h"
#include "zcwholecharacterlimit.h"
#include "zsmixerparamscenes.h"
#include "zutf8cut.h"

using namespace tqMixerAppUtils;

namespace {

struct ButtonRow
{
    const char* name;
    const char* caption;  // the generated pictures carry none
    int x, y, w, h;
    bool flat;
    const char* pressed;
    const char* normal;
    const char* disabled;
};

const ButtonRow kSessionButtons[] = {
    {"HistoryBtn", "HISTORY", 184, 91, 77, 28, true, "history_down", "history_up", "history_dis"},
    {"SaveBtn", "SAVE", 15, 55, 77, 28, false, "save_down", "save_up", "save_dis"},
    {"SaveAsBtn", "SAVE AS", 15, 91, 77, 28, false, "save_as_down", "save_as_up", "save_as_dis"},
    {"LoadBtn", "LOAD", 99, 55, 77, 28, false, "load_down", "load_up", "load_dis"},
    {"SaveTemplateBtn", "SAVE TPL", 95, 648, 75, 27, false, "save_down", "save_up", "save_dis"},
    {"LoadTemplateBtn", "LOAD TPL", 175, 648, 75, 27, false, "load_down", "load_up", "load_dis"},
    {"ClearBtn", "CLEAR", 184, 55, 75, 27, true, "clear_down", "clear_up", nullptr},
    {"OpenBtn", "OPEN", 99, 91, 77, 28, true, "open_on", "open_off", "open_dis"},
    {"NewBtn", "NEW", 260, 55, 75, 27, true, "new_down", "new_up", nullptr},
};

QString ButtonStyle(const ButtonRow& row)
{
    const QString image = QStringLiteral("background-image: url(:/Resources/Images/ShowTab_KQ/%1.png);");
    // The pictures carry no caption: the button's own text is drawn light on them.
    QString style = "QPushButton:pressed{border:0px;" + image.arg(row.pressed) +
                    "}\nQPushButton{border:0px;color:rgb(220,220,220);" + image.arg(row.normal) + "}";
    if (row.disabled)
        style += "\nQPushButton:disabled{border:0px;color:rgb(110,110,110);" + image.arg(row.disabled) + "}";
    return style;
}

static_assert(ZCSessionTab::kMaxFieldBytes == kSessionRecordPathBytes, "the records name a session in as many bytes");

bool FitsField(const QString& text)
{
    return text.toUtf8().size() <= ZCSessionTab::kMaxFieldBytes;
}

// A session file as the recent list names it; empty (untitled) stays empty.
QString AbsoluteSessionPath(const QString& path)
{
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

// Why the engine did not write or rename a session file, in words: the system's reason when it gave
// one, else what its answer means.
QString SessionFileFailureReason(int code, const QString& systemReason, bool rename = false)
{
    QString why;
    switch (code)
    {
    case eSessionFileMissing:
        why = QStringLiteral("The file does not exist");
        break;
    case eSessionNotLoadable:
        why = QStringLiteral("The file cannot be read as a session");
        break;
    case eSessionNotWritable:
        why =
            rename ? QStringLiteral("The file could not be renamed") : QStringLiteral("The file could not be written");
        break;
    case eSessionRefused:
        why = QStringLiteral("No session file was named");
        break;
    case -1003:
        why = QStringLiteral("A file of that name exists");
        break;
    default:
        why = QString("The console answered %1").arg(code);
        break;
    }
    return systemReason.isEmpty() ? why + "." : why + ": " + systemReason + ".";
}

}  // namespace

ZCSessionTab::ZCSessionTab(ZCMainWndInterface* mainWnd, ZCMainWndEvents* mainWndObject, QWidget* parent,
                           Qt::WindowFlags flags)
    : IChildTabPage(parent, flags),
      m_pMainWndInterface(mainWnd),
      m_pMainWnd(mainWndObject),
      m_Form(this, [this] { MakeForm(); })
{
    Q_ASSERT_X(m_pMainWndInterface != nullptr, "ZCSessionTab", "m_pMainWndInterface != 0");
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SessionUIFrame"));
    setFixedSize(1281, 693);
    // In a tab still waiting for its first show, held until then like the rest of its styling.
    ZCDeferredPolish::Instance().SetStyleSheet(this,
                                               QStringLiteral("#SessionUIFrame\n{\n\tbackground:transparent;\n}"));
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    setLineWidth(0);
    // Heard from the start; a hidden page reads the list again when it shows.
    if (m_pMainWnd)
    {
        connect(m_pMainWnd, &ZCMainWndEvents::currentSessionChanged, this, &ZCSessionTab::OnSessionListChanged);
        // A note typed and not yet ended is the note the user sees: it is written before a save.
        connect(m_pMainWnd, &ZCMainWndEvents::sessionSaveStarting, this, [this] {
            if (const ZSForm* form = m_Form.IfMade())
            {
                m_bSaveStarting = true;
                form->m_pNotes->CommitEdit();
                m_bSaveStarting = false;
            }
        });
    }
    // A save adds its file to the list after the console has said the session changed: the list
    // is read again when it changes, by this page or any other road (the channel menu's saves).
    WatchRecentFileList(this, [this] { OnSessionListChanged(QString()); });
}

void ZCSessionTab::MakeForm()
{
    BuildForm();

    m_Form->m_pModel = new QStandardItemModel(0, 1, this);
    m_Form->m_pList->setModel(m_Form->m_pModel);
    m_Form->m_pList->verticalHeader()->setDefaultSectionSize(30);
    m_Form->m_pList->verticalHeader()->hide();
    m_Form->m_pList->horizontalHeader()->hide();
    m_Form->m_pList->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_Form->m_pList->setEditTriggers(QAbstractItemView::DoubleClicked);
    // A name typed or pasted into a row takes what fits of the room its file's path leaves.
    m_Form->m_pList->setItemDelegate(new ZCWholeCharacterDelegate(m_Form->m_pList, [this](const QModelIndex& index) {
        return index.row() >= 0 && index.row() < m_SessionList.size() ? RenameRoom(m_SessionList[index.row()])
                                                                      : ZCWholeCharacterRoom::kNoBytes;
    }));
    m_Form->m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_Form->m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_Form->m_pList->viewport()->installEventFilter(this);
    m_Form->m_pNotes->SetMaxLength(ZCCustomMultiLineTextEdit::kNotesMaxLength);
    // The session's record keeps so many bytes of a note: the note takes what fits of a paste and
    // keeps the user's text around it, where a longer note would be refused whole when written.
    m_Form->m_pNotes->SetMaxUtf8Bytes(kMaxFieldBytes);
    // Return ends the note as typed (written once, no line break); Shift+Return breaks its line.
    m_Form->m_pNotes->SetReturnCommits(true);

    connect(GetButton("SaveBtn"), &QPushButton::clicked, this, &ZCSessionTab::OnSaveBtnClicked);
    connect(GetButton("SaveAsBtn"), &QPushButton::clicked, this, &ZCSessionTab::OnSaveAsBtnClicked);
    connect(GetButton("ClearBtn"), &QPushButton::clicked, this, &ZCSessionTab::OnClearBtnClicked);
    connect(GetButton("LoadBtn"), &QPushButton::clicked, this, &ZCSessionTab::OnLoadBtnClicked);
    connect(GetButton("HistoryBtn"), &QPushButton::clicked, this, &ZCSessionTab::OnHistoryBtnClicked);
    connect(GetButton("OpenBtn"), &QPushButton::clicked, this, &ZCSessionTab::OnOpenBtnClicked);
    connect(GetButton("NewBtn"), &QPushButton::clicked, this, &ZCSessionTab::OnNewBtnClicked);
    connect(GetButton("LoadTemplateBtn"), &QPushButton::clicked, this, &ZCSessionTab::on_LoadTemplateBtn_clicked);
    connect(GetButton("SaveTemplateBtn"), &QPushButton::clicked, this, &ZCSessionTab::on_SaveTemplateBtn_clicked);
    connect(m_Form->m_pModel, &QStandardItemModel::itemChanged, this, &ZCSessionTab::OnItemChanged);
    connect(m_Form->m_pNotes, &ZCCustomMultiLineTextEdit::returnPressed, this, &ZCSessionTab::OnSessionNoteChanged);
}

void ZCSessionTab::BuildForm()
{
    // The captions in the 10-point font of the scene page's buttons: the pictures are sized for
    // captions of that size, and "SAVE TPL" fits its 75-pixel button only so.
    QFont buttonFont = font();
    buttonFont.setPointSize(10);
    static_assert(std::size(kSessionButtons) == kButtonCount, "a place in the form for each button");
    for (std::size_t i = 0; i < std::size(kSessionButtons); ++i)
    {
        const ButtonRow& row = kSessionButtons[i];
        auto* button = new QPushButton(QString::fromLatin1(row.caption), this);
        m_Form->m_Buttons[i] = button;
        button->setObjectName(QString::fromLatin1(row.name));
        button->setGeometry(row.x, row.y, row.w, row.h);
        button->setFont(buttonFont);
        button->setFlat(row.flat);
        button->setStyleSheet(ButtonStyle(row));
    }

    m_Form->m_pDetails = new QTextEdit(this);
    m_Form->m_pDetails->setObjectName(QStringLiteral("DetailsArea"));
    m_Form->m_pDetails->setGeometry(345, 520, 845, 160);
    m_Form->m_pDetails->setReadOnly(true);
    // Drawn on the page's dark background: white like the list and the note, or it cannot be read.
    showtab::StyleScrollArea(
        m_Form->m_pDetails,
        QStringLiteral("QTextEdit{background-color: rgba(255, 255, 255,0);color: rgb(255, 255, 255);}"));
    m_Form->m_pDetails->setFrameShape(QFrame::NoFrame);
    m_Form->m_pDetails->setLineWidth(0);

    m_Form->m_pList = new QTableView(this);
    m_Form->m_pList->setObjectName(QStringLiteral("LeftTableView"));
    m_Form->m_pList->setGeometry(17, 132, 306, 510);
    m_Form->m_pList->setMaximumSize(306, 511);
    showtab::StyleScrollArea(m_Form->m_pList, QStringLiteral("QTableView{background-color: rgba(255, 255, 255,0);"
                                                             "color: rgb(255, 255, 255);}"
                                                             "QLineEdit{background-color:white}"));
    m_Form->m_pList->setFrameShape(QFrame::NoFrame);
    m_Form->m_pList->setLineWidth(0);
    m_Form->m_pList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_Form->m_pList->horizontalHeader()->setDefaultSectionSize(150);

    m_Form->m_pNotes = new ZCCustomMultiLineTextEdit(this);
    m_Form->m_pNotes->setObjectName(QStringLiteral("NotesArea"));
    m_Form->m_pNotes->setGeometry(345, 51, 841, 419);
    m_Form->m_pNotes->setFrameShape(QFrame::Box);
    m_Form->m_pNotes->setFrameShadow(QFrame::Plain);
    m_Form->m_pNotes->setLineWidth(0);
    // A framed panel under a caption, as on the scenes page: transparent and frameless, the page
    // did not show where a session's note is written.
    showtab::StyleScrollArea(m_Form->m_pNotes, showtab::NotesPanelStyle());
    showtab::MakeNotesCaption(this, m_Form->m_pNotes, QRect(347, 32, 200, 17));

    for (QWidget* widget : {static_cast<QWidget*>(m_Form->m_pList), static_cast<QWidget*>(m_Form->m_pDetails),
                            static_cast<QWidget*>(m_Form->m_pNotes)})
    {
        QFont font = widget->font();
        font.setFamily(QStringLiteral("Arial"));
        font.setPixelSize(14);
        font.setBold(widget == m_Form->m_pDetails);
        widget->setFont(font);
    }
}

QPushButton* ZCSessionTab::GetButton(const QString& objectName)
{
    for (std::size_t i = 0; i < std::size(kSessionButtons); ++i)
        if (objectName == QLatin1String(kSessionButtons[i].name))
            return m_Form->m_Buttons[i];
    return nullptr;
}

// ---- Refresh -------------------------------------------------------------------------------------

int ZCSessionTab::RefreshPage()
{
    RefreshSessionList();
    ShowSelectedSessionNote();
    ShowSelectedSessionDetails();
    UpdateLoadButton();
    return 0;
}

void ZCSessionTab::showEvent(QShowEvent* event)
{
    RefreshPage();
    IChildTabPage::showEvent(event);
}

void ZCSessionTab::OnSessionListChanged(const QString&)
{
    if (!isVisible())
        return;
    RefreshSessionList();
    ShowSelectedSessionNote();
    ShowSelectedSessionDetails();
    // The reload may select a row of its own (the session just saved under a new name): LOAD follows
    // the selection as after any refresh, never leaving a selected session it cannot load.
    UpdateLoadButton();
}

void ZCSessionTab::UpdateLoadButton()
{
    GetButton("LoadBtn")->setEnabled(!m_SessionList.isEmpty() && m_Form->m_pList->selectionModel()->hasSelection());
}

void ZCSessionTab::RefreshSessionList()
{
    m_SessionList = GetRecentFileList();
    FillSessionGrid();
    m_Form->m_pList->setColumnWidth(0, 310);
    // A save as makes its file the console's current session before the list holds the file (the
    // road that saved it lists it once the save has ended): taken up in the middle, the session the
    // user sees would be the old file's row, no longer current, and a note typed for it would go
    // into the old file. The page goes on showing the session as it was until the save has ended.
    if (IsSessionSaveRunning() && m_bCurrentKnown)
    {
        if (!m_bRefreshAfterSaves)
        {
            m_bRefreshAfterSaves = true;
            WhenNoSaveRuns(this, [this] { RefreshAfterSaves(); });
        }
        HighlightSession(m_CurrentPath);
        return;
    }
    if (TakeUpCurrentSession())
        HighlightSession(m_CurrentPath);
}

void ZCSessionTab::RefreshAfterSaves()
{
    if (IsSessionSaveRunning())
    {
        WhenNoSaveRuns(this, [this] { RefreshAfterSaves(); });
        return;
    }
    m_bRefreshAfterSaves = false;
    // Hidden, the page fills its list when it shows; a note written meanwhile reads the session
    // itself.
    if (isVisible())
        OnSessionListChanged(QString());
}

bool ZCSessionTab::TakeUpCurrentSession()
{
    QString path;
    bool ownFile = false;
    if (ReadCurrentSession(m_pMainWndInterface, path, ownFile) != 0)
        return false;
    m_CurrentPath = AbsoluteSessionPath(path);
    m_bCurrentKnown = true;
    // The note of the current session stays its note when a save as has given it another file.
    if (m_bNoteOfCurrent)
        m_NotePath = m_CurrentPath;
    return true;
}

const QString& ZCSessionTab::ShownCurrentSession()
{
    if (!m_bCurrentKnown)
        TakeUpCurrentSession();
    return m_CurrentPath;
}

void ZCSessionTab::FillSessionGrid()
{
    m_bFilling = true;
    m_Form->m_pModel->removeRows(0, m_Form->m_pModel->rowCount());
    for (int row = 0; row < m_SessionList.size(); ++row)
    {
        auto* item = new QStandardItem(QFileInfo(m_SessionList[row]).completeBaseName());
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        item->setEditable(true);
        QFont font = m_Form->m_pList->font();
        font.setBold(row == m_HighlightedRow);
        item->setFont(font);
        m_Form->m_pModel->appendRow(item);
    }
    m_bFilling = false;
}

void ZCSessionTab::HighlightSession(const QString& path)
{
    if (!isVisible())
        return;
    const int found = path.isEmpty() ? -1 : m_SessionList.indexOf(AbsoluteSessionPath(path));
    if (found >= 0)
    {
        m_HighlightedRow = found;
        m_SelectedRow = found;
    }
    // While a note is typed, the row of its session stays the selected one, whatever the list
    // holds now.
    if (IsNoteTyped())
        m_SelectedRow = m_SessionList.indexOf(m_NotePath);
    if (m_SelectedRow >= 0 && m_SelectedRow < m_SessionList.size())
    {
        // The keys of a note being typed stay in the note: a refresh comes when a save ends,
        // whenever that is, also while a wait has the keyboard for a moment.
        if (!NotesHaveTheKeyboard())
            m_Form->m_pList->setFocus();
        m_Form->m_pList->selectRow(m_SelectedRow);
        m_Form->m_pList->scrollTo(m_Form->m_pModel->index(m_SelectedRow, 0));
    }
    // The current session's row is drawn apart from the others.
    m_bFilling = true;
    for (int row = 0; row < m_Form->m_pModel->rowCount(); ++row)
    {
        QFont font = m_Form->m_pModel->item(row)->font();
        font.setBold(row == m_HighlightedRow);
        m_Form->m_pModel->item(row)->setFont(font);
    }
    m_bFilling = false;
}

// ---- Selection, details and note ------------------------------------------------------------------

std::vector<int> ZCSessionTab::SelectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : m_Form->m_pList->selectionModel()->selectedRows())
        rows.push_back(index.row());
    return rows;
}

int ZCSessionTab::GetSelectedSessionRow() const
{
    const std::vector<int> rows = SelectedRows();
    return rows.size() == 1 ? rows[0] : -1;
}

bool ZCSessionTab::eventFilter(QObject* watched, QEvent* event)
{
    const ZSForm* form = m_Form.IfMade();
    if (form && form->m_pList && watched == form->m_pList->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        OnMouseLeftBtnReleasedOnLeftTableView();
    return IChildTabPage::eventFilter(watched, event);
}

void ZCSessionTab::OnMouseLeftBtnReleasedOnLeftTableView()
{
    m_SelectedRow = GetSelectedSessionRow();
    m_Form->m_pDetails->clear();
    m_Form->m_pNotes->clear();
    if (m_SelectedRow >= 0 && !m_SessionList.isEmpty())
    {
        ShowSessionDetails();
        ShowSessionNote();
    }
    else
    {
        // Several rows: a note goes to the first in the selection's order; none: to the current
        // session.
        const std::vector<int> rows = SelectedRows();
        const bool listed = !rows.empty() && rows[0] >= 0 && rows[0] < m_SessionList.size();
        BindNote(listed ? m_SessionList[rows[0]] : ShownCurrentSession(), QString());
    }
    m_Form->m_pNotes->setEnabled(m_Form->m_pList->selectionModel()->hasSelection());
    GetButton("LoadBtn")->setEnabled(m_SelectedRow >= 0);
}

void ZCSessionTab::ShowSelectedSessionDetails()
{
    m_SelectedRow = GetSelectedSessionRow();
    if (m_SelectedRow >= 0 && !m_SessionList.isEmpty())
        ShowSessionDetails();
}

void ZCSessionTab::ShowSelectedSessionNote()
{
    m_SelectedRow = GetSelectedSessionRow();
    // A note being typed stays as typed.
    if (m_SelectedRow >= 0 && !m_SessionList.isEmpty() && !IsNoteTyped())
        ShowSessionNote();
}

void ZCSessionTab::ShowSessionDetails()
{
    if (m_SelectedRow < 0 || m_SelectedRow >= m_SessionList.size())
        return;
    m_Form->m_pDetails->setPlainText(GetSessionFileInfoText(m_SessionList[m_SelectedRow]));
}

void ZCSessionTab::ShowSessionNote()
{
    if (m_SelectedRow < 0 || m_SelectedRow >= m_SessionList.size())
        return;
    ShowNoteOf(m_SessionList[m_SelectedRow]);
}

void ZCSessionTab::ShowNoteOf(const QString& path)
{
    QString note;
    // A path the record cannot carry whole would name another file: no note is read for it.
    if (FitsField(path))
    {
        tqMixerNS::ZSMixerParamSessionNote record;
        record.m_SessionPath = path.toUtf8().constData();
        if (m_pMainWndInterface->GetMixerParam(&record) == 0)
            note = QString::fromUtf8(record.m_Note.c_str());
    }
    // The same note again (the list filled again as a save ends, just as the user starts typing)
    // leaves the editor as it is: put in again, it would lose the cursor and the text the user has
    // just selected to type over.
    if (m_Form->m_pNotes->toPlainText() != note)
        m_Form->m_pNotes->setPlainText(note);
    BindNote(path, note);
}

void ZCSessionTab::BindNote(const QString& path, const QString& shownNote)
{
    // Against the session the page shows as current, not the console's of this moment: while a save
    // as is written the console may have made its new file current already, and the row the user
    // sees marked as current is still the old file's.
    m_bNoteOfCurrent = path == ShownCurrentSession();
    m_NotePath = path;
    m_ShownNote = shownNote;
}

bool ZCSessionTab::NotesHaveTheKeyboard() const
{
    // The window's own focus: the keys go there whenever the window is active.
    QWidget* notes = m_Form->m_pNotes;
    return notes->window()->focusWidget() == notes;
}

bool ZCSessionTab::IsNoteTyped() const
{
    const ZSForm* form = m_Form.IfMade();
    return form != nullptr && form->m_pNotes->toPlainText() != m_ShownNote;
}

void ZCSessionTab::OnSessionNoteChanged()
{
    const QString note = m_Form->m_pNotes->toPlainText();
    if (m_bNoteOfCurrent)
    {
        // A save of the session may give it another file (save as): its note waits for the save
        // and goes into the file the session has then. Ended as the save starts, it is written
        // first, and the save keeps it.
        if (IsSessionSaveRunning() && !m_bSaveStarting)
        {
            if (!m_HeldNote)
                WhenNoSaveRuns(this, [this] { WriteHeldNote(); });
            m_HeldNote = note;
            return;
        }
        // The file the session has now: a save as that has ended may not have been heard of yet.
        TakeUpCurrentSession();
    }
    WriteNote(m_NotePath, note);
}

void ZCSessionTab::WriteHeldNote()
{
    if (!m_HeldNote)
        return;
    if (IsSessionSaveRunning())
    {
        WhenNoSaveRuns(this, [this] { WriteHeldNote(); });
        return;
    }
    const QString note = *m_HeldNote;
    m_HeldNote.reset();
    // A held note is the current session's, written into the file the saves left it in.
    TakeUpCurrentSession();
    WriteNote(m_CurrentPath, note);
}

void ZCSessionTab::WriteNote(const QString& path, const QString& note)
{
    // The record would cut either: refused whole rather than written to another file or cut. The
    // session is named whole, free to wrap: a long name holds no space to wrap at.
    if (!FitsField(path))
    {
        ShowErrorMessage(this,
                         QString("The note of %1 was not saved: a note can be kept only for a session whose path "
                                 "has at most %2 bytes (%3), and this session's path has %4. Save the session "
                                 "under a shorter name or in a folder with a shorter path to give it a note.")
                             .arg(WrappableInMessage(path), QString::number(kMaxFieldBytes),
                                  QString::fromUtf8(kUtf8BytesPerCharacter), QString::number(path.toUtf8().size())));
        return;
    }
    if (!FitsField(note))
    {
        ShowErrorMessage(this, QString("The note of %1 was not saved: a note can hold at most %2 bytes (%3), and this "
                                       "one has %4.")
                                   .arg(WrappableInMessage(QFileInfo(path).completeBaseName()),
                                        QString::number(kMaxFieldBytes), QString::fromUtf8(kUtf8BytesPerCharacter),
                                        QString::number(note.toUtf8().size())));
        return;
    }
    // The engine writes the whole file, after a save being written: off the GUI thread, on a record
    // the work owns.
    auto record = std::make_shared<tqMixerNS::ZSMixerParamSessionNote>();
    record->m_SessionPath = path.toUtf8().constData();
    record->m_Note = note.toUtf8().constData();
    ZCMainWndInterface* const mainWnd = m_pMainWndInterface;
    const int result = RunSessionWork(this, MakeTitleWithFileName(QStringLiteral("Saving Note: "), path),
                                      [mainWnd, record] { return mainWnd->SetMixerParam(record.get()); });
    if (result == eSessionQuit)
        return;
    if (result == 0)
    {
        if (path == m_NotePath)
            m_ShownNote = note;
        // The note changed the file's size and time.
        const int row = GetSelectedSessionRow();
        if (row >= 0 && row < m_SessionList.size() && m_SessionList[row] == path)
            m_Form->m_pDetails->setPlainText(GetSessionFileInfoText(path));
        return;
    }
    // The engine answers the system's reason in the note when it gave one.
    const QString reason =
        SaveFailureReason(QString::fromUtf8(note.toUtf8().constData()), QString::fromUtf8(record->m_Note.c_str()));
    ShowErrorMessage(this, QString("The note of %1 was not saved.\n%2\nNOTES shows the note the file holds.")
                               .arg(path.isEmpty() ? QStringLiteral("the untitled session") : path,
                                    SessionFileFailureReason(result, reason)));
    // What the file holds, not what was typed, unless the editor shows another session's note by now.
    if (path == m_NotePath)
        ShowNoteOf(path);
}

// ---- Rename -----------------------------------------------------------------------------------------

namespace {

// What a rename keeps of a session file's path around the new name: its folder (with the last
// separator) and its extension (with the dot; none when the file name has no dot past its first
// character).
struct ZSRenameKept
{
    QString m_Folder;
    QString m_Extension;
};

ZSRenameKept RenameKept(const QString& oldPath)
{
    const int slash = oldPath.lastIndexOf(QLatin1Char('/'));
    const QString leaf = oldPath.mid(slash + 1);
    const int dot = leaf.lastIndexOf(QLatin1Char('.'));
    return {oldPath.left(slash + 1), dot > 0 ? leaf.mid(dot) : QString()};
}

}  // namespace

std::size_t ZCSessionTab::RenameRoom(const QString& oldPath)
{
    if (!FitsField(oldPath))
        return ZCWholeCharacterRoom::kNoBytes;
    const ZSRenameKept kept = RenameKept(oldPath);
    const int keptBytes = (kept.m_Folder + kept.m_Extension).toUtf8().size();
    return static_cast<std::size_t>(qMax(kMaxFieldBytes - keptBytes, 0));
}

QString ZCSessionTab::RenamedPath(const QString& oldPath, const QString& newName)
{
    const bool onlyDots = !newName.isEmpty() && newName.count(QLatin1Char('.')) == newName.size();
    if (newName.isEmpty() || onlyDots || newName.contains(QLatin1Char('/')) || newName.contains(QLatin1Char('\\')) ||
        newName.contains(QStringLiteral("..")))
        return QString();
    for (const QChar c : newName)
        if (c.category() == QChar::Other_Control)
            return QString();
    const ZSRenameKept kept = RenameKept(oldPath);
    const QString path = kept.m_Folder + newName + kept.m_Extension;
    // The file stays in its own folder.
    return QFileInfo(path).absolutePath() == QFileInfo(oldPath).absolutePath() ? path : QString();
}

void ZCSessionTab::OnItemChanged(QStandardItem* item)
{
    if (!m_bFilling && item)
        OnSessionNameChangeRequested(item->row(), item->text());
}

void ZCSessionTab::OnSessionNameChangeRequested(int32_t row, const QString& newName)
{
    if (QThread::currentThread() != thread())
    {
        ZLOG(6, "must be in main thread to call SetMixerParam()");
        return;
    }
    if (row < 0 || row >= m_SessionList.size())
        return;
    // A rename of a file being saved would move it under the save.
    if (TellSaveRunning(this))
    {
        RefreshSessionList();
        return;
    }
    const QString oldPath = m_SessionList[row];
    const QString newPath = RenamedPath(oldPath, newName);
    if (newPath == oldPath)
        return;
    if (newPath.isEmpty())
    {
        ShowErrorMessage(this, QString("\"%1\" is not a session name: a name stays in its folder, so it holds no "
                                       "\"/\", \"\\\", \"..\" or control characters and is more than dots.")
                                   .arg(newName));
        RefreshSessionList();
        return;
    }
    // The rename's record names both paths in as many bytes as the note's: a longer one is told
    // with its length, and the session named whole.
    if (!FitsField(oldPath) || !FitsField(newPath))
    {
        const bool oldTooLong = !FitsField(oldPath);
        const QString why =
            oldTooLong
                ? QString("its path has %1 bytes, and a session can be renamed here only while its path has at "
                          "most %2 (%3). SAVE AS can save it under a shorter name.")
                      .arg(QString::number(oldPath.toUtf8().size()), QString::number(kMaxFieldBytes),
                           QString::fromUtf8(kUtf8BytesPerCharacter))
                : QString("the new path would have %1 bytes, and a session's path can have at most %2 here (%3). "
                          "Choose a shorter name.")
                      .arg(QString::number(newPath.toUtf8().size()), QString::number(kMaxFieldBytes),
                           QString::fromUtf8(kUtf8BytesPerCharacter));
        ShowErrorMessage(this, QString("Session %1 was not renamed to \"%2\": %3")
                                   .arg(WrappableInMessage(oldPath), WrappableInMessage(newName), why));
        RefreshSessionList();
        return;
    }
    // A file of that name may exist without being in the list.
    if (m_SessionList.contains(newPath) || QFileInfo::exists(newPath))
    {
        if (!ShowOkCancelMessage(this, QStringLiteral("A session file by the same name already exists in this "
                                                      "location. Do you want to overwrite it?")))
        {
            RefreshSessionList();
            return;
        }
    }
    tqMixerNS::ZSMixerParamRenameSession record;
    record.m_OldPath = oldPath.toUtf8().constData();
    record.m_NewPath = newPath.toUtf8().constData();
    const int renamed = m_pMainWndInterface->SetMixerParam(&record);
    if (renamed != 0)
    {
        QMessageBox::warning(this, QString(),
                             QString("Renaming of Session %1 failed.\n%2")
                                 .arg(oldPath, SessionFileFailureReason(renamed, QString(), true)));
        RefreshSessionList();
        return;
    }
    RemoveFromRecentFileList(oldPath);
    AddToRecentFileList(newPath);
}

// ---- Buttons ----------------------------------------------------------------------------------------

void ZCSessionTab::OnNewBtnClicked()
{
    LoadEmptySession(m_pMainWndInterface, this);
    ZLOG(4, "Show > Sessions: new session");
}

void ZCSessionTab::OnOpenBtnClicked()
{
    LoadSessionFromApp(m_pMainWndInterface, this, true, ZSLoadFlags(), QString());
    RefreshAfterFileDialog();
}

void ZCSessionTab::OnLoadBtnClicked()
{
    const int row = GetSelectedSessionRow();
    if (row < 0 || row >= m_SessionList.size())
        return;
    // Told before the question whether to save first, which a save being written cannot answer.
    if (TellSaveRunning(this) || !m_pMainWndInterface->AskToSaveSessionBeforeExit())
        return;
    if (LoadSessionByPath(m_pMainWndInterface, this, m_SessionList[row], ZSLoadFlags()) == 0)
        m_SelectedRow = row;
}

void ZCSessionTab::OnSaveBtnClicked()
{
    SaveSession(m_pMainWndInterface, this, QString());
    RefreshAfterFileDialog();
}

void ZCSessionTab::OnSaveAsBtnClicked()
{
    if (SaveAsSession(m_pMainWndInterface, this, false, QString()) == 0)
    {
        m_SelectedRow = GetSelectedSessionRow();
        UpdateLoadButton();
    }
    RefreshAfterFileDialog();
}

void ZCSessionTab::OnHistoryBtnClicked()
{
    ShowSessionHistory(m_pMainWndInterface, this, QStringLiteral("qrv"));
    RefreshAfterFileDialog();
}

void ZCSessionTab::on_LoadTemplateBtn_clicked()
{
    LoadSessionTemplate(m_pMainWndInterface, this);
    RefreshAfterFileDialog();
}

void ZCSessionTab::on_SaveTemplateBtn_clicked()
{
    SaveAsTemplate(m_pMainWndInterface, this);
    RefreshAfterFileDialog();
}

void ZCSessionTab::RefreshAfterFileDialog()
{
    // A file dialog lets the user delete, rename or replace files, and a save changes a listed
    // file's size and time: the list and the selected file's details are read again.
    OnSessionListChanged(QString());
}

void ZCSessionTab::OnClearBtnClicked()
{
    const int answer = AskMsgBox(this,
                                 QStringLiteral("You are about to clear the recent session list. This action cannot be "
                                                "undone. Press OK to proceed, or Cancel to abort."),
                                 {QStringLiteral("Ok"), QStringLiteral("Cancel")}, 1, 1, 1);
    if (answer != eMsgBoxBtnOk)
        return;
    ClearRecentFileList();
    RefreshSessionList();
    m_Form->m_pNotes->clear();
    BindNote(ShownCurrentSession(), QString());
    m_Form->m_pDetails->clear();
    UpdateLoadButton();
}

// Test helper: answers every message box and save-file dialog from a script while it lives, and
// records what each one showed. Unscripted dialogs fail the test and answer a neutral value.
#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

class ZCBaseCustomMsgBox;

// What a message box showed.
struct ZSShownMsgBox
{
    QString className;  // the box's class, e.g. "ZCCustomMsgBox"
    QString text;
    QStringList captions;
    QList<int> buttonIds;  // the buttonId of each button, from the style sheet
    int defaultIndex = -1;
    int escapeIndex = -1;
    bool escapeAllowed = false;
    int iconType = -1;
    bool linksEnabled = false;
    bool shownBeforeExec = false;
    int status = 0;
    QStringList listEntries;  // the scene names of a scene-selection box
};

struct ZSShownFileDlg
{
    QString caption;
    QString directory;
    QString filter;
    QFileDialog::Options options;
    QWidget* parent = nullptr;  // the parent it was asked with
};

class ZCScriptedDialogs
{
public:
    ZCScriptedDialogs();
    ~ZCScriptedDialogs();
    ZCScriptedDialogs(const ZCScriptedDialogs&) = delete;
    ZCScriptedDialogs& operator=(const ZCScriptedDialogs&) = delete;

    // The next message box returns this id.
    void AnswerMsgBox(int buttonId);
    // The next message box returns the buttonId of the button with this caption (as the style
    // sheet gave it), as a click on it would.
    void ClickMsgBoxCaption(const QString& caption);
    // The next message box is handed to a function that may act on it (check list entries) first.
    void AnswerMsgBoxWith(std::function<int(ZCBaseCustomMsgBox&)> answer);
    // The next save-file dialog returns this path (empty: cancelled) and filter.
    void AnswerFileDlg(const QString& path, const QString& selectedFilter = QString());

    const std::vector<ZSShownMsgBox>& MsgBoxes() const { return m_msgBoxes; }
    const std::vector<ZSShownFileDlg>& FileDlgs() const { return m_fileDlgs; }
    size_t PendingAnswers() const { return m_msgBoxAnswers.size() + m_fileAnswers.size(); }

private:
    std::deque<std::function<int(ZCBaseCustomMsgBox&)>> m_msgBoxAnswers;
    std::deque<std::pair<QString, QString>> m_fileAnswers;
    std::vector<ZSShownMsgBox> m_msgBoxes;
    std::vector<ZSShownFileDlg> m_fileDlgs;
};

// What RunBehindConsoleNotice saw.
struct ZSBehindNotice
{
    bool m_bBoxAsked = false;            // the road's box asked for its turn before the bound
    size_t m_AnsweredWhileNoticeUp = 0;  // boxes answered while the notice was still up
    int m_Result = 0;                    // the road's answer
};

// Runs a road while a console notice (a dialog in the modal dialog queue, as the console's notices
// are) is up, and closes the notice once the road's first box has asked for its turn or, asked at
// once, was answered already. Every wait is on the event loop, bounded.
ZSBehindNotice RunBehindConsoleNotice(const ZCScriptedDialogs& dialogs, const std::function<int()>& road);

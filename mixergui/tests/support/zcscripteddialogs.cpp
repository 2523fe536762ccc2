// Test helper that answers message boxes and save-file dialogs from a script.
#include "zcscripteddialogs.h"

#include "modaldialogguard.h"
#include "zccustommsgbox.h"
#include "zcdialoghooks.h"
#include "zcqcustompushbutton.h"
#include "zcsnapshotselectionmsgbox.h"

#include <QDialog>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

ZCScriptedDialogs::ZCScriptedDialogs()
{
    // The hooks are global and both functions hold this object's address, so the destructor has to
    // take them out again.
    ZCDialogHooks::SetMsgBoxAnswerer([this](ZCBaseCustomMsgBox& box) {
        ZSShownMsgBox shown;
        shown.className = QString::fromLatin1(box.metaObject()->className());
        shown.text = box.GetText();
        shown.captions = box.GetCaptions();
        for (int i = 0; i < box.GetButtonCount(); ++i)
            shown.buttonIds.append(box.GetButton(i)->buttonId());
        shown.defaultIndex = box.GetDefaultIndex();
        shown.escapeIndex = box.GetEscapeIndex();
        shown.escapeAllowed = box.IsEscapeAllowed();
        shown.iconType = box.iconType();
        shown.linksEnabled = box.AreLinksEnabled();
        shown.shownBeforeExec = box.isVisible();
        shown.status = box.GetStatus();
        if (auto* selection = qobject_cast<ZCSnapshotSelectionMSGBox*>(&box))
        {
            if (QListWidget* list = selection->GetListWidget())
            {
                for (int i = 0; i < list->count(); ++i)
                    shown.listEntries.append(list->item(i)->text());
            }
        }
        // Recorded before an answer is looked for, so an unexpected box is listed too.
        m_msgBoxes.push_back(shown);
        if (m_msgBoxAnswers.empty())
        {
            ADD_FAILURE() << "unexpected message box: " << shown.text.toStdString();
            return 0;
        }
        // Taken off the queue before it is called, so an answer that brings up another box leaves
        // that one the next answer in line.
        auto answer = std::move(m_msgBoxAnswers.front());
        m_msgBoxAnswers.pop_front();
        return answer(box);
    });
    ZCDialogHooks::SetFileDlgAnswerer([this](const ZSFileDlgRequest& request, QString* selectedFilter) {
        m_fileDlgs.push_back({request.caption, request.directory, request.filter, request.options, request.parent});
        if (m_fileAnswers.empty())
        {
            ADD_FAILURE() << "unexpected file dialog: " << request.caption.toStdString();
            return QString();
        }
        const auto answer = m_fileAnswers.front();
        m_fileAnswers.pop_front();
        // Without a scripted filter the caller's own value stays as it was.
        if (selectedFilter && !answer.second.isEmpty())
            *selectedFilter = answer.second;
        return answer.first;
    });
}

// Answers still queued are dropped without a failure; a test that minds asks PendingAnswers first.
ZCScriptedDialogs::~ZCScriptedDialogs()
{
    ZCDialogHooks::SetMsgBoxAnswerer(nullptr);
    ZCDialogHooks::SetFileDlgAnswerer(nullptr);
}

void ZCScriptedDialogs::AnswerMsgBox(int buttonId)
{
    m_msgBoxAnswers.push_back([buttonId](ZCBaseCustomMsgBox&) { return buttonId; });
}

void ZCScriptedDialogs::ClickMsgBoxCaption(const QString& caption)
{
    // The caption is looked up when the box shows, because the ids belong to that box's buttons.
    // With no match the test fails and the box gets 0.
    m_msgBoxAnswers.push_back([caption](ZCBaseCustomMsgBox& box) {
        for (int i = 0; i < box.GetButtonCount(); ++i)
        {
            if (box.GetButton(i)->property("Caption").toString() == caption)
                return box.GetButton(i)->buttonId();
        }
        ADD_FAILURE() << "no button captioned " << caption.toStdString();
        return 0;
    });
}

void ZCScriptedDialogs::AnswerMsgBoxWith(std::function<int(ZCBaseCustomMsgBox&)> answer)
{
    m_msgBoxAnswers.push_back(std::move(answer));
}

void ZCScriptedDialogs::AnswerFileDlg(const QString& path, const QString& selectedFilter)
{
    m_fileAnswers.emplace_back(path, selectedFilter);
}

// The road runs inside the notice's own modal run: a zero timer starts it there, while a second
// timer watches for its box and a third bounds the wait.
ZSBehindNotice RunBehindConsoleNotice(const ZCScriptedDialogs& dialogs, const std::function<int()>& road)
{
    ZSBehindNotice run;
    QDialog notice;
    QTimer watch;
    QTimer bound;
    // The count is taken before the notice closes, so boxes answered only afterwards are not in
    // it.
    const auto closeNotice = [&] {
        watch.stop();
        bound.stop();
        run.m_AnsweredWhileNoticeUp = dialogs.MsgBoxes().size();
        notice.done(0);
    };
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // One waiting entry is not enough to say the road's box has asked. A box answered already
        // ends the wait as well, but by itself leaves m_bBoxAsked false.
        if (ModalDialogQueue::Instance().GetWaitingList().size() >= 2 || !dialogs.MsgBoxes().empty())
        {
            run.m_bBoxAsked = ModalDialogQueue::Instance().GetWaitingList().size() >= 2;
            closeNotice();
        }
    });
    QObject::connect(&bound, &QTimer::timeout, closeNotice);
    // Fires once an event loop runs, which is in the guard's Exec below. The timers start before
    // the road because the road may block in a loop of its own, and they must tick during it.
    QTimer::singleShot(0, [&] {
        watch.start(5);
        bound.start(10000);
        run.m_Result = road();
        // A road that asked nothing, or answered its box at once, leaves the notice up: close it.
        if (notice.isVisible())
            closeNotice();
    });
    ModalDialogGuard guard;
    guard.Exec(&notice);
    // The road was called from within Exec, so it has returned and m_Result is set by now, even
    // when the notice was closed while the road still waited.
    return run;
}

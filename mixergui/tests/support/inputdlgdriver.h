// Test helper: acts on each input dialog once it runs modally, while the driver lives. A dialog
// that turns up with no action left is cancelled and counted, so a test never hangs in one.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

#include "zcinputdlg.h"

class ZCInputDlgDriver
{
public:
    ZCInputDlgDriver()
    {
        QObject::connect(&m_Timer, &QTimer::timeout, [this] { Poll(); });
        m_Timer.start(5);
    }

    // The next dialog gets this action (which ends it, by OK or Cancel).
    void Then(std::function<void(ZCInputDlg&)> act) { m_Actions.push_back(std::move(act)); }
    // The next dialog gets the text typed as keys and then a click on OK.
    void Type(const QString& text)
    {
        Then([text](ZCInputDlg& dialog) { TypeAndClick(dialog, text, "m_pOkBtn"); });
    }
    int Shown() const { return m_Shown; }
    int Unexpected() const { return m_Unexpected; }

    static QLineEdit* Edit(ZCInputDlg& dialog)
    {
        return dialog.findChild<QLineEdit*>(QStringLiteral("m_pPasswordLineEdit"));
    }
    // Types the text into the dialog's line edit as keys and clicks the button ("m_pOkBtn", ...).
    // A character beyond ASCII goes as one key with its text (QTest's keys know only ASCII), both
    // units of an emoji in one key, as a keyboard or an input method sends it.
    static void TypeAndClick(ZCInputDlg& dialog, const QString& text, const char* button)
    {
        Edit(dialog)->clear();
        for (const uint code : text.toUcs4())
        {
            const QString character = QString::fromUcs4(&code, 1);
            if (code < 0x80)
                QTest::keyClicks(Edit(dialog), character);
            else
                QTest::sendKeyEvent(QTest::Click, Edit(dialog), Qt::Key_unknown, character, Qt::NoModifier);
        }
        QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }

private:
    void Poll()
    {
        auto* dialog = qobject_cast<ZCInputDlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible() || m_Busy)
            return;
        m_Busy = true;
        ++m_Shown;
        if (m_Actions.empty())
        {
            ++m_Unexpected;
            dialog->reject();
        }
        else
        {
            auto act = std::move(m_Actions.front());
            m_Actions.pop_front();
            act(*dialog);
        }
        m_Busy = false;
    }

    QTimer m_Timer;
    std::deque<std::function<void(ZCInputDlg&)>> m_Actions;
    int m_Shown = 0;
    int m_Unexpected = 0;
    bool m_Busy = false;
};

// Test helper that answers a real modal dialog by caption or key, with a bound.
#include "zcmodaldriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Both the timer's interval and the amount Poll adds to its elapsed count at each tick.
constexpr int kPollMs = 10;
}

ZCModalDriver::ZCModalDriver(int boundMs) : m_nBoundMs(boundMs)
{
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, &ZCModalDriver::Poll);
}

void ZCModalDriver::ClickWhenShown(const QString& caption)
{
    m_caption = caption;
    m_nKey = 0;
    m_Act = nullptr;
    Arm();
}

void ZCModalDriver::PressKeyWhenShown(int key)
{
    m_caption.clear();
    m_nKey = key;
    m_Act = nullptr;
    Arm();
}

void ZCModalDriver::ActWhenShown(std::function<void(QWidget&)> act)
{
    m_caption.clear();
    m_nKey = 0;
    m_Act = std::move(act);
    Arm();
}

// Clears what an earlier run left, so one driver can serve several dialogs in turn. The callers
// set the caption, key or function first, since the timer may tick as soon as an event loop runs.
void ZCModalDriver::Arm()
{
    m_bDone = false;
    m_bFailed = false;
    m_nElapsedMs = 0;
    m_pDialog = nullptr;
    m_text.clear();
    m_timer.start();
}

void ZCModalDriver::Poll()
{
    // Ticks are counted, not clock time: with a bound of 5000 the failure comes at the 500th tick,
    // later on the clock when ticks are held up.
    m_nElapsedMs += kPollMs;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible())
    {
        QStringList texts;
        // What the dialog says; the title a frameless box shows in its face is not part of it.
        for (QLabel* label : modal->findChildren<QLabel*>())
            if (!label->text().isEmpty() && label->objectName() != QLatin1String("m_pTitleLabel"))
                texts << label->text();
        // Taken before acting, because the answer may close and destroy the dialog.
        m_text = texts.join(QLatin1Char('\n'));
        if (m_Act)
        {
            // The timer stops and the result is set before the answer, which may run an event loop
            // of its own; a tick there would answer a second time.
            m_timer.stop();
            m_pDialog = modal;
            m_bDone = true;
            m_Act(*modal);
            return;
        }
        if (m_nKey != 0)
        {
            m_timer.stop();
            m_pDialog = modal;
            m_bDone = true;
            QTest::keyClick(modal, static_cast<Qt::Key>(m_nKey));
            return;
        }
        for (QAbstractButton* button : modal->findChildren<QAbstractButton*>())
        {
            const QVariant caption = button->property("Caption");
            if ((caption.isValid() && caption.toString() == m_caption) || button->text() == m_caption)
            {
                m_timer.stop();
                m_pDialog = modal;
                m_bDone = true;
                button->click();
                return;
            }
        }
    }
    // Also reached with a dialog showing that has no matching button; until the bound, later ticks
    // search it again.
    if (m_nElapsedMs >= m_nBoundMs)
    {
        m_timer.stop();
        m_bFailed = true;
        ADD_FAILURE() << "no modal dialog with \"" << m_caption.toStdString() << "\" within " << m_nBoundMs << " ms";
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else if (modal)
            modal->close();
    }
}

// Test helper for the few tests that run a real modal dialog: once armed, it waits for a modal
// dialog to appear, then clicks the button with the given caption (a message-box button's
// "Caption" property or a button's text) or presses a key. When no such dialog turns up within the
// bound it records a failure and closes whatever modal is open, so a test never hangs.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

class ZCModalDriver : public QObject
{
    Q_OBJECT

public:
    explicit ZCModalDriver(int boundMs = 5000);

    // Arm before the call that blocks in the dialog's modal run.
    void ClickWhenShown(const QString& caption);
    void PressKeyWhenShown(int key);
    // Hands the dialog to `act` (which answers it), for dialogs whose buttons carry no caption.
    void ActWhenShown(std::function<void(QWidget&)> act);

    bool Done() const { return m_bDone; }
    bool Failed() const { return m_bFailed; }
    // The dialog the driver acted on (may be gone by now).
    QWidget* Dialog() const { return m_pDialog; }
    // The texts of the dialog's labels when the driver acted on it, one line each.
    const QString& Text() const { return m_text; }

private:
    void Arm();
    void Poll();

    int m_nBoundMs;
    QString m_caption;
    QString m_text;
    int m_nKey = 0;
    std::function<void(QWidget&)> m_Act;
    QTimer m_timer;
    int m_nElapsedMs = 0;
    bool m_bDone = false;
    bool m_bFailed = false;
    QPointer<QWidget> m_pDialog;
};

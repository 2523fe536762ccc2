// What the top bar asks of the program and what it shows for the engine: the console lock (the
// lock button, a surface's lock toggle, the lock options' changes and a lock the console already
// holds at start), the tempo LED's blink, the message line with its display time and the
// indicators, the mirror status, the current rack's latency and link groups, and a remote
// console's settings (the scene menu, and whether this program leaves scenes and sessions alone),
// and the current channel's preset name.
// The services object makes one; it reaches the top bar through the window's operations and the
// engine through the services, on the GUI thread.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <cstdint>

class ZCMainWndServices;
class ZIMainWndOperations;

class ZCMainWndTopBar : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMessageTimeoutMs = 10000;

    ZCMainWndTopBar(ZCMainWndServices& services, ZIMainWndOperations& window);
    ~ZCMainWndTopBar() override;

    // Connects the notifications it acts on: those the window connected as it was made, and those
    // it connects once its views are built (a notification's other receivers keep their order).
    void ConnectEarlyEvents();
    void ConnectEvents();
    // The top bar and the lock page follow a lock the console already holds.
    void RestoreLockState();
    // Whether a remote console holds the scenes and sessions (its settings' snapshot menu is off).
    bool IsRemoteConsoleConnected() const { return m_bRemoteConsoleConnected; }
    void StopTimers();
    // The current channel's preset name from the engine, marked when changed, on the top bar.
    void ShowCurrentPresetName();

    QTimer& GetMessageTimer() { return m_MessageTimer; }
    const QTimer& GetTempoLedTimer() const { return m_TempoLedTimer; }

public slots:
    void OnTopBarLockButtonPressed(bool newLock);
    void OnToggleLockMixer();
    void OnMixerSettingsLockOptionChanged();
    void OnTempoChanged(double tempo);
    void BroadcastTempoLed(bool on);
    void OnUpdateDisplayMessage(int messageType, uint32_t severity, QString message);
    void OnMessageDisplayTimeOut();
    void OnUpdateIndecationStatus(int indicator, int status);
    void OnSetTopBarMirrorStatus(int statusIndex, int statusError);
    void OnEnableSnapshotMenu(bool enable);
    void OnRemoteConsoleConnected(QVariant settings);
    void OnclickLatencyGroupBtn();
    void OnclickLinkGroupBtn();
    void OnSendLatencyGroupSelected(int group);
    void OnSendLinkGroupSelected(int group);

private:
    // The indicator's state in the main window's top bar and, through the update, the pop-ups'.
    void ShowIndicator(int indicator, int state);

    ZCMainWndServices& m_Services;
    ZIMainWndOperations& m_Window;
    QTimer m_MessageTimer;
    // The message that waits for the shown one's time to end, and its severity.
    QString m_DisplayMessage;
    int m_DisplayMessageSeverity;
    QTimer m_TempoLedTimer;
    bool m_bTempoLedOn = true;
    bool m_bRemoteConsoleConnected = false;
};

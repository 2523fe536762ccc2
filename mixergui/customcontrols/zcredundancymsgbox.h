// Message box that runs the redundancy test of the two DSP servers: it loads the active server for
// fifteen seconds while sampling its processor load, asks the engine to swap the active and the
// standby server, waits for the swap, tests the other server the same way and shows the results.
#pragma once

#include "zccustommsgbox.h"

#include <QMap>
#include <QString>

#include <cstdint>

class QTimer;
class ZCMainWndInterface;

class ZCRedundancyMSGBox : public ZCCustomMsgBox
{
    Q_OBJECT

public:
    static constexpr int kTestSeconds = 15;
    static constexpr int kSwapSeconds = 45;
    static constexpr int kTickMs = 1000;

    struct ZSServerEntry
    {
        int32_t m_nPosition = 0;  // index in the engine's DSP-server list
        QString m_strName;
        bool m_bActive = false;
        uint32_t m_nPeakCPU = 0;
    };

    ZCRedundancyMSGBox(QWidget* parent, ZCMainWndInterface* mainWnd, const QStringList& captions);

    const QMap<QString, ZSServerEntry>& GetServerTable() const { return m_servers; }
    int GetTestSecondsLeft() const { return m_nTestSecondsLeft; }
    int GetSwapSecondsLeft() const { return m_nSwapSecondsLeft; }
    bool IsSwapRequested() const { return m_bSwapRequested; }
    QTimer* GetTestTimer() const { return m_pTestTimer; }
    QTimer* GetSwapTimer() const { return m_pSwapTimer; }

public slots:
    void OnTimeUpdate();
    void OnSwapTimeUpdate();

private:
    int LoadServers();
    int RefreshServerTable();
    void ShowText(const QString& text);
    void ShowResults();
    void Fail(const QString& reason);

    ZCMainWndInterface* m_pMainWndInterface;
    int m_nTestSecondsLeft = kTestSeconds;
    int m_nSwapSecondsLeft = kSwapSeconds;
    QTimer* m_pTestTimer = nullptr;
    QTimer* m_pSwapTimer = nullptr;
    bool m_bSwapRequested = false;
    QMap<QString, ZSServerEntry> m_servers;  // by MAC text, walked in key order
    QString m_strActiveMAC;
    QString m_strStandbyMAC;
};

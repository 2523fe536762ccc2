// The main window's session state that outlives a single call: the load that waits for the
// engine to convert its file, with the wait shown and bounded, and the close that is being asked
// about or has been accepted. The window owns one; its session operations
// (zcmixerappmainwnd_sessions.cpp) decide, this object only keeps and waits.
#pragma once

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <vector>

class ZIMainWndOperations;

class ZCMainWndSessions : public QObject
{
    Q_OBJECT
public:
    // How long a conversion may take before the wait gives up on the engine's answer.
    static constexpr int kConversionBoundMs = 120000;

    // The wait's indicator is shown over the window's dialog parent.
    explicit ZCMainWndSessions(ZIMainWndOperations& window);
    ~ZCMainWndSessions() override;

    // The title of an engine progress of this kind for this file (a file name for kinds 0 and 1).
    static QString ProgressMessageText(int kind, const QString& fileName);

    // Keeps the load for the end of the conversion (a second conversion replaces the first) and
    // shows the wait until the end comes or the bound passes.
    void BeginConversionWait(const QString& path, const std::vector<uint8_t>& loadOptions);
    // Ends the wait; false when no load was waiting. The options come back as kept.
    bool TakePendingLoad(QString& path, std::vector<uint8_t>& loadOptions);
    bool IsConversionPending() const { return !m_PendingPath.isEmpty(); }
    const QString& GetPendingPath() const { return m_PendingPath; }
    const QTimer& GetConversionBound() const { return m_Bound; }
    QProgressDialog* GetConversionIndicator() const { return m_pIndicator; }

    // Set once a close has been accepted; never cleared.
    bool IsClosing() const { return m_bClosing; }
    void SetClosing() { m_bClosing = true; }
    // A close question is on the screen: a second close waits for its answer instead of asking
    // again inside it.
    bool IsAskingToClose() const { return m_bAskingToClose; }
    void SetAskingToClose(bool asking) { m_bAskingToClose = asking; }

signals:
    // The engine did not report the end of the conversion of this file within the bound.
    void conversionTimedOut(const QString& path);

private:
    void EndWait();

    ZIMainWndOperations& m_Window;
    QString m_PendingPath;
    std::vector<uint8_t> m_PendingOptions;
    QTimer m_Bound;
    QPointer<QProgressDialog> m_pIndicator;
    bool m_bClosing = false;
    bool m_bAskingToClose = false;
};

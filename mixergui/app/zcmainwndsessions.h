// The main window's sessions as the user meets them: the window's title (the session's name and
// its unsaved mark), the user's load and save requests, the load that waits for the engine to
// convert its file (with the wait shown and bounded), and whether the application may close (the
// remote-control question or the save question), with the close that is being asked about or has
// been accepted. The services object owns one.
#pragma once

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <vector>

class ZCMainWndServices;
class ZIMainWndOperations;

class ZCMainWndSessions : public QObject
{
    Q_OBJECT
public:
    // How long a conversion may take before the wait gives up on the engine's answer.
    static constexpr int kConversionBoundMs = 120000;

    // The wait's indicator and the questions are shown over the window's dialog parent.
    ZCMainWndSessions(ZCMainWndServices& services, ZIMainWndOperations& window);
    ~ZCMainWndSessions() override;

    // The title of an engine progress of this kind for this file (a file name for kinds 0 and 1).
    static QString ProgressMessageText(int kind, const QString& fileName);
    // Connects the title to the session's changes (as the window is made) and the user's load and
    // save requests (once its views are built).
    void ConnectEarlyEvents();
    void ConnectEvents();
    // Shows the current session in the title, with this unsaved mark.
    void ShowCurrentSession(bool dirty);
    // The user's requests: the load dialog (nothing while a remote console holds the sessions) and
    // the save. A second save request while the first is being written is told so; while its
    // dialog is open it does nothing.
    void OnLoadSessionRequested();
    void OnSaveSessionRequested();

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
    // Whether the application may close now, asked once at a time: while the rack is owned by a
    // remote console whether to quit without saving, else whether to save the session; then, when
    // the console still cannot save state it kept to save at the end, whether to end without it. A
    // yes is kept (IsClosing()).
    bool MayClose();

signals:
    // The engine did not report the end of the conversion of this file within the bound.
    void conversionTimedOut(const QString& path);

private:
    void EndWait();
    // The console writes at once what it could not save yet; while something still is not written,
    // the user chooses: try again (after freeing space), end without it, or go back to the program.
    // True when the program may end.
    bool MayEndWithUnsavedState();

    ZCMainWndServices& m_Services;
    ZIMainWndOperations& m_Window;
    QString m_PendingPath;
    std::vector<uint8_t> m_PendingOptions;
    QTimer m_Bound;
    QPointer<QProgressDialog> m_pIndicator;
    bool m_bClosing = false;
    bool m_bAskingToClose = false;
    bool m_bToldEndBySignal = false;  // the console knows a termination signal ends the run
    bool m_bSaveRequested = false;    // the user's save request runs
};

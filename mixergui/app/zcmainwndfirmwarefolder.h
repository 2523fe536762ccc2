// The watch over the firmware folder the console names: the folder and everything below it are
// watched, and once changes have settled for a while the engine is asked to rescan the folder (a
// copy of several files is one rescan). Log files written into the folder are not firmware. The
// services object owns one; it starts once the window is complete and runs on the GUI thread.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

class ZCMainWndInterface;

class ZCMainWndFirmwareFolder : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSettleMs = 1000;

    explicit ZCMainWndFirmwareFolder(ZCMainWndInterface& wnd);
    ~ZCMainWndFirmwareFolder() override;

    // Watches the console's firmware folder and arms one rescan; nothing when the console names no
    // folder or it does not exist.
    void Start();
    void Stop() { m_SettleTimer.stop(); }

    const QFileSystemWatcher& GetWatcher() const { return m_Watcher; }
    QTimer& GetSettleTimer() { return m_SettleTimer; }

public slots:
    void VNFWDirectoryUpdated(const QString& path);
    void VNFWDirectoryFileUpdated(const QString& completeFilePath);
    void SendRescanFWFolderCommand();

private:
    ZCMainWndInterface& m_Wnd;
    QFileSystemWatcher m_Watcher;
    QTimer m_SettleTimer;
};

// One running instance per user: a lock file that a killed run cannot leave blocking (the system
// drops the lock with the process that held it), and a local socket, reachable by this user only,
// on which a second instance asks the running one to come forward.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;

// Exit code of a second instance ("already exists", as the shared-memory guard reported it).
constexpr int kSecondInstanceExitCode = 4;
// Exit code when the guard cannot be made at all (its folder is missing, not a folder or not
// writable): no other instance is involved, so the second instance's code would mislead.
constexpr int kGuardUnavailableExitCode = 1;

class ZCSingleInstanceGuard
{
public:
    // key: the single-instance key; folder: where the lock and the socket live (empty: the
    // default folder, see DefaultFolder()).
    explicit ZCSingleInstanceGuard(const std::string& key, const std::string& folder = std::string());
    ~ZCSingleInstanceGuard();

    ZCSingleInstanceGuard(const ZCSingleInstanceGuard&) = delete;
    ZCSingleInstanceGuard& operator=(const ZCSingleInstanceGuard&) = delete;

    // True when this process now holds the guard (also after taking over a stale one). False when
    // another instance holds it, or when the guard could not be made (then GetError() says why).
    bool TryAcquire();
    // Why the guard could not be made (its folder or lock file and the system's error); empty
    // when another instance holds it or nothing failed.
    const std::string& GetError() const { return m_Error; }
    bool IsHeld() const;
    void Release();

    // Sends one command ("activate" or "openAllIOWindows") to the running instance; waits at most
    // boundMs for its socket to appear. True when the command was delivered.
    bool SendCommand(const char* command, int boundMs) const;

    const QString& GetLockPath() const { return m_LockPath; }
    const QString& GetSocketPath() const { return m_SocketPath; }

    // $XDG_RUNTIME_DIR when set, else the user's application-data folder of the program (made when
    // missing). Empty when that folder cannot be made; error then names it and the system's error.
    static std::string DefaultFolder(std::string* error = nullptr);

private:
    QString m_LockPath;
    QString m_SocketPath;
    std::string m_Folder;
    std::string m_Error;
    int m_LockFd = -1;  // the open lock file while this process holds the guard
};

// The running instance's end of the socket: a fixed vocabulary, one command per line; anything
// else is ignored. A plain local socket served from the event loop (no network library is loaded
// for it). Needs the application object (event loop).
class ZCActivationServer : public QObject
{
    Q_OBJECT
public:
    explicit ZCActivationServer(QObject* parent = nullptr);
    ~ZCActivationServer() override;

    // Listens on the guard's socket (a socket left by a killed run is replaced). True on success.
    bool Listen(const ZCSingleInstanceGuard& guard);
    void Close();

signals:
    void activateRequested();
    void openAllIOWindowsRequested();

private:
    struct Peer
    {
        int m_Fd = -1;
        QSocketNotifier* m_pNotifier = nullptr;
        QByteArray m_Pending;
    };

    void OnNewConnection();
    void OnReadable(int fd);
    void ClosePeer(int fd);

    int m_ListenFd = -1;
    QSocketNotifier* m_pListenNotifier = nullptr;
    std::string m_Path;
    std::vector<std::unique_ptr<Peer>> m_Peers;
};

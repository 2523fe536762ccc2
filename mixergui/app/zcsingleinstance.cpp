// The single-instance guard and the activation socket. The lock file holds the owner's process id;
// QLockFile treats a lock whose process is gone as stale and takes it over, and an age limit is
// switched off so a long-running instance is never taken for stale. The socket lives in a folder
// of the user's own and is created with user-only access.
#include "zcsingleinstance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "utils/zcfolderchain.h"
#include "zcstartupreport.h"

using namespace tqTarnoV12_3_0_112;

namespace
{
constexpr int kMaxCommandLine = 64;

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

std::string ZCSingleInstanceGuard::DefaultFolder(std::string* error)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(QString::fromLocal8Bit(runtime)).exists())
        return runtime.toStdString();
    return MakeApplicationDataFolder(error);
}

ZCSingleInstanceGuard::ZCSingleInstanceGuard(const std::string& key, const std::string& folder)
{
    m_Folder = folder.empty() ? DefaultFolder(&m_Error) : folder;
    if (!folder.empty())
        Utils::MakeFolderChain(m_Folder, 0700, &m_Error);
    const QString dir = QString::fromStdString(m_Folder);
    m_LockPath = dir + "/" + QString::fromStdString(key) + ".lock";
    m_SocketPath = dir + "/" + QString::fromStdString(key) + ".sock";
    // A socket path beyond what the system takes falls back to a shorter name in the same folder.
    if (m_SocketPath.toLocal8Bit().size() >= static_cast<int>(sizeof(sockaddr_un::sun_path)))
        m_SocketPath = dir + "/KQ4.sock";
}

ZCSingleInstanceGuard::~ZCSingleInstanceGuard()
{
    Release();
}

bool ZCSingleInstanceGuard::TryAcquire()
{
    if (IsHeld())
        return true;
    // Without its folder there is no guard: never fall back to a lock elsewhere (such as "/").
    if (m_Folder.empty() || !m_Error.empty())
    {
        if (m_Error.empty())
            m_Error = "the folder of the single-instance lock is unknown";
        return false;
    }
    m_pLock.reset(new QLockFile(m_LockPath));
    m_pLock->setStaleLockTime(0);
    if (m_pLock->tryLock(0))
        return true;
    const QLockFile::LockError lockError = m_pLock->error();
    m_pLock.reset();
    if (lockError != QLockFile::LockFailedError)
    {
        // Not another instance: the lock file itself could not be made. Say why, when the folder
        // tells (not writable, gone); otherwise name the file.
        m_Error = "cannot create the single-instance lock " + m_LockPath.toStdString();
        if (::access(m_Folder.c_str(), W_OK | X_OK) != 0)
            m_Error += ": " + Utils::PathErrorText(m_Folder, errno);
    }
    return false;
}

bool ZCSingleInstanceGuard::IsHeld() const
{
    return m_pLock && m_pLock->isLocked();
}

void ZCSingleInstanceGuard::Release()
{
    if (m_pLock)
    {
        m_pLock->unlock();
        m_pLock.reset();
    }
}

bool ZCSingleInstanceGuard::SendCommand(const char* command, int boundMs) const
{
    const QByteArray path = m_SocketPath.toLocal8Bit();
    sockaddr_un address;
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    if (path.size() >= static_cast<int>(sizeof(address.sun_path)))
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    for (;;)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
        {
            std::string line = std::string(command) + "\n";
            const bool sent = WriteAll(fd, line.data(), line.size());
            ::close(fd);
            return sent;
        }
        ::close(fd);
        // The running instance may not listen yet (it takes the lock before its socket exists).
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

ZCActivationServer::ZCActivationServer(QObject* parent) : QObject(parent), m_pServer(new QLocalServer(this))
{
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_pServer, &QLocalServer::newConnection, this, &ZCActivationServer::OnNewConnection);
}

ZCActivationServer::~ZCActivationServer()
{
    Close();
}

bool ZCActivationServer::Listen(const ZCSingleInstanceGuard& guard)
{
    if (!guard.IsHeld())
        return false;
    // Only the holder of the guard gets here, so a socket file at the path is a killed run's.
    QLocalServer::removeServer(guard.GetSocketPath());
    return m_pServer->listen(guard.GetSocketPath());
}

void ZCActivationServer::Close()
{
    if (m_pServer->isListening())
    {
        const QString path = m_pServer->fullServerName();
        m_pServer->close();
        QLocalServer::removeServer(path);
    }
}

void ZCActivationServer::OnNewConnection()
{
    while (QLocalSocket* socket = m_pServer->nextPendingConnection())
    {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine())
            {
                const QByteArray line = socket->readLine(kMaxCommandLine + 1).trimmed();
                if (line == "activate")
                    emit activateRequested();
                else if (line == "openAllIOWindows")
                    emit openAllIOWindowsRequested();
            }
            // A peer that sends a long line without a line feed is cut off.
            if (socket->bytesAvailable() > kMaxCommandLine)
                socket->abort();
        });
    }
}

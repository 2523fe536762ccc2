// The single-instance guard and the activation socket. The guard is an exclusive lock on a file of
// the user's own folder: the system drops it when its process ends, however it ends, so a killed
// run never leaves a lock that blocks the next one and no stale-lock guesswork is needed. Nothing
// is written into the file, so taking the guard asks nothing of the disk. The socket lives in a folder
// of the user's own and is created with user-only access (bound under a temporary name, made
// private, then renamed into place, so it is never reachable with wider access).
#include "zcsingleinstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "utils/zcfolderchain.h"
#include "zcstartupreport.h"

using namespace tqTarnoV12_3_0_112;

namespace {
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
    const QByteArray path = QFile::encodeName(m_LockPath);
    const auto cannotCreate = [this](int error) {
        // Say why, when the folder tells (not writable, gone); otherwise name the file and the
        // system's error.
        m_Error = "cannot create the single-instance lock " + m_LockPath.toStdString();
        if (::access(m_Folder.c_str(), W_OK | X_OK) != 0)
            m_Error += ": " + Utils::PathErrorText(m_Folder, errno);
        else if (error != 0)
            m_Error += std::string(": ") + std::strerror(error);
    };
    // A holder that ends removes the file while it still holds the lock; a process that opened
    // the file just before may then get the lock of a file that no longer has the name. It is the
    // guard only while the name still leads to it; otherwise the name is tried again.
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
        {
            cannotCreate(errno);
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return false;  // another instance holds it
            cannotCreate(error);
            return false;
        }
        struct stat held;
        struct stat named;
        if (::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
        {
            m_LockFd = fd;
            return true;
        }
        ::close(fd);
    }
    cannotCreate(0);
    return false;
}

bool ZCSingleInstanceGuard::IsHeld() const
{
    return m_LockFd >= 0;
}

void ZCSingleInstanceGuard::Release()
{
    if (m_LockFd < 0)
        return;
    // Removed while still held, then let go (see TryAcquire).
    ::unlink(QFile::encodeName(m_LockPath).constData());
    ::close(m_LockFd);
    m_LockFd = -1;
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

ZCActivationServer::ZCActivationServer(QObject* parent) : QObject(parent) {}

ZCActivationServer::~ZCActivationServer()
{
    Close();
}

bool ZCActivationServer::Listen(const ZCSingleInstanceGuard& guard)
{
    if (!guard.IsHeld() || m_ListenFd >= 0)
        return false;
    const std::string path = guard.GetSocketPath().toLocal8Bit().toStdString();
    const std::string temporary = path + ".new";
    sockaddr_un address;
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    if (temporary.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, temporary.c_str(), temporary.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // Only the holder of the guard gets here, so files at these paths are a killed run's.
    ::unlink(temporary.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::chmod(temporary.c_str(), 0600) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0 || ::listen(fd, 8) != 0)
    {
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    m_ListenFd = fd;
    m_Path = path;
    m_pListenNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_pListenNotifier, &QSocketNotifier::activated, this, &ZCActivationServer::OnNewConnection);
    return true;
}

void ZCActivationServer::Close()
{
    while (!m_Peers.empty())
        ClosePeer(m_Peers.back()->m_Fd);
    if (m_ListenFd < 0)
        return;
    delete m_pListenNotifier;
    m_pListenNotifier = nullptr;
    ::close(m_ListenFd);
    m_ListenFd = -1;
    ::unlink(m_Path.c_str());
    m_Path.clear();
}

void ZCActivationServer::OnNewConnection()
{
    for (;;)
    {
        const int fd = ::accept4(m_ListenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;  // nothing more waiting (or the peer went away before it was taken)
        auto peer = std::make_unique<Peer>();
        peer->m_Fd = fd;
        peer->m_pNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(peer->m_pNotifier, &QSocketNotifier::activated, this, [this, fd] { OnReadable(fd); });
        m_Peers.push_back(std::move(peer));
    }
}

void ZCActivationServer::OnReadable(int fd)
{
    auto it =
        std::find_if(m_Peers.begin(), m_Peers.end(), [fd](const std::unique_ptr<Peer>& p) { return p->m_Fd == fd; });
    if (it == m_Peers.end())
        return;
    Peer& peer = **it;
    bool ended = false;
    char buffer[256];
    for (;;)
    {
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n > 0)
        {
            peer.m_Pending.append(buffer, static_cast<int>(n));
            // A peer that sends a long line without a line feed is cut off.
            if (peer.m_Pending.size() > 4 * kMaxCommandLine && !peer.m_Pending.contains('\n'))
            {
                ended = true;
                break;
            }
            continue;
        }
        ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    int newline;
    while ((newline = peer.m_Pending.indexOf('\n')) >= 0)
    {
        const QByteArray line = peer.m_Pending.left(newline).trimmed();
        peer.m_Pending.remove(0, newline + 1);
        if (line == "activate")
            emit activateRequested();
        else if (line == "openAllIOWindows")
            emit openAllIOWindowsRequested();
    }
    if (ended || peer.m_Pending.size() > kMaxCommandLine)
        ClosePeer(fd);
}

void ZCActivationServer::ClosePeer(int fd)
{
    auto it =
        std::find_if(m_Peers.begin(), m_Peers.end(), [fd](const std::unique_ptr<Peer>& p) { return p->m_Fd == fd; });
    if (it == m_Peers.end())
        return;
    // The notifier may be the one whose signal runs this: it goes once the signal returns.
    (*it)->m_pNotifier->setEnabled(false);
    (*it)->m_pNotifier->deleteLater();
    ::close(fd);
    m_Peers.erase(it);
}

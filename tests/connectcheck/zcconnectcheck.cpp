// The failed-connect check shared by the test programs and the benchmarks.
#include "zcconnectcheck.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace ZCConnectCheck {
namespace {

std::atomic<Reaction> g_Reaction{nullptr};
std::atomic<QtMessageHandler> g_Previous{nullptr};
std::atomic<bool> g_Installed{false};

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The message goes on as before (printed, or to a test that collects warnings) first, so the
    // failure is reported after the text that names the signal.
    if (const QtMessageHandler previous = g_Previous.load())
        previous(type, context, message);
    if (IsConnectFailure(type, message))
        if (const Reaction reaction = g_Reaction.load())
            reaction(message);
}

}  // namespace

bool IsConnectFailure(QtMsgType type, const QString& message)
{
    if (type != QtWarningMsg && type != QtCriticalMsg)
        return false;
    return message.startsWith(QLatin1String("QObject::connect:")) ||
           message.startsWith(QLatin1String("QObject::connect(")) ||
           message.contains(QLatin1String("No such signal")) || message.contains(QLatin1String("No such slot"));
}

Reaction Install(Reaction reaction)
{
    const Reaction before = g_Reaction.exchange(reaction);
    if (!g_Installed.exchange(true))
        g_Previous.store(qInstallMessageHandler(&Handle));
    return before;
}

void Abort(const QString& message)
{
    std::fprintf(stderr, "failed connect, the run stops: %s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    std::abort();
}

}  // namespace ZCConnectCheck

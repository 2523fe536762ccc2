// SIGTERM, SIGINT and SIGHUP end the program the way a close does: the signal is carried out of the
// handler through a pipe and acted on in the event loop (all windows closed, the loop ended). The
// handlers are installed at the very start of the program, so a signal that arrives before the
// event loop runs is kept and honoured at the next step of the start-up instead of being lost.
// SIGXFSZ is ignored from the same moment: a write past a file-size limit then fails with EFBIG and
// is reported as any failed save, where the signal would end the program mid-write.
#pragma once

#include <QObject>

class QSocketNotifier;

class ZCTerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit ZCTerminationSignals(QObject* parent = nullptr);
    ~ZCTerminationSignals() override;

    // Installs the handlers and the pipe, and ignores SIGXFSZ (once per process; later calls do nothing). They stay
    // installed until the process ends, so a signal during the tear-down cannot cut it short.
    static void Install();
    // True once SIGTERM, SIGINT or SIGHUP arrived.
    static bool IsTerminationRequested();
    // The first termination signal that arrived; 0 when none did.
    static int GetTerminationSignal();
    // Waits for one character on the file descriptor (standard input) or for a termination signal,
    // whichever comes first. True when a character (or the end of the input) was read.
    static bool WaitForInputOrTermination(int fd);

signals:
    void terminationRequested();

private:
    void OnSignalReadable();

    QSocketNotifier* m_pNotifier = nullptr;
};

// SIGTERM and SIGINT end the program the way a close does: the signal is carried out of the
// handler through a pipe and acted on in the event loop (all windows closed, the loop ended).
#pragma once

#include <QObject>

#include <atomic>

class QSocketNotifier;

class ZCTerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit ZCTerminationSignals(QObject* parent = nullptr);
    ~ZCTerminationSignals() override;

    // True once SIGTERM or SIGINT arrived.
    static bool IsTerminationRequested();

signals:
    void terminationRequested();

private:
    void OnSignalReadable();

    QSocketNotifier* m_pNotifier = nullptr;
};

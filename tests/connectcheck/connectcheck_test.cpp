// The failed-connect check as every test program has it: a connect that Qt refuses fails the test
// that made it, and nothing else does; the benchmarks' reaction stops the program.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QObject>
#include <QThread>

#include "zcconnectcheck.h"

namespace {

// A record no one registered with Qt's type system, so a queued connection cannot copy it.
struct ZSUnregistered
{
    int m_Field = 0;
};

class ZCCheckSender : public QObject
{
    Q_OBJECT
signals:
    void valueChanged(int value);
    void recordSent(ZSUnregistered record);
public slots:
    void Take(int value) { m_Value = value; }

public:
    int m_Value = 0;
};

// Connects by name as the views did before they connected typed.
using BadConnect = void (*)(ZCCheckSender& sender, ZCCheckSender& receiver);

struct BadConnectCase
{
    const char* m_Name;
    BadConnect m_Connect;
    const char* m_Warning;  // part of what Qt prints and the failure must carry
};

const BadConnectCase kBadConnects[] = {
    {"a signal the sender does not have",
     [](ZCCheckSender& s, ZCCheckSender& r) {
         QObject::connect(&s, SIGNAL(userSRChanged(uint32_t)), &r, SLOT(Take(int)));
     },
     "No such signal"},
    {"a slot the receiver does not have",
     [](ZCCheckSender& s, ZCCheckSender& r) { QObject::connect(&s, SIGNAL(valueChanged(int)), &r, SLOT(Gone(int))); },
     "No such slot"},
    {"a signal with other arguments",
     [](ZCCheckSender& s, ZCCheckSender& r) {
         QObject::connect(&s, SIGNAL(valueChanged(QString)), &r, SLOT(Take(int)));
     },
     "No such signal"},
    {"no sender",
     [](ZCCheckSender&, ZCCheckSender& r) {
         QObject::connect(static_cast<QObject*>(nullptr), SIGNAL(valueChanged(int)), &r, SLOT(Take(int)));
     },
     "QObject::connect"},
    {"a queued argument of a type Qt cannot copy",
     [](ZCCheckSender& s, ZCCheckSender& r) {
         QObject::connect(&s, SIGNAL(recordSent(ZSUnregistered)), &r, SLOT(deleteLater()), Qt::QueuedConnection);
         emit s.recordSent(ZSUnregistered());
     },
     "Cannot queue arguments"},
};

TEST(ConnectCheck, EachRefusedConnectFailsTheTestThatMadeIt)
{
    for (const BadConnectCase& c : kBadConnects)
    {
        SCOPED_TRACE(c.m_Name);
        ZCCheckSender sender;
        ZCCheckSender receiver;
        EXPECT_NONFATAL_FAILURE(c.m_Connect(sender, receiver), c.m_Warning);
    }
}

TEST(ConnectCheck, GoodConnectsAndOtherWarningsPass)
{
    ZCCheckSender sender;
    ZCCheckSender receiver;
    EXPECT_TRUE(QObject::connect(&sender, SIGNAL(valueChanged(int)), &receiver, SLOT(Take(int))));
    EXPECT_TRUE(QObject::connect(&sender, &ZCCheckSender::valueChanged, &receiver, &ZCCheckSender::Take));
    qWarning("a warning about something else: no such file");
    emit sender.valueChanged(7);
    EXPECT_EQ(receiver.m_Value, 7);
    EXPECT_FALSE(ZCConnectCheck::IsConnectFailure(QtInfoMsg, QStringLiteral("QObject::connect: No such signal")));
    EXPECT_FALSE(ZCConnectCheck::IsConnectFailure(QtWarningMsg, QStringLiteral("QFile::open: No such file")));
}

TEST(ConnectCheckDeathTest, BenchmarksStopAtARefusedConnect)
{
    EXPECT_DEATH(
        {
            ZCConnectCheck::Install(&ZCConnectCheck::Abort);
            ZCCheckSender sender;
            ZCCheckSender receiver;
            QObject::connect(&sender, SIGNAL(userSRChanged(uint32_t)), &receiver, SLOT(Take(int)));
        },
        "failed connect, the run stops: QObject::connect: No such signal");
}

}  // namespace

#include "connectcheck_test.moc"

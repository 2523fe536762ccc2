// The main window's session state: the conversion wait and the close and ownership flags.
#include "zcmainwndsessions.h"

#include <QProgressDialog>
#include <QWidget>

#include "commonutils_sessions.h"
#include "zimainwndoperations.h"

namespace
{
constexpr int kProgressConvertingSession = 4;
}  // namespace

ZCMainWndSessions::ZCMainWndSessions(ZIMainWndOperations& window) : m_Window(window)
{
    m_Bound.setSingleShot(true);
    m_Bound.setInterval(kConversionBoundMs);
    connect(&m_Bound, &QTimer::timeout, this, [this] {
        // The engine never said it had finished: the load is given up, not left waiting for ever.
        const QString path = m_PendingPath;
        m_PendingPath.clear();
        m_PendingOptions.clear();
        EndWait();
        emit conversionTimedOut(path);
    });
}

ZCMainWndSessions::~ZCMainWndSessions()
{
    delete m_pIndicator.data();
}

QString ZCMainWndSessions::ProgressMessageText(int kind, const QString& fileName)
{
    switch (kind)
    {
    case 0:
        return tqMixerAppUtils::MakeTitleWithFileName(QStringLiteral("Loading Session: "), fileName);
    case 1:
        return tqMixerAppUtils::MakeTitleWithFileName(QStringLiteral("Loading Template: "), fileName);
    case 2:
        return QStringLiteral("Loading Configuration");
    case 3:
        return QStringLiteral("Please Wait...");
    case kProgressConvertingSession:
        return QStringLiteral("Converting session, Please Wait...");
    default:
        return QString();
    }
}

void ZCMainWndSessions::BeginConversionWait(const QString& path, const std::vector<uint8_t>& loadOptions)
{
    m_PendingPath = path;
    m_PendingOptions = loadOptions;
    if (!m_pIndicator)
    {
        // The engine reports no steps of a conversion, only its end: the bar runs without a value.
        m_pIndicator = new QProgressDialog(m_Window.DialogParent());
        m_pIndicator->setObjectName(QStringLiteral("SessionConversionWait"));
        m_pIndicator->setWindowModality(Qt::WindowModal);
        m_pIndicator->setCancelButton(nullptr);
        m_pIndicator->setRange(0, 0);
        m_pIndicator->setMinimumDuration(0);
        m_pIndicator->setAutoReset(false);
        m_pIndicator->setAutoClose(false);
    }
    m_pIndicator->setWindowTitle(ProgressMessageText(kProgressConvertingSession, QString()));
    m_pIndicator->setLabelText(ProgressMessageText(kProgressConvertingSession, QString()) + "\n" +
                               tqMixerAppUtils::MakeTitleWithFileName(QString(), path));
    m_pIndicator->show();
    m_Bound.start();
}

bool ZCMainWndSessions::TakePendingLoad(QString& path, std::vector<uint8_t>& loadOptions)
{
    if (m_PendingPath.isEmpty())
        return false;
    path = m_PendingPath;
    loadOptions = m_PendingOptions;
    m_PendingPath.clear();
    m_PendingOptions.clear();
    EndWait();
    return true;
}

void ZCMainWndSessions::EndWait()
{
    m_Bound.stop();
    if (m_pIndicator)
        m_pIndicator->hide();
}

// Qt's own messages while an object of this class lives, handed on to the handler before it as
// well, so a test can say that a step printed no warning of a kind.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class ZCQtWarnings
{
public:
    ZCQtWarnings()
    {
        s_pActive = this;
        m_Previous = qInstallMessageHandler(&Handle);
    }
    ~ZCQtWarnings()
    {
        qInstallMessageHandler(m_Previous);
        s_pActive = nullptr;
    }
    bool Contains(const QString& part) const
    {
        for (const QString& m : m_Messages)
            if (m.contains(part))
                return true;
        return false;
    }

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (s_pActive)
        {
            s_pActive->m_Messages << message;
            if (s_pActive->m_Previous)
                s_pActive->m_Previous(type, context, message);
        }
    }
    static inline ZCQtWarnings* s_pActive = nullptr;
    QtMessageHandler m_Previous = nullptr;
    QStringList m_Messages;
};

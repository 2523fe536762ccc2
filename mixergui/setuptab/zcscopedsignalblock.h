// Blocks an object's signals for a scope and puts back the state it had before: a refill of a
// combo box or a line edit then never raises the owner's change handlers, and a caller that had
// already blocked them finds them still blocked.
#pragma once

#include <QObject>

class ZCScopedSignalBlock
{
public:
    explicit ZCScopedSignalBlock(QObject* object)
        : m_pObject(object),
          m_bWasBlocked(object ? object->signalsBlocked() : false)
    {
        if (m_pObject)
            m_pObject->blockSignals(true);
    }
    ~ZCScopedSignalBlock()
    {
        if (m_pObject)
            m_pObject->blockSignals(m_bWasBlocked);
    }
    ZCScopedSignalBlock(const ZCScopedSignalBlock&) = delete;
    ZCScopedSignalBlock& operator=(const ZCScopedSignalBlock&) = delete;

private:
    QObject* m_pObject;
    bool m_bWasBlocked;
};

// One change of the main window's top bar that the pop-up windows' own top bars repeat, by kind:
// 0 and 1 the session texts, 2 the update value, 3 the snapshot menu enabled or not, 4 an
// indicator (its number in m_Index), 5 the preset name.
#pragma once

#include <QMetaType>
#include <QString>

struct ZSTopBarUpdate
{
    int m_UpdateType = 0;
    int m_Value = 0;
    QString m_Text;
    int m_Index = 0;
};
static_assert(sizeof(ZSTopBarUpdate) == 24, "kind, value, text and index");
Q_DECLARE_METATYPE(ZSTopBarUpdate)

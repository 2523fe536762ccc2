// The deliberate cases the look check lets pass. Keep it short: every entry says why the case is
// meant to look so. A page, widget or fault of "*" stands for any.
#include "zclookcheck.h"

#include <vector>

namespace look
{

namespace
{

struct ZSAllowed
{
    const char* m_Page;
    const char* m_Widget;
    const char* m_What;  // the fault's start
    const char* m_Why;
};

const std::vector<ZSAllowed> kAllowed = {
    {"*", "prPage_message", "elided text", "the wizard's progress texts end in an ellipsis: work in progress, not a cut"},
    {"*", "treeView", "cell text does not fit",
     "Qt's file dialog cuts its long date column; the user widens the column or the dialog"},
};

bool Matches(const char* pattern, const QString& value, bool prefix)
{
    const QString p = QString::fromUtf8(pattern);
    if (p == QLatin1String("*"))
        return true;
    return prefix ? value.startsWith(p) : value == p;
}

}  // namespace

bool Allowed(const QString& page, const QString& widget, const QString& what)
{
    for (const ZSAllowed& entry : kAllowed)
        if (Matches(entry.m_Page, page, false) && Matches(entry.m_Widget, widget, false) &&
            Matches(entry.m_What, what, true))
            return true;
    return false;
}

}  // namespace look

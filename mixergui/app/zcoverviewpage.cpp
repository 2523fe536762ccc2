// The overview page's GUI-thread events (see zcoverviewpage.h).
#include "zcoverviewpage.h"

#include "zcguicustomevent.h"

// Takes an application event apart for the tab's HandleGUIEvent, which gets type, surface record,
// kind and engine struct; a foreign event goes to the base.
void ZCOverviewPage::customEvent(QEvent* event)
{
    const ZCGUICustomEvent* guiEvent = ZCGUICustomEvent::FromEvent(event);
    if (guiEvent == nullptr)
    {
        ZCOverviewTab::customEvent(event);
        return;
    }
    HandleGUIEvent(guiEvent->GetNotificationType(), guiEvent->GetSurfaceControlInfo(), guiEvent->GetEventKind(),
                   guiEvent->GetMixerBasicStruct());
}

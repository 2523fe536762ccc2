// The KQ4 console's PATCH page: the sub views this console offers, the corner picture of each,
// and the page's first state once the GUI builder has handed it its panels and grid frame.
#pragma once

#include <QString>

#include <map>

#include "ipatchtab.h"

class ZCPatchTab_KQ4 : public IPatchTab
{
    Q_OBJECT
public:
    ZCPatchTab_KQ4(ZCMainWndInterface* mainWnd, ZCMainWndEvents* signalEmitter, int windowFlags);
    ~ZCPatchTab_KQ4() override;

    void SetAllMatrixViewProperties() override;
    int CompleteInitialization() override;
    void RegisterSubViews() override;

    const std::map<int, QString>& SubViewCaptions() const { return m_SubViewCaptions; }
    const std::map<int, QString>& SubViewCornerImages() const { return m_SubViewCornerImages; }

private:
    std::map<int, QString> m_SubViewCaptions;
    std::map<int, QString> m_SubViewCornerImages;
};

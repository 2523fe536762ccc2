// The CHANNEL page: the native window into which the engine draws its channel strip, the requests
// that show and hide that view as the page comes and goes, and the current channel's preset-name
// notices passed on to the top bar.
#pragma once

#include "zcgeneraltabpage.h"

class QWidget;
class ZCGUIMask;
class ZCMainWndInterface;

class ZCChannelTab : public ZCGeneralTabPage
{
    Q_OBJECT
public:
    static constexpr uint16_t kPageId = eSurfaceView_Channel;

    explicit ZCChannelTab(ZCMainWndInterface* mainWnd, QWidget* parent = nullptr);

    // The page becomes the current view: the engine draws into the frame's native window.
    int ActivateView() override;
    // The page leaves: the engine hides its view.
    int DeactivateView() override;
    int NotifyView_SurfaceCInfo(const ZSSurfaceControlInfo* info, int notificationType) override;
    void NotifyView_MixerStruct(const tqMixerNS::ZSMixerBasicStruct* record, int notificationType) override;

    QWidget* GetChannelFrameWidget() const { return m_pChannelFrameWidget; }
    // The cover shown while the console is offline; hidden otherwise.
    QWidget* GetMaskWidget() const;

protected:
    void customEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Moves the frame's native window into the window the page now lies in.
    void KeepFrameInThePagesWindow();

    ZCMainWndInterface* m_pMainWndInterface;
    ZCGUIMask* m_pMask;
    QWidget* m_pChannelFrameWidget;
};

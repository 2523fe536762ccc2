// A selector panel of the patch tab beside or above the grid: two scroll buttons around the
// scrollable buttons. It knows nothing of sub views or devices; it shows the lists it is given,
// reports clicks by button id and reports its scroll position.
#pragma once

#include <QFrame>

#include <cstdint>
#include <vector>

#include "zcmixerallgetter.h"
#include "zsselectorbtn.h"

class QBoxLayout;
class QToolButton;
class ZCMainWndEvents;
class ZCMainWndInterface;
class ZCScrollableBtnPanel;

class ZCSubViewPanel : public QFrame, public ZCMixerParamGetter
{
    Q_OBJECT

public:
    ZCSubViewPanel(bool vertical, int spacing, ZCMainWndInterface* mainWnd, ZCMainWndEvents* signalEmitter,
                   QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    virtual void Init();
    virtual void Reserved() {}
    // Scrolls to the position when the panel accepts it: 0 up to the buttons the strip has room for
    // less the visible ones (10 vertical, 6 horizontal with room for sixteen); others are ignored.
    virtual void SetScrollPos(int pos);

    void SetButtons(const std::vector<ZSSelectorBtn>& list);
    int CheckBtn(int id);
    void SetScrollEnabled(bool enabled) { m_bScrollEnabled = enabled; }
    void SetMultiSelect(bool multi);
    void SetMainViewId(int id);
    int GetScrollPos() const { return m_ScrollPos; }
    int GetMainViewId() const { return m_MainViewId; }
    ZCScrollableBtnPanel* ScrollableBtnPanel() const { return m_pScrollableBtnPanel; }
    QToolButton* UpButton() const { return m_pUpBtn; }
    QToolButton* DownButton() const { return m_pDownBtn; }

    // ZCMixerParamGetter
    int GetParam(tqMixerNS::ZSMixerParam* param) override;

signals:
    void panelButtonClicked(int32_t btnId);
    void scrollPosChanged(int32_t btnIndex);

public slots:
    void OnPanelButtonClicked(int btnId);
    void OnScrollUpButtonClicked();
    void OnScrollDownButtonClicked();
    void HandleMouseWheelEvent(bool forward);

private:
    void Step(int delta);

    bool m_bScrollEnabled = false;
    int m_MainViewId = 0;
    ZCMainWndInterface* m_pMainWndInterface;
    int m_ScrollPos = 0;
    bool m_bVertical;
    int m_Spacing;
    QToolButton* m_pUpBtn = nullptr;
    ZCScrollableBtnPanel* m_pScrollableBtnPanel = nullptr;
    QToolButton* m_pDownBtn = nullptr;
    QBoxLayout* m_pOuterLayout = nullptr;
    QBoxLayout* m_pInnerLayout = nullptr;
};

// The buttons of a patch selector panel, laid out in a graphics scene along the panel's axis and
// scrolled one button at a time. A panel shows six buttons (vertical) or ten (horizontal); the
// scene has room for every button of the list, at least sixteen.
#pragma once

#include <QGraphicsView>

#include <cstdint>
#include <vector>

#include "zsselectorbtn.h"

class QButtonGroup;
class QToolButton;
class ZCSubViewPanel;

class ZCScrollableBtnPanel : public QGraphicsView
{
    Q_OBJECT

public:
    static constexpr int kButtonSize = 79;
    static constexpr int kSceneButtons = 16;

    ZCScrollableBtnPanel(bool vertical, int spacing, ZCSubViewPanel* owner);
    ~ZCScrollableBtnPanel() override;

    virtual QToolButton* CreateButton(const ZSSelectorBtn& record);
    virtual void Init();
    virtual void RefreshBtns(const std::vector<ZSSelectorBtn>& list);
    virtual void ScrollToPos(int pos);
    virtual int GetVisibleBtnCount() const { return m_bVertical ? 6 : 10; }

    // The group's button with the id checked; -1 when the group has none.
    int CheckBtn(int id);
    void SetMultiSelect(bool multi);
    void SetMainViewId(int id) { m_MainViewId = id; }
    int MainViewId() const { return m_MainViewId; }
    QButtonGroup* ButtonGroup() const { return m_pBtnGrp; }
    // Buttons the scene holds room for: the last list's length, at least sixteen.
    int SceneButtonCount() const { return m_SceneButtons; }

signals:
    void mouseWheelMoved(bool forward);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void SetSceneRoom(int buttons);
    QPointF PositionOf(int index) const;

    int m_MainViewId = 0;
    bool m_bVertical;
    int m_Spacing;
    QButtonGroup* m_pBtnGrp;
    ZCSubViewPanel* m_pOwner;
    int m_SceneButtons = kSceneButtons;
};

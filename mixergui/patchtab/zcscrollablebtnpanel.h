// The buttons of a patch selector panel, laid out along the panel's axis and scrolled one button at
// a time. A panel shows six buttons (vertical) or ten (horizontal); it has room for every button of
// the list, at least sixteen. The buttons are plain children of the scrolled strip: no graphics
// scene, and no window of their own each.
#pragma once

#include <QScrollArea>

#include <cstdint>
#include <vector>

#include "zsselectorbtn.h"

class QButtonGroup;
class QToolButton;
class ZCSubViewPanel;

class ZCScrollableBtnPanel : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int kButtonSize = 79;
    static constexpr int kRoomButtons = 16;

    ZCScrollableBtnPanel(bool vertical, int spacing, ZCSubViewPanel* owner);
    ~ZCScrollableBtnPanel() override;

    // A button of the record, made on the strip (after Init) but not yet placed on it.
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
    // Makes the buttons of the list given last, with the checks given since, unless they are made.
    void EnsureButtons();
    bool ButtonsMade() const { return m_bButtonsMade; }
    // The group of the buttons with an id (made first).
    QButtonGroup* ButtonGroup();
    // How many buttons of the list are in the group, made or not.
    int GroupButtonCount() const;
    // Buttons the strip holds room for: the last list's length, at least sixteen.
    int ButtonRoom() const { return m_RoomButtons; }
    // The buttons on the strip (made first; the placeholders until the first list), in order.
    const std::vector<QToolButton*>& Buttons();
    // The strip the buttons sit on.
    QWidget* Strip() const { return m_pStrip; }

signals:
    void mouseWheelMoved(bool forward);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetRoom(int buttons);
    QPoint PositionOf(int index) const;
    void AddButton(QToolButton* button);
    // Makes the buttons of m_Records on the strip, in the window's tab order where the strip stands.
    void MakeButtons();

    int m_MainViewId = 0;
    bool m_bVertical;
    int m_Spacing;
    QButtonGroup* m_pBtnGrp;
    ZCSubViewPanel* m_pOwner;
    QWidget* m_pStrip = nullptr;
    std::vector<QToolButton*> m_Buttons;
    int m_RoomButtons = kRoomButtons;
    // The list the buttons show (made or not); the placeholders until the first list.
    std::vector<ZSSelectorBtn> m_Records;
    bool m_bButtonsMade = false;
    // The ids checked before the buttons were made, as the group would hold them, the last checked
    // last.
    std::vector<int> m_PendingChecks;
};

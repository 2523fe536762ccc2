// The program's push button: an integer identity that style sheets can set, touch handling of its
// own (a second finger works while another touch is held), drag-off for detaching tabs, and
// separate signals for Shift-clicks, double clicks and context-menu requests.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QPushButton>

#include <cstdint>

class ZCQCustomPushButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(int buttonId READ buttonId WRITE setButtonId STORED true DESIGNABLE true SCRIPTABLE true)

public:
    // Manhattan distance the pointer must travel with the left button held before a drag starts.
    static constexpr int kDragThreshold = 80;
    // Size of the cursor image made from the grabbed parent while dragging.
    static constexpr int kDragImageWidth = 250;
    static constexpr int kDragImageHeight = 175;

    explicit ZCQCustomPushButton(QWidget* parent = nullptr);
    ~ZCQCustomPushButton() override;

    int buttonId() const { return m_nButtonId; }
    void setButtonId(int id) { m_nButtonId = id; }

    void SetDragEnabled(bool enabled) { m_bDragEnabled = enabled; }
    bool IsDragEnabled() const { return m_bDragEnabled; }
    void SetDoubleClickSignalEnabled(bool enabled) { m_bDoubleClickSignalEnabled = enabled; }
    bool IsDoubleClickSignalEnabled() const { return m_bDoubleClickSignalEnabled; }
    bool IsDragging() const { return m_bDragging; }
    // Where, on the screen, the last drag let go of the button.
    QPoint DropPoint() const { return m_DropPoint; }

signals:
    void shiftClicked();
    void pushBtnTouchBegin();
    void pushBtnTouchEnd();
    void ctrlKeyLeftClick();
    void doubleClicked();
    void buttonDragged(int32_t btnId);

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void HandleTouch(class QTouchEvent* e);
    void PostSyntheticMouse(bool press, const QPoint& localPos);

    QWidget* m_pConstructionParent;
    int m_nButtonId = -1;
    bool m_bDragEnabled = false;
    QPoint m_pressPos;
    bool m_bDragging = false;
    QPoint m_DropPoint;
    bool m_bDoubleClickSignalEnabled = true;
    QPixmap m_dragImage;
};

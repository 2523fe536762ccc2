// A container that takes keyboard focus while the pointer is over it and switches between two
// style sheets with it, so a menu entry lights up under the mouse and under the keyboard alike.
// The style sheets are the dynamic properties "hover_style" and "nonhover_style"; the widget sets
// "hover_aware" for style-sheet selectors.
#pragma once

#include <QWidget>

class ZCHoverAwareWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZCHoverAwareWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ZCHoverAwareWidget() override;

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void ApplyStyleProperty(const char* name);
};

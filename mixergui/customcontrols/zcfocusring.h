// The keyboard focus made visible: the program's buttons and fields are drawn from pictures with
// their borders switched off, so the style's own focus rectangle never shows and a user moving
// with Tab cannot see where the focus went. One ring, drawn inside the focused widget's window
// around that widget, follows the focus while it moves by keyboard and goes when the pointer
// takes over, as a browser shows its focus only to keyboard users.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

class ZCFocusRing : public QObject
{
    Q_OBJECT

public:
    // Watches the application's focus while it lives; one per application is enough.
    explicit ZCFocusRing(QObject* parent = nullptr);
    ~ZCFocusRing() override;

    // The widget the ring is drawn around, or nullptr while no ring shows.
    QWidget* Target() const;
    // The ring's rectangle in global coordinates; empty while no ring shows.
    QRect GlobalRect() const;

    static constexpr int kWidth = 2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow(QWidget* target);
    void Place();

    QPointer<QWidget> m_pTarget;
    QPointer<QWidget> m_pRing;  // a child of the target's window, gone with that window
};

// A section button of the scope and recall-safe selector. Its images carry no words, and the
// selector clears every button's text on each refresh, so the button paints its section's caption
// over its image itself: a user tells Preamp from EQ or Mute at a glance, in every state.
#pragma once

#include <QPushButton>

class ZCSectionButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ZCSectionButton(const QString& caption, QWidget* parent = nullptr);

    QString GetCaption() const { return m_Caption; }
    // The caption's colour in the button's present state: the disabled text colour when disabled,
    // the secondary text colour on an unchecked tile, the primary text colour otherwise.
    QColor CaptionColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_Caption;
};

// A numeric field whose value the user drags up and down (or left and right) with the mouse, in
// steps of a fixed number of pixels; it can also be typed after a double click. Values outside the
// range, or with more decimals than allowed, are never taken (unless the owner checks typed text).
#pragma once

#include "zcinlinetextedit.h"

#include <QDoubleValidator>
#include <QPoint>
#include <QString>

class ZCContinousControl : public ZCInLineTextEdit
{
    Q_OBJECT

public:
    explicit ZCContinousControl(QWidget* parent = nullptr);
    ~ZCContinousControl() override;

    // Also sets the value to the minimum (without showing or reporting it).
    void SetRange(double minimum, double maximum, double step, int decimals);
    // Shows and reports x when the range and decimals allow it; otherwise nothing changes.
    void SetValue(double x);
    double GetValue() const { return m_dValue; }

    void SetOrientation(Qt::Orientation orientation) { m_orientation = orientation; }
    Qt::Orientation GetOrientation() const { return m_orientation; }
    void SetPixelsPerStep(int pixels) { m_nPixelsPerStep = pixels > 0 ? pixels : 1; }
    int GetPixelsPerStep() const { return m_nPixelsPerStep; }
    // For an owner with its own rule for typed values (a wider one than the drag's decimals): a
    // typed text is then neither taken nor put back here, but left as typed for the owner's
    // editingFinished handler. Dragging is unchanged.
    void SetTypedTextCheckedByOwner(bool byOwner) { m_bTypedTextCheckedByOwner = byOwner; }

signals:
    void SelectionChanged(double currentValue);
    void SelectionMade(double selectedValue);
    void mousePressed(QMouseEvent* pControl);

public slots:
    void OnEditingFinished();

protected:
    void focusOutEvent(QFocusEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void enterEvent(QEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool IsAcceptable(const QString& text) const;
    QString Format(double x) const;
    // Takes the typed text when acceptable, else shows the text from before the editing again.
    void TakeTypedText();
    int DragCoordinate(const QPoint& globalPos) const;
    void RestoreCursor();

    QPoint m_pressPos;
    Qt::Orientation m_orientation = Qt::Vertical;
    int m_nLastDragCoordinate = 0;
    int m_nPixelsPerStep = 10;
    double m_dMinimum = 0;
    double m_dMaximum = 0;
    double m_dStep = 0;
    double m_dValue = 0;
    int m_nDecimals = 0;
    QDoubleValidator m_validator;
    QString m_strTextBeforeEditing;
    bool m_bTypedTextCheckedByOwner = false;
    // Whether a left press started a drag, so a release of another button moves no cursor.
    bool m_bLeftPressed = false;
    // Whether this control set the override cursor, so it is taken back exactly once, also when
    // the control goes away under the pointer.
    bool m_bOverrideCursorSet = false;
};

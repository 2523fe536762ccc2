// The look check: measures on a window's rendered image what a person sees at a glance. For every
// visible widget that shows text: the text fits its rectangle, its contrast against the pixels
// behind it, one font family and no fixed-width or bitmap font; every disabled control's outline
// against what lies around it; no visible child overlapping a
// sibling or sticking out of its parent; every dialog dark and titled. Each fault names the page,
// the widget, what is wrong and the measured value. Deliberate cases are in one allow-list
// (zclookallow.cpp).
#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>

#include <vector>

class QWidget;

namespace look {

struct ZSLookFault
{
    QString m_Page;    // the page, dialog or menu the fault was seen on
    QString m_Widget;  // the widget's name (object name, else class and text)
    QString m_What;    // what is wrong
    QString m_Value;   // the measured value
};

// The contrast ratio of two colours (1 to 21), relative luminances as the web's readability rules
// define them.
double ContrastRatio(const QColor& a, const QColor& b);
double RelativeLuminance(const QColor& c);

// The contrast of the text drawn in `rect` of `image`: the text's colour is the pixel that stands
// furthest from the rectangle's commonest colour; the background is measured slice by slice (each
// about two characters wide), so text drawn partly over an image is measured where it is worst.
// 0 when the rectangle holds no pixel.
double MeasuredTextContrast(const QImage& image, const QRect& rect, int sliceWidth);

// The family the font resolves to, the one the look guide names.
QString ExpectedFamily();

class ZCLookCheck
{
public:
    // Checks `window` (a top-level widget, shown) as it is rendered now and adds its faults.
    // `page` names it in each fault.
    void Check(QWidget* window, const QString& page);
    const std::vector<ZSLookFault>& Faults() const { return m_Faults; }
    // The last window's rendered image.
    const QImage& LastImage() const { return m_Image; }
    // Each fault as "page | widget | what | value", one a line.
    QString Report() const;

    // A widget's name in a fault: its object name, else its class and the start of its text.
    static QString WidgetName(const QWidget* w);

private:
    void CheckWidget(QWidget* w);
    void CheckTexts(QWidget* w);
    void CheckText(QWidget* w, const QString& text, const QRect& box, const QRect& textRect, int flags,
                   bool elidesOnPurpose);
    void CheckFont(QWidget* w);
    // A disabled control's edge (border, else face) against what lies around it.
    void CheckOutline(QWidget* w);
    void CheckChildren(QWidget* w);
    void CheckDialog(QWidget* window);
    void Add(const QWidget* w, const QString& what, const QString& value);

    QString m_Page;
    QWidget* m_pWindow = nullptr;
    QImage m_Image;
    std::vector<ZSLookFault> m_Faults;
    std::vector<int> m_FaultWindows;  // the window each fault was seen in
    QPointer<QWidget> m_pLastWindow;  // null once that window is gone
    int m_WindowSerial = 0;
};

// Deliberate cases the check lets pass, each with its reason (zclookallow.cpp).
// True when a widget named `widget` on `page` may show the fault `what`.
bool Allowed(const QString& page, const QString& widget, const QString& what);

}  // namespace look

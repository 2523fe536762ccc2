// Pages the main window holds hidden at the start are styled when they are first shown instead of
// when the window first shows. Showing a window styles every widget below it, hidden ones too, and
// with style sheets that means matching their rules and reading every image they name: most of
// the window's start-up went into pages nobody sees yet.
//
// While a page waits, the style's polish of each widget in it (the window's own widgets, not the
// windows of their own a page may hold) is held back. The first time the page or a widget in it is
// shown, the whole page is polished in the order the window's show would have done it, before
// anything of it is painted; its layouts then settle before the paint. A page inside it that waits
// on its own is left for its own first show.
#pragma once

#include <QObject>
#include <QPointer>
#include <QVector>

class QEvent;
class QWidget;

class ZCDeferredPolish : public QObject
{
public:
    // The one watch of the application (made on first use; the application object must exist).
    static ZCDeferredPolish& Instance();

    // The page (and everything in it) waits for its first show. Call while the page is hidden and
    // before its window is shown; a visible page, or one already polished, is polished as usual.
    void Defer(QWidget* page);

    // Whether the page still waits.
    bool IsWaiting(const QWidget* page) const;

    // Sets the widget's own style sheet; in a waiting page, just before the page is polished. Set
    // at once, the sheet restyles the widget there and then, which reads every image it names.
    void SetStyleSheet(QWidget* widget, const QString& sheet);

    bool eventFilter(QObject* object, QEvent* event) override;

private:
    ZCDeferredPolish();

    // The waiting page that holds the widget, in the same window; nullptr when none does.
    QWidget* WaitingPageOf(const QWidget* widget) const;
    void Polish(QWidget* widget);
    void Forget(QWidget* page);

    QVector<QPointer<QWidget>> m_Pages;
    bool m_bInstalled = false;
};

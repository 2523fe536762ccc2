// The process-wide toast centre: the engine asks for a toast (usually a yes-or-no question that
// must not block the console) and withdraws it again by its identifier. Open toasts stack upward
// from the bottom-right corner of the primary screen's work area, oldest at the bottom; a press
// on a button goes back to the engine as the toast answer command and closes that toast, and the
// rest close up. Toasts never time out. GUI thread only.
#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
class ZCMainWndInterface;
struct ZSMixerMsg;
struct ZSMixerMsgSurfaceData;

class ZCQtToastCenter : public QObject
{
    Q_OBJECT
public:
    static constexpr int kToastNotFound = -32;
    // Gap between stacked toasts, and from the toasts to the work area's right edge.
    static constexpr int kStackGap = 5;
    static constexpr int kRightMargin = 10;

    // The centre of the process, built on the first call with that call's main window (later
    // arguments are ignored); answers go out through that main window.
    static ZCQtToastCenter* Instance(ZCMainWndInterface* mainWnd);

    // A centre of its own, for a test: workArea stands for the primary screen's work area (the
    // screen's is used when it is empty).
    explicit ZCQtToastCenter(ZCMainWndInterface* mainWnd, std::function<QRect()> workArea = {});
    ~ZCQtToastCenter() override;

    // Shows a toast for the engine's request: title, text, one or two captions, the request
    // number, and the identifier (the record's text). Any other number of captions shows nothing.
    void PoseToast(const ZSMixerMsgSurfaceData& request);
    // Closes every open toast whose identifier is the withdrawal's text, byte for byte.
    void DismissToast(const ZSMixerMsg& withdrawal);

    // The widget a toast belongs to, found by the toast's identifier; null for a toast of the
    // stack. A toast that belongs to a widget stands beside it (inside its screen's work area),
    // carries its title as its window title, moves with it and closes when it hides or goes.
    using ZTAnchorFinder = std::function<QWidget*(const QString& identifier)>;
    void SetAnchorFinder(ZTAnchorFinder finder);

    // The open toasts, oldest first.
    QList<QWidget*> GetToasts() const;
    // Takes a toast out of the stack: 0, or kToastNotFound when it is not in it.
    int RemoveToast(QWidget* toast);
    // Places every open toast against the current work area.
    void LayoutToasts();

    // Gap between a toast and the widget it belongs to.
    static constexpr int kAnchorGap = 6;

signals:
    // After the answer of a pressed button has been sent.
    void toastButtonClicked(uint32_t request, uint32_t result);

protected:
    // Follows the widgets toasts belong to: a move of such a widget, of a widget around it or of
    // its window re-lays their toasts, a hide of it closes them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TCInternal;

    ZCMainWndInterface* m_pMainWndInterface;
    // Shared with the work-area connection, which may outlive the centre at program exit.
    std::shared_ptr<TCInternal> m_pInternal;
    ZTAnchorFinder m_AnchorFinder;
};

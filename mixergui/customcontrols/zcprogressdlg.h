// The program's one progress dialog: a long operation claims it with an owner number, reports the
// percentages in between and ends it, or the bar runs by itself from a start value to 100 over a
// given time. While one owner holds it every other owner is refused, so two operations never fight
// over the bar. Frameless, fixed in size, on top of the window it blocks, moved by dragging.
#pragma once

#include <QAbstractAnimation>
#include <QDialog>
#include <QPoint>
#include <QVariant>

class QLabel;
class QProgressBar;
class QPropertyAnimation;

class ZCProgressDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kBusy = -17;        // another owner holds the dialog
    static constexpr int kOutOfRange = -19;  // a percentage the call does not take
    static constexpr int kFree = -1;         // the owner number of a free dialog

    explicit ZCProgressDlg(QWidget* parent = nullptr);
    ~ZCProgressDlg() override;

    int Begin(int owner);
    // An in-between value, 1 to 99, from the owner; any other caller changes nothing.
    int UpdateDlgProgress(int owner, int percent);
    // The owner's end, or anyone's with -1: the bar goes back to 0 and the dialog is free.
    int End(int owner);
    // 0 to 100; at 100 a visible dialog hides.
    int UpdateProgress(int percent);
    void SetTitle(const QString& title);
    // Shows the dialog unless the owner runs silently; either way a show is pending.
    void SetHidden(bool runSilently);
    void ShowIfPending();
    void Animate(int durationMs, int startValue, int endValue);

    int GetOwner() const { return m_nOwnerId; }
    int GetValue() const;
    QProgressBar* GetBar() const { return m_pBar; }
    QLabel* GetTitleLabel() const { return m_pTitle; }
    QPropertyAnimation* GetAnimation() const { return m_pAnimation; }

signals:
    void valueChanged(int percent);
    void progressDialogHiding();

public slots:
    void OnAnimationStateChanged(QAbstractAnimation::State newState, QAbstractAnimation::State oldState);
    void OnAnimationValueChanged(const QVariant& value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // At 100 the progress is over: nothing is pending and the dialog goes.
    void Finish();

    QProgressBar* m_pBar;
    QLabel* m_pTitle;
    QPropertyAnimation* m_pAnimation;
    QPoint m_dragPos;
    bool m_bRunSilently = false;
    bool m_bShowPending = false;
    bool m_bUpdating = false;
    int m_nOwnerId = kFree;
};

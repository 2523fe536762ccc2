// The progress dialog (see zcprogressdlg.h).
#include "zcprogressdlg.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPropertyAnimation>

#include <cstdio>

#include "uiconstants.h"
#include "utils/zlog.h"
#include "zcdeferredpolish.h"

namespace {
// Read once for the whole process; an unreadable file leaves the dialogs unstyled and is not tried
// again.
const QString& ProgressStyleSheet()
{
    static const QString sheet = [] {
        QFile file(QStringLiteral(":/Resources/ZCProgressDlg.qss"));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        const QByteArray bytes = file.readAll();
        // The style text ends at the first zero byte; without one, indexOf gives -1 and the whole
        // file is used.
        const int end = bytes.indexOf('\0');
        return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
    }();
    return sheet;
}
}  // namespace

ZCProgressDlg::ZCProgressDlg(QWidget* parent) : QDialog(parent)
{
    // Frameless and on top before the form is built: changing a built, styled dialog's flags
    // restyles all of it.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ProgressDialog"));
    resize(464, 183);
    setMinimumSize(464, 183);
    setMaximumSize(464, 183);
    setContextMenuPolicy(Qt::NoContextMenu);
    m_pBar = new QProgressBar(this);
    m_pBar->setObjectName(QStringLiteral("progressBar"));
    m_pBar->setGeometry(27, 104, 412, 11);
    m_pBar->setValue(0);
    m_pTitle = new QLabel(this);
    m_pTitle->setObjectName(QStringLiteral("m_pProgressTitle"));
    m_pTitle->setGeometry(31, 36, 400, 31);
    QFont font = m_pTitle->font();
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    m_pTitle->setFont(font);
    m_pTitle->setAlignment(Qt::AlignCenter);
    m_pTitle->setText(UIConst::kStrLoadingConfiguration);
    // Shown only while an operation reports progress: styled then, so a start reads none of its
    // pictures.
    ZCDeferredPolish::Instance().Defer(this);
    ZCDeferredPolish::Instance().SetStyleSheet(this, ProgressStyleSheet());

    // The animation writes the bar's own "value" property. Its start and end here are defaults
    // that Animate replaces.
    m_pAnimation = new QPropertyAnimation(m_pBar, "value", this);
    m_pAnimation->setStartValue(0);
    m_pAnimation->setEndValue(100);
    SetTitle(UIConst::kStrPleaseWait);
    setWindowModality(Qt::WindowModal);
    setModal(true);
    connect(m_pAnimation, &QAbstractAnimation::stateChanged, this, &ZCProgressDlg::OnAnimationStateChanged);
    connect(m_pAnimation, &QVariantAnimation::valueChanged, this, &ZCProgressDlg::OnAnimationValueChanged);
    hide();
}

ZCProgressDlg::~ZCProgressDlg() = default;

// A claim never shows the dialog; that is left to SetHidden, ShowIfPending or Animate. A second
// Begin is refused with -17 even when it comes from the present owner.
int ZCProgressDlg::Begin(int owner)
{
    if (m_nOwnerId != kFree)
        return kBusy;
    m_nOwnerId = owner;
    UpdateProgress(0);
    return 0;
}

int ZCProgressDlg::UpdateDlgProgress(int owner, int percent)
{
    // The range is checked before the owner, so a stranger passing 100 gets -19 but one passing 50
    // gets 0. A 100 let through here would hide the dialog while it is still claimed.
    if (percent < 1 || percent > 99)
    {
        ZLOG(6, "This function should be called only for in between values");
        return kOutOfRange;
    }
    if (owner != m_nOwnerId)
        return 0;
    if (m_bUpdating)
    {
        // Reported again from inside the events the update let through.
        ZLOG_CAT(5, "MxCOMMON", "Don't finish to update progress bar yet.");
        return 0;
    }
    // UpdateProgress lets events run, and a handler may report again. Such a nested report is
    // dropped: if 45 arrives while 40 is being handled, the bar ends at 40.
    m_bUpdating = true;
    const int result = UpdateProgress(percent);
    m_bUpdating = false;
    return result;
}

int ZCProgressDlg::End(int owner)
{
    if (owner != m_nOwnerId && owner != kFree)
        return 0;
    // The owner is cleared only after this call, so a Begin made from the events it lets through
    // is still refused.
    UpdateProgress(100);
    m_nOwnerId = kFree;
    // Begin does not touch the bar of a hidden dialog, so without this reset the next show would
    // start with the old value.
    m_pBar->setValue(0);
    return 0;
}

// The owner is not checked here. A hidden dialog takes no value into the bar: 40 changes nothing,
// while 100 only cancels the pending show.
int ZCProgressDlg::UpdateProgress(int percent)
{
    if (percent > 100)
    {
        ZLOG(6, "Illegal percentage");
        return kOutOfRange;
    }
    if (isVisible())
    {
        // The reporting operation holds the GUI thread: let what is waiting on screen through once.
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers, 1);
        m_pBar->setValue(percent);
        // Painted at once, because a queued update would wait until the operation returns to the
        // event loop.
        repaint();
        if (percent == 100)
            Finish();
    }
    else if (percent == 100)
        m_bShowPending = false;
    return 0;
}

void ZCProgressDlg::SetTitle(const QString& title)
{
    setWindowTitle(title);
    m_pTitle->setText(title);
}

// Passing true does not hide a dialog that is already on screen.
void ZCProgressDlg::SetHidden(bool runSilently)
{
    m_bRunSilently = runSilently;
    m_bShowPending = true;
    if (!runSilently)
        show();
}

void ZCProgressDlg::ShowIfPending()
{
    if (!m_bShowPending)
        return;
    m_bRunSilently = false;
    show();
}

// Works without an owner. Starting fires OnAnimationStateChanged, which shows the dialog unless it
// runs silently. A run that ends below 100 leaves it open, and start() does nothing while an
// animation is already running.
void ZCProgressDlg::Animate(int durationMs, int startValue, int endValue)
{
    m_pAnimation->setEndValue(endValue);
    m_pAnimation->setStartValue(startValue);
    m_pAnimation->setDuration(durationMs);
    m_pAnimation->start();
}

int ZCProgressDlg::GetValue() const
{
    return m_pBar->value();
}

void ZCProgressDlg::OnAnimationStateChanged(QAbstractAnimation::State newState, QAbstractAnimation::State)
{
    // A run stopped early, say at 60, keeps the dialog. At 100 OnAnimationValueChanged may have
    // finished it already; a second Finish is harmless.
    if (newState == QAbstractAnimation::Stopped && m_pAnimation->currentValue().toInt() == 100)
        Finish();
    else if (newState == QAbstractAnimation::Running)
    {
        // Set for silent runs too, so ShowIfPending can bring the dialog up midway.
        m_bShowPending = true;
        if (!m_bRunSilently)
            show();
    }
}

void ZCProgressDlg::OnAnimationValueChanged(const QVariant& value)
{
    const int percent = value.toInt();
    m_pBar->setValue(percent);
    m_pBar->repaint();
    if (percent == 100)
        Finish();
}

void ZCProgressDlg::Finish()
{
    // Cleared before hiding, because hide() emits progressDialogHiding and a listener calling
    // ShowIfPending would otherwise reopen the dialog. The owner keeps its claim until End.
    m_bShowPending = false;
    hide();
}

void ZCProgressDlg::mousePressEvent(QMouseEvent* event)
{
    // With the frame at (500, 300), a press at (520, 310) stores (20, 10); dragging to (620, 360)
    // then moves the window to (600, 350).
    m_dragPos = event->globalPos() - frameGeometry().topLeft();
    QDialog::mousePressEvent(event);
}

void ZCProgressDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::LeftButton)
        move(event->globalPos() - m_dragPos);
}

void ZCProgressDlg::showEvent(QShowEvent* event)
{
    std::fputs("showing Dialog: \n", stdout);
    std::fflush(stdout);
    QDialog::showEvent(event);
}

void ZCProgressDlg::hideEvent(QHideEvent* event)
{
    // Sent for any hide, including one by the user, so it does not prove that 100 was reached.
    emit progressDialogHiding();
    QDialog::hideEvent(event);
}

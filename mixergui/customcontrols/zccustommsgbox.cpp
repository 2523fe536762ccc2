// The program's styled message box: argument checks, shared widgets, button and key handling,
// dragging, and the ordinary text-and-buttons layout with its link handling.
#include "zccustommsgbox.h"

#include "commonutils_system.h"
#include "modaldialogguard.h"
#include "zcdialoghooks.h"
#include "zcqcustompushbutton.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>

namespace {
QString& StyleSheetText()
{
    static QString s_text;
    return s_text;
}
bool s_bStyleSheetLoaded = false;

// Stands in the modal dialog queue for a box that a test answers: when the box's turn comes, the
// answerer answers in place of the user and nothing shows, so a scripted box keeps its place
// behind the dialogs queued before it as a shown one would.
class ZCMsgBoxAnsweredInTurn : public QDialog
{
public:
    explicit ZCMsgBoxAnsweredInTurn(ZCBaseCustomMsgBox& box) : m_Box(box) {}

    void setVisible(bool visible) override
    {
        if (visible)
            done(m_Box.exec());
        else
            QDialog::setVisible(false);
    }

private:
    ZCBaseCustomMsgBox& m_Box;
};
}  // namespace

ZCBaseCustomMsgBox::ZCBaseCustomMsgBox(QWidget* parent, const QString& text, const QStringList& captions,
                                       int defaultIndex, int escapeIndex, bool escapeAllowed, int iconType)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_strText(text),
      m_bEscapeAllowed(escapeAllowed)
{
    m_nStatus = Validate(text, captions, defaultIndex, escapeIndex, iconType);
    if (m_nStatus != eStatusOk)
        return;

    m_captions = captions;
    m_nDefaultBtnIndex = defaultIndex;
    m_nEscapeBtnIndex = escapeIndex;
    m_nIconType = iconType;
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    LoadStyleSheetOnce();
    BuildCommonWidgets();
}

ZCBaseCustomMsgBox::~ZCBaseCustomMsgBox() = default;

int ZCBaseCustomMsgBox::Validate(const QString& text, const QStringList& captions, int defaultIndex, int escapeIndex,
                                 int iconType)
{
    if (text.isEmpty())
        return eStatusEmptyText;
    if (defaultIndex < 0 || defaultIndex >= captions.size())
        return eStatusBadDefaultIndex;
    if (escapeIndex < 0 || escapeIndex >= captions.size())
        return eStatusBadEscapeIndex;
    if (static_cast<unsigned>(iconType) > 5u)
        return eStatusBadIconType;
    for (const QString& caption : captions)
    {
        if (caption.isEmpty())
            return eStatusEmptyCaption;
    }
    return eStatusOk;
}

void ZCBaseCustomMsgBox::LoadStyleSheetOnce()
{
    if (s_bStyleSheetLoaded)
        return;
    // Marked as loaded even when the file cannot be read, so later boxes do not try again.
    s_bStyleSheetLoaded = true;
    QFile file(QString::fromLatin1(kStyleSheetPath));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    StyleSheetText() = QString::fromLatin1(bytes);
}

const QString& ZCBaseCustomMsgBox::GetLoadedStyleSheet()
{
    return StyleSheetText();
}

void ZCBaseCustomMsgBox::BuildCommonWidgets()
{
    m_pLabelBackground = new QLabel(this);
    m_pLabelBackground->setObjectName(QStringLiteral("m_pLabelBackground"));
    m_pLabelBackground->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The box has no title bar: its title, the kind its glyph shows, stands in the strip above
    // the glyph and the text.
    static const char* const kTitles[] = {"Message", "Question", "Information", "Error", "Warning", "Warning"};
    setWindowTitle(QString::fromLatin1(kTitles[m_nIconType]));
    m_pTitleLabel = new QLabel(windowTitle(), this);
    m_pTitleLabel->setObjectName(QStringLiteral("m_pTitleLabel"));
    m_pTitleLabel->setGeometry(12, 6, 300, 20);

    m_pMainVerticalLayout = new QVBoxLayout();
    m_pMainVerticalLayout->setObjectName(QStringLiteral("m_pMainVerticalLayout"));
    m_pMainVerticalLayout->setContentsMargins(0, 0, 0, 0);
    m_pMainVerticalLayout->setSpacing(0);
    m_pMainVerticalLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_pMessageTextHLayout = new QHBoxLayout();
    m_pMessageTextHLayout->setObjectName(QStringLiteral("m_pMessageTextHLayout"));
    m_pMessageTextHLayout->setSpacing(0);
    m_pMessageTextHLayout->setContentsMargins(m_nIconType == 0 ? 10 : 156, 35, 0, 0);
    m_pMessageTextHLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_pMessageText = new QLabel();
    m_pMessageText->setObjectName(QStringLiteral("m_pMessageText"));
    m_pMessageText->setWordWrap(true);
    m_pMessageText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pMessageText->setText(m_strText);

    m_pBtnsHLayout = new QHBoxLayout();
    m_pBtnsHLayout->setObjectName(QStringLiteral("m_pBtnsHLayout"));
    m_pBtnsHLayout->setSpacing(kButtonSpacing);
    m_pBtnsHLayout->setContentsMargins(0, 0, 18, 10);
    m_pBtnsHLayout->setAlignment(Qt::AlignRight | Qt::AlignTop);

    for (int i = 0; i < m_captions.size() && i < kMaxButtons; ++i)
    {
        auto* button = new ZCQCustomPushButton(this);
        button->setProperty("Caption", m_captions[i]);
        // The caption is the button's text; the style sheet gives only the face and the id.
        button->setText(m_captions[i]);
        button->setAutoDefault(false);
        m_pBtnsHLayout->addWidget(button);
        m_pButtons[i] = button;
    }
}

void ZCBaseCustomMsgBox::ApplyStyleSheet()
{
    setStyleSheet(StyleSheetText());
}

void ZCBaseCustomMsgBox::ConnectButtons()
{
    for (ZCQCustomPushButton* button : m_pButtons)
    {
        if (button)
            connect(button, &QAbstractButton::clicked, this, &ZCBaseCustomMsgBox::OnMsgBoxBtnClicked);
    }
}

int ZCBaseCustomMsgBox::GetButtonCount() const
{
    int n = 0;
    for (ZCQCustomPushButton* button : m_pButtons)
        n += button ? 1 : 0;
    return n;
}

ZCQCustomPushButton* ZCBaseCustomMsgBox::GetButton(int index) const
{
    return index >= 0 && index < kMaxButtons ? m_pButtons[index] : nullptr;
}

bool ZCBaseCustomMsgBox::ButtonIdAt(int index, int& id) const
{
    const ZCQCustomPushButton* button = GetButton(index);
    if (!button)
        return false;
    id = button->buttonId();
    return true;
}

int ZCBaseCustomMsgBox::exec()
{
    // A box whose call arrives once the application is ending opens no more (ModalDialogQueue).
    if (ModalDialogQueue::Instance().IsApplicationEnding())
    {
        setResult(-1);
        return -1;
    }
    if (const ZCDialogHooks::MsgBoxAnswerer& answerer = ZCDialogHooks::GetMsgBoxAnswerer())
    {
        // The box is polished as a shown box would be, so the style sheet's button ids are set.
        ensurePolished();
        for (ZCQCustomPushButton* button : m_pButtons)
        {
            if (button)
                button->ensurePolished();
        }
        const int result = answerer(*this);
        setResult(result);
        return result;
    }
    return QDialog::exec();
}

int ZCBaseCustomMsgBox::ExecInTurn()
{
    ModalDialogGuard guard;
    if (ZCDialogHooks::GetMsgBoxAnswerer())
    {
        ZCMsgBoxAnsweredInTurn standIn(*this);
        return guard.Exec(&standIn);
    }
    return guard.Exec(this);
}

void ZCBaseCustomMsgBox::reject()
{
    int id = 0;
    if (m_bEscapeAllowed && ButtonIdAt(m_nEscapeBtnIndex, id))
        done(id);
    else
        QDialog::reject();
}

void ZCBaseCustomMsgBox::setVisible(bool visible)
{
    if (visible && IsValid())
        FitToContents();
    QDialog::setVisible(visible);
}

void ZCBaseCustomMsgBox::FitToContents()
{
    // The style sheet gives each kind of box its least size and its text a fixed width; the box
    // grows from there until its whole text and every button show.
    ensurePolished();
    if (!m_pMainVerticalLayout)
        return;
    m_pMainVerticalLayout->invalidate();
    const QSize hint = m_pMainVerticalLayout->totalSizeHint();
    const int width = qBound(m_pLabelBackground->minimumWidth(), hint.width(), m_pLabelBackground->maximumWidth());
    int height =
        m_pMainVerticalLayout->hasHeightForWidth() ? m_pMainVerticalLayout->totalHeightForWidth(width) : hint.height();
    height = qBound(m_pLabelBackground->minimumHeight(), height, m_pLabelBackground->maximumHeight());
    m_pLabelBackground->resize(width, height);
    const QSize box(qBound(minimumWidth(), width, maximumWidth()), qBound(minimumHeight(), height, maximumHeight()));
    resize(box);
}

void ZCBaseCustomMsgBox::OnMsgBoxBtnClicked()
{
    if (const auto* button = qobject_cast<const ZCQCustomPushButton*>(sender()))
        done(button->buttonId());
}

void ZCBaseCustomMsgBox::mousePressEvent(QMouseEvent* e)
{
    m_mousePressOffset = e->globalPos() - frameGeometry().topLeft();
    QDialog::mousePressEvent(e);
}

void ZCBaseCustomMsgBox::mouseMoveEvent(QMouseEvent* e)
{
    if (e->buttons() == Qt::LeftButton)
        tqMixerAppUtils::MoveWidget(this, e->globalPos() - m_mousePressOffset);
    QDialog::mouseMoveEvent(e);
}

void ZCBaseCustomMsgBox::keyPressEvent(QKeyEvent* e)
{
    int id = 0;
    if (e->key() == Qt::Key_Escape && m_bEscapeAllowed && ButtonIdAt(m_nEscapeBtnIndex, id))
    {
        done(id);
        return;
    }
    // Return only: the keypad's Enter is left to the dialog.
    if (e->key() == Qt::Key_Return && m_nDefaultBtnIndex >= 0 && ButtonIdAt(m_nDefaultBtnIndex, id))
    {
        done(id);
        return;
    }
    QDialog::keyPressEvent(e);
}

ZCCustomMsgBox::ZCCustomMsgBox(QWidget* parent, const QString& text, const QStringList& captions, int defaultIndex,
                               int escapeIndex, bool escapeAllowed, int iconType)
    : ZCBaseCustomMsgBox(parent, text, captions, defaultIndex, escapeIndex, escapeAllowed, iconType)
{
    if (!IsValid())
        return;
    // The text grows the box downwards; it keeps a band of its own below its last line, so a long
    // text never runs on to the buttons. A short text stays within the label's least height.
    m_pMessageText->setContentsMargins(0, 0, 0, kTextToButtonsGap);
    m_pMessageTextHLayout->addWidget(m_pMessageText);
    m_pMainVerticalLayout->addLayout(m_pMessageTextHLayout);
    m_pMainVerticalLayout->addLayout(m_pBtnsHLayout);
    m_pLabelBackground->setLayout(m_pMainVerticalLayout);
    ApplyStyleSheet();
    ConnectButtons();
}

void ZCCustomMsgBox::EnableLinks()
{
    if (!m_pMessageText)
        return;
    m_bLinksEnabled = true;
    m_pMessageText->setTextFormat(Qt::RichText);
    m_pMessageText->setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(m_pMessageText, &QLabel::linkActivated, this, &ZCCustomMsgBox::OpenMessageLink, Qt::UniqueConnection);
}

void ZCCustomMsgBox::OpenMessageLink(const QString& link)
{
    if (link.startsWith(QLatin1String("https://")))
    {
        tqMixerAppUtils::OpenUrlWithDesktopHandler(QUrl(link));
    }
    else if (link.startsWith(QLatin1String("custom://prefpane")))
    {
        // The operating system's security settings; a place that exists on one platform only, so
        // the opener declines it elsewhere.
        tqMixerAppUtils::OpenUrlWithDesktopHandler(
            QUrl(QStringLiteral("file://System/Library/PreferencePanes/Security.prefPane")));
    }
    else if (link.startsWith(QLatin1String("custom://vndrivers")))
    {
        // The audio-network driver's utilities folder, where the installation put it and said so in
        // KQ4_VN_DRIVER_UTILITIES. Nothing opens when that names no folder: the environment alone
        // never decides what the desktop's handler is given to open.
        const QString folder = QString::fromLocal8Bit(qgetenv(kDriverUtilitiesVariable));
        const QFileInfo info(folder);
        if (!folder.isEmpty() && info.isAbsolute() && info.isDir())
            tqMixerAppUtils::OpenUrlWithDesktopHandler(QUrl::fromLocalFile(info.canonicalFilePath()));
    }
}

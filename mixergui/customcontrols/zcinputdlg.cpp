// The input dialog (zcinputdlg.h).
#include "zcinputdlg.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "commonutils_msgbox.h"
#include "uiconstants.h"
#include "zcinputdlginterface.h"
#include "zcutf8text.h"
#include "zcwholecharacterlimit.h"
#include "zutf8cut.h"

namespace {

// The style sheet, read once per process whether or not the read succeeds.
const QString& InputStyleSheet()
{
    static const QString text = [] {
        QFile file(QString::fromLatin1(ZCInputDlg::kStyleSheetPath));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        const QByteArray bytes = file.readAll();
        const int end = bytes.indexOf('\0');
        return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
    }();
    return text;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    return button;
}

}  // namespace

ZCInputDlg::ZCInputDlg(ZCInputDlgInterface* keyboardOwner, QWidget* parent, bool password)
    : QDialog(parent),
      m_pKeyboardOwner(keyboardOwner)
{
    BuildForm();
    setStyleSheet(InputStyleSheet());
    m_pPasswordLineEdit->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    m_pPasswordLineEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(UIConst::kStrLockPassword);
}

ZCInputDlg::~ZCInputDlg()
{
    Wipe(m_strText);
    QString typed = m_pPasswordLineEdit->text();
    m_pPasswordLineEdit->clear();
    Wipe(typed);
}

void ZCInputDlg::BuildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZCInputDlg"));
    setWindowModality(Qt::ApplicationModal);
    setModal(true);
    setFixedSize(464, 183);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pKeyBoardBtn = MakeButton(this, "m_pKeyBoardBtn", QRect(188, 142, 60, 31));
    m_pPasswordLineEdit = new QLineEdit(this);
    m_pPasswordLineEdit->setObjectName(QStringLiteral("m_pPasswordLineEdit"));
    m_pPasswordLineEdit->setGeometry(192, 66, 219, 27);
    m_pCancelBtn = MakeButton(this, "m_pCancelBtn", QRect(293, 148, 71, 23));
    m_pOkBtn = MakeButton(this, "m_pOkBtn", QRect(376, 148, 71, 23));
    // The buttons' pictures carry no words, so the buttons say what they do themselves: without
    // them OK and Cancel look the same.
    m_pCancelBtn->setText(QStringLiteral("Cancel"));
    m_pOkBtn->setText(QStringLiteral("OK"));
    m_pLabel = new QLabel(this);
    m_pLabel->setObjectName(QStringLiteral("label"));
    m_pLabel->setGeometry(46, 64, 141, 31);
    QFont font(QStringLiteral("Arial"), 12);
    font.setWeight(QFont::Normal);
    m_pLabel->setFont(font);
    m_pLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pKeyBoardBtn->raise();
    m_pPasswordLineEdit->raise();
    m_pCancelBtn->raise();
    m_pOkBtn->raise();
    m_pLabel->raise();
    setTabOrder(m_pPasswordLineEdit, m_pOkBtn);
    setTabOrder(m_pOkBtn, m_pCancelBtn);
    QMetaObject::connectSlotsByName(this);
}

bool ZCInputDlg::GetText(QString& result, const QString& prompt, int maxLength)
{
    // Whole characters: the line edit's own limit would keep half of an emoji that crosses it.
    if (maxLength != 0)
        LimitToWholeCharacters(m_pPasswordLineEdit, maxLength);
    m_bLimitPasswordBytes = false;
    return Run(result, prompt);
}

bool ZCInputDlg::GetPassword(QString& result)
{
    m_pPasswordLineEdit->setEchoMode(QLineEdit::Password);
    m_bLimitPasswordBytes = true;
    return Run(result, QStringLiteral("PASSWORD "));
}

bool ZCInputDlg::Run(QString& result, const QString& prompt)
{
    m_pLabel->setText(prompt);
    setWindowTitle(prompt);
    m_pPasswordLineEdit->setFocus();
    if (exec() != QDialog::Accepted)
        return false;
    result = m_strText;
    return true;
}

QString ZCInputDlg::TooLongPasswordText(int characters, int bytes)
{
    // The lock keeps bytes, not characters: nine accented letters are too many for it, which a limit
    // told in characters would not let the user see.
    return QStringLiteral("The password can hold at most %1 bytes: %2. This one has %3 characters in %4 bytes. "
                          "Please type it again.")
        .arg(QString::number(kMaxPasswordBytes), QString::fromUtf8(kUtf8BytesPerCharacter), QString::number(characters),
             QString::number(bytes));
}

void ZCInputDlg::Wipe(QString& text)
{
    if (text.isEmpty())
        return;
    text.detach();
    text.fill(QChar(0));
    text.clear();
}

void ZCInputDlg::on_m_pOkBtn_clicked()
{
    if (m_bLimitPasswordBytes)
    {
        QByteArray bytes = m_pPasswordLineEdit->text().toUtf8();
        const int size = bytes.size();
        bytes.fill('\0');
        if (size > kMaxPasswordBytes)
        {
            // Cut to fit the lock's field it would no longer be what the user typed.
            tqMixerAppUtils::ShowErrorMessage(this,
                                              TooLongPasswordText(CharacterCount(m_pPasswordLineEdit->text()), size));
            m_pPasswordLineEdit->selectAll();
            return;
        }
    }
    if (m_TextCheck)
    {
        const QString refusal = m_TextCheck(m_pPasswordLineEdit->text());
        if (!refusal.isEmpty())
        {
            tqMixerAppUtils::AskMsgBox(this, refusal, {QStringLiteral("Ok")}, 0, 0, 5);
            // Back to the name to mend it: nothing selected, which one key would wipe and Return
            // then save as nothing.
            m_pPasswordLineEdit->deselect();
            m_pPasswordLineEdit->end(false);
            m_pPasswordLineEdit->setFocus();
            return;
        }
    }
    m_strText = m_pPasswordLineEdit->text();
    accept();
}

void ZCInputDlg::on_m_pCancelBtn_clicked()
{
    Wipe(m_strText);
    reject();
}

void ZCInputDlg::on_m_pKeyBoardBtn_clicked()
{
    if (m_pKeyboardOwner)
        m_pKeyboardOwner->ShowOnScreenKeyboard();
}

void ZCInputDlg::mousePressEvent(QMouseEvent* event)
{
    m_dragPos = event->globalPos() - frameGeometry().topLeft();
    QDialog::mousePressEvent(event);
}

void ZCInputDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::LeftButton)
        move(event->globalPos() - m_dragPos);
}

// The session conversion notices box: a message box covered by its own background, text browser
// and Ok button.
#include "zcsessionconversionnotices.h"

#include <QPushButton>
#include <QTextBrowser>

#include "modaldialogguard.h"
#include "zccustommsgbox.h"

namespace tqMixerAppUtils {

void ShowSessionConversionNotices(QWidget* parent, const QString& notices)
{
    // The box needs a text of its own to be valid; what the user reads is the browser above it.
    ZCCustomMsgBox box(parent, notices.isEmpty() ? QStringLiteral(" ") : notices, {QStringLiteral("Ok")}, 0, 0, true,
                       3);
    box.setObjectName(QStringLiteral("SessionConversionNotices"));
    box.setFixedSize(617, 441);
    box.setWindowModality(Qt::WindowModal);
    box.setStyleSheet(QString());
    box.setSizeGripEnabled(false);
    box.setWindowTitle(QStringLiteral("Session Conversion Notices"));

    // No picture of its own: a plain dark ground under the text and the button.
    auto* background = new QWidget(&box);
    background->setObjectName(QStringLiteral("widget"));
    background->setGeometry(0, 0, 617, 441);
    background->setStyleSheet(QStringLiteral("QWidget#widget\n{\nbackground-color: #1E1E1E;\n}"));
    background->setAttribute(Qt::WA_StyledBackground, true);

    auto* browser = new QTextBrowser(&box);
    browser->setObjectName(QStringLiteral("textBrowser"));
    browser->setGeometry(31, 88, 554, 271);
    browser->setStyleSheet(QStringLiteral("QTextBrowser{\nbackground-color: #282828;\ncolor: #C3C3C3;\n}"));
    // The notices come from a session file: never interpreted as markup or links.
    browser->setPlainText(notices);

    auto* ok = new QPushButton(&box);
    ok->setObjectName(QStringLiteral("pushButton"));
    ok->setGeometry(481, 369, 92, 28);
    ok->setFocusPolicy(Qt::ClickFocus);
    ok->setStyleSheet(QStringLiteral("QPushButton\n{\noutline: none;\ncolor: #C3C3C3;\nborder: 1px solid #767C7F;\n}"));
    ok->setText(QStringLiteral("Ok"));
    ok->setAutoDefault(false);
    ok->setFlat(true);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
    QObject::connect(&box, &QDialog::rejected, &box, &QWidget::close);

    ModalDialogGuard guard;
    guard.Exec(&box);
}

}  // namespace tqMixerAppUtils

// The offline mask and the console-lock page, each with its fixed form.
#include "zcguimask.h"

#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>

namespace {
// Gives both cover pages their shared frame; the caller supplies the object name, the style sheet
// written for that name and the translation context.
void ApplyCoverForm(QFrame* page, const char* objectName, const QString& style, const char* context)
{
    // The sheets pick the page by "#" and this name, so a page that arrives with a different name
    // keeps it and gets no background picture.
    if (page->objectName().isEmpty())
        page->setObjectName(QString::fromLatin1(objectName));
    page->resize(1280, 693);
    // With equal minimum and maximum the height stays at 693, while a layout may narrow the width
    // from 1280 down to 1118.
    page->setMinimumSize(1118, 693);
    page->setMaximumSize(1280, 693);
    page->setStyleSheet(style);
    page->setFrameShape(QFrame::StyledPanel);
    page->setFrameShadow(QFrame::Raised);
    page->setWindowTitle(QCoreApplication::translate(context, "Frame"));
}
}  // namespace

ZCGUIMask::ZCGUIMask(ZCMainWndInterface*, QWidget* parent, Qt::WindowFlags flags) : IChildTabPage(parent, flags)
{
    // Made before the label and the button, so it lies beneath them: siblings stack in the order
    // they are made, and made last it would cover the button and take its clicks.
    m_pMaskPageFrame = new QFrame(this);
    m_pMaskPageFrame->setFrameStyle(0);
    m_pMaskPageFrame->setFixedSize(1280, 693);

    ApplyCoverForm(
        this, "MaskSurfaceFrame",
        QStringLiteral("#MaskSurfaceFrame\n{\n\tbackground-image: url(:/Resources/Images/bg_mask_surface.png);"
                       "\n\tcolor: #acacac;\n}"),
        "MaskSurfaceFrame");
    messageLabel = new QLabel(this);
    messageLabel->setObjectName(QStringLiteral("messageLabel"));
    // No layout moves the label or the button. The label ends at 360 + 551 = 911 and the button at
    // 570 + 91 = 661, so both still fit at the minimum width of 1118.
    messageLabel->setGeometry(360, 240, 551, 31);
    QFont font = messageLabel->font();
    font.setPointSize(16);
    messageLabel->setFont(font);
    messageLabel->setText(QCoreApplication::translate("MaskSurfaceFrame",
                                                      "The Mixer is offline, its processing Server is not available"));
    offlineButton = new QPushButton(this);
    offlineButton->setObjectName(QStringLiteral("offlineButton"));
    offlineButton->setGeometry(570, 322, 91, 30);
    offlineButton->setText(QCoreApplication::translate("MaskSurfaceFrame", "Work Offline"));
    // Connects by name: on_offlineButton_clicked is matched to a child named "offlineButton", so
    // the button must exist and be named before this call, and renaming only one of the two drops
    // the connection.
    QMetaObject::connectSlotsByName(this);
}

void ZCGUIMask::on_offlineButton_clicked()
{
    // Working offline is offered on the form but changes nothing.
}

ZCLockTab::ZCLockTab(QWidget* parent, Qt::WindowFlags flags) : IChildTabPage(parent, flags)
{
    // The border-image is stretched over the whole page, and the QPushButton rules reach buttons
    // placed inside it, since a sheet also applies to descendants.
    ApplyCoverForm(
        this, "LockSurfaceFrame",
        QStringLiteral(
            "#LockSurfaceFrame\n{\n\tborder-image: url(:/Resources/Images/bg_lock_surface.png);\n\tcolor: "
            "#acacac;\n}\n\n"
            "QPushButton\n{\n\tborder-image: url(:/Resources/Images/lock_options_ok_off.png);\n}\n"
            "QPushButton::pressed {\n\t position: relative; top: 2px; left: 2px;\n\tborder-image: "
            "url(:/Resources/Images/lock_options_ok_on.png);\n } \nQPushButton::flat {\nborder-image: "
            "url(:/Resources/Images/lock_options_ok_on.png);\n\t position: relative; top: 2px; left: 2px;\n } \n"),
        "LockSurfaceFrame");
    QMetaObject::connectSlotsByName(this);
}

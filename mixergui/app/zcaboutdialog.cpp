// The about dialog; see the header.
#include "zcaboutdialog.h"

#include "commonutils_system.h"
#include "uiconstants.h"
#include "zccustommsgbox.h"
#include "zcmainwndinterface.h"
#include "zcosutils.h"
#include "zlog.h"
#include "zsmixerparambasic.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kInformationIcon = 4;

// The lookup context is the fixed string "AboutDialog", not the class name, so translation entries
// must be filed under it. A text with no entry comes back unchanged.
QString Tr(const char* text)
{
    return QCoreApplication::translate("AboutDialog", text);
}

// The parent owns the returned label. The name matters beyond lookup: the value labels' style
// sheets select by it. A font given in the style takes precedence over the Arial set here.
QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry, const QString& style)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    QFont font(QStringLiteral("Arial"));
    font.setBold(false);
    label->setFont(font);
    label->setStyleSheet(style);
    return label;
}

// The name given here decides which slot the button's click reaches, because BuildForm connects
// slots by object name.
QPushButton* MakeButton(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setFlat(false);
    return button;
}

}  // namespace

// BuildForm has to run first, since everything after it works on the labels and buttons it
// creates. A null interface is accepted: the title is then plain "About", no product name is drawn
// and the version values stay blank.
ZCAboutDialog::ZCAboutDialog(QWidget* parent, ZCMainWndInterface* intf, const QString& imageFolder,
                             const QString& versionCaption, const QString& documentsFolder,
                             const QString& userGuideFile, const QString& manualFile)
    : QDialog(parent),
      m_pMainWndInt(intf),
      m_strDocumentsFolder(documentsFolder),
      m_strUserGuideFile(userGuideFile),
      m_strManualFile(manualFile)
{
    BuildForm();
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::CustomizeWindowHint |
                   Qt::WindowStaysOnTopHint);

    setStyleSheet(QStringLiteral("QDialog {background-image: url(:%1/bg_about_box.png);};").arg(imageFolder));
    // The single arg() call fills both %1 marks, so the normal and pressed images come from the
    // same folder.
    m_pBtnUserGuide->setStyleSheet(QStringLiteral("QPushButton { border-image: url(:%1/user_off.png); } "
                                                  "QPushButton::pressed { border-image: url(:%1/user_on.png);};")
                                       .arg(imageFolder));
    m_pBtnMixerManual->setStyleSheet(QStringLiteral("QPushButton{ border-image: url(:%1/quick_off.png); } "
                                                    "QPushButton::pressed { border-image: url(:%1/quick_on.png);};")
                                         .arg(imageFolder));
    // Replaces the default caption that BuildForm put on this label.
    m_pLblMixerVersion->setText(versionCaption);
    // The dialog says what it is about: the product's name as its title and, large, over the
    // versions in the upper part of its face.
    const QString product = intf ? intf->GetProductDisplayName() : QString();
    setWindowTitle(product.isEmpty() ? Tr("About") : Tr("About %1").arg(product));
    if (!product.isEmpty())
    {
        // 23 + 554 = 577, which leaves 23 pixels on the right of the 600 wide dialog as well, so
        // the centred text sits in the middle.
        QLabel* name = MakeLabel(this, "lblProductName", QRect(23, 150, 554, 56),
                                 QStringLiteral("QLabel { background: none; font: bold 40px Arial; "
                                                "color: rgb(232,232,232);}"));
        name->setAlignment(Qt::AlignCenter);
        name->setText(product);
    }

    UpdateVersions();

    // A product without this document passes an empty name. Its button is then hidden and
    // disabled, so no click can reach OpenDocument with an empty file name.
    if (m_strUserGuideFile.isEmpty())
    {
        m_pBtnUserGuide->setEnabled(false);
        m_pBtnUserGuide->hide();
    }
    if (m_strManualFile.isEmpty())
    {
        m_pBtnMixerManual->setEnabled(false);
        m_pBtnMixerManual->hide();
    }
}

ZCAboutDialog::~ZCAboutDialog() = default;

// Blocks in the dialog's own event loop until it is closed, then returns its result code. The
// dialog lives on the stack with topBar as parent, so topBar must outlive the call: a parent
// deletes its children.
int ZCAboutDialog::RunFromTopBar(QWidget* topBar, ZCMainWndInterface* intf)
{
    ZCAboutDialog dialog(topBar, intf, UIConst::kFolderAboutDialog, QStringLiteral("QUORVEL KQ4 Version"),
                         UIConst::kStrDocumentsFolder, UIConst::kStrUserGuide, UIConst::kStrQuickStartGuide);
    return dialog.exec();
}

void ZCAboutDialog::BuildForm()
{
    setObjectName(QStringLiteral("AboutDialog"));
    resize(600, 480);
    // Equal minimum and maximum pin the size. The children are placed by absolute coordinates with
    // no layout, so a resized dialog would not rearrange them.
    setMinimumSize(600, 480);
    setMaximumSize(600, 480);
    setWindowModality(Qt::ApplicationModal);
    setModal(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setContextMenuPolicy(Qt::NoContextMenu);

    const QString captionStyle =
        QStringLiteral("QLabel { background: none; font: 16px Arial; color: rgb(186,186,186);}");
    // The captions' column is as wide as the longest caption; the values start after a gap.
    m_pLblDriverVersion = MakeLabel(this, "lblDriverVersion", QRect(23, 366, 200, 21), captionStyle);
    m_pLblDriverVersion->setText(Tr("Driver Version"));
    m_pLblMixerVersion = MakeLabel(this, "lblMixerVersion", QRect(23, 396, 200, 21), captionStyle);
    m_pLblMixerVersion->setText(Tr("QUORVEL KQ4 Version"));
    // %1 becomes the label's object name, giving for example "#DriverVersion". It must equal the
    // name passed to MakeLabel, or the rule matches nothing.
    const QString valueStyle =
        QStringLiteral("#%1\n{\n    background: none; font: 16px Arial; color: rgb(186,186,186);\n}");
    m_pDriverVersion =
        MakeLabel(this, "DriverVersion", QRect(235, 366, 185, 21), valueStyle.arg(QLatin1String("DriverVersion")));
    m_pMixerVersion =
        MakeLabel(this, "MixerVersion", QRect(235, 396, 185, 21), valueStyle.arg(QLatin1String("MixerVersion")));

    // The values end at 235 + 185 = 420, so the buttons start 9 pixels later. At 28 high and 30
    // apart, the two rows keep 2 pixels between them.
    m_pBtnMixerManual = MakeButton(this, "btnMixerManual", QRect(429, 366, 145, 28));
    m_pBtnUserGuide = MakeButton(this, "btnUserGuide", QRect(429, 396, 145, 28));
    m_pBtnUserGuide->setFont(QFont(QStringLiteral("Arial"), 10));
    m_pBtnUserGuide->setFocusPolicy(Qt::StrongFocus);
    // Our button images carry no words, so the buttons say which document they open.
    m_pBtnMixerManual->setText(Tr("Quick Start Guide"));
    m_pBtnUserGuide->setText(Tr("User Guide"));
    for (QPushButton* button : {m_pBtnMixerManual, m_pBtnUserGuide})
    {
        QPalette palette = button->palette();
        // With no colour group named, the colour applies to the active, inactive and disabled
        // states alike.
        palette.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xe8));
        button->setPalette(palette);
    }

    // This is what ties btnUserGuide's clicked signal to on_btnUserGuide_clicked, and likewise for
    // the manual. It must follow the creation and naming of the buttons; renaming a button or its
    // slot alone breaks the link without a compile error.
    QMetaObject::connectSlotsByName(this);
}

void ZCAboutDialog::UpdateVersions()
{
    tqMixerNS::ZSMixerParamVersions versions;
    // A missing interface takes the same path as a failed query: any nonzero result leaves both
    // labels untouched.
    const int result = m_pMainWndInt ? m_pMainWndInt->GetMixerParam(&versions) : -7;
    if (result != 0)
    {
        ZLOG(5, "Unable to get versions for driver and application.");
        return;
    }
    m_pDriverVersion->setText(QString::fromUtf8(versions.m_DriverVersion.c_str()));
    m_pMixerVersion->setText(QString::fromUtf8(versions.m_AppVersion.c_str()));
}

// An empty problem text means success. The title and problem are shown to the user, while failure
// only goes to the log.
void ZCAboutDialog::OpenDocument(const QString& title, const QString& file, const char* failure)
{
    const QUrl url = tqMixerAppUtils::MakeLocalDocumentUrl(m_strDocumentsFolder, file);
    const QString path = QDir::cleanPath(url.toLocalFile());
    // The desktop's handler reports nothing back once started, so a missing document is found
    // here rather than left to show nothing at all.
    QString problem;
    // The order matters: OpenURL is called inside the second condition, so it runs only for a file
    // that exists. The two-argument arg() substitutes in one pass, so a "%2" inside the file name
    // is left alone.
    if (!QFileInfo::exists(path))
        problem = Tr("The document \"%1\" is not installed: it is not in %2.").arg(file, QFileInfo(path).path());
    else if (tqTarnoV12_3_0_112::Utils::OpenURL(url.toString(QUrl::FullyEncoded).toUtf8().constData()) != 0)
        problem = Tr("No program to open \"%1\" could be started.").arg(path);
    if (problem.isEmpty())
        return;
    ZLOG(5, failure << file.toUtf8().constData());
    // The user pressed a button and must learn why nothing opens. The file name is shown as it
    // is, never as markup.
    ZCCustomMsgBox box(this, title + QStringLiteral(": ") + problem, {QStringLiteral("Ok")}, 0, 0, true,
                       kInformationIcon);
    if (QLabel* label = box.GetMessageLabel())
        label->setTextFormat(Qt::PlainText);
    box.exec();
}

void ZCAboutDialog::on_btnMixerManual_clicked()
{
    OpenDocument(Tr("Quick Start Guide"), m_strManualFile, "Could not open the manual file:");
}

void ZCAboutDialog::on_btnUserGuide_clicked()
{
    OpenDocument(Tr("User Guide"), m_strUserGuideFile, "Could not open the user guide file:");
}

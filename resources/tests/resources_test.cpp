// The compiled-in resource tree: registered before main(), the listed files present and loadable,
// every image path the code names present, and the paths meant to be absent absent.
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

const QString kImagesFolder = QStringLiteral(":/Resources/Images/");

// Opened by a static initialiser, i.e. before main() and before any QApplication exists.
const bool g_bProgressSheetOpenBeforeMain = [] {
    QFile file(QStringLiteral(":/Resources/ZCProgressDlg.qss"));
    return file.open(QIODevice::ReadOnly) && file.size() > 0;
}();

// Paths named by the style sheets or constants that the tree deliberately does not hold; written
// below the images folder so the source scan does not pick them up from this file.
const QStringList kAbsent = {
    QStringLiteral("tab_btn_up.png"),         QStringLiteral("tab_btn_down.png"),
    QStringLiteral("TopBar/aux_name_bg.png"), QStringLiteral("vn_device_none_bg.png"),
    QStringLiteral("text_box_off.png"),       QStringLiteral("ShowTab_YJ/external_midi.png"),
};

QStringList ResourceFiles(const QString& root, const QString& suffix)
{
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        const QString path = it.next();
        if (path.endsWith(suffix))
            files.append(path);
    }
    return files;
}

}  // namespace

TEST(Resources, RegisteredBeforeMain)
{
    EXPECT_TRUE(g_bProgressSheetOpenBeforeMain);
}

TEST(Resources, TreeHoldsFiveStyleSheetsAndEveryListedImage)
{
    const QStringList sheets = QDir(QStringLiteral(":/Resources")).entryList({QStringLiteral("*.qss")}, QDir::Files);
    EXPECT_EQ(sheets.size(), 5);
    for (const char* name : {"MixerAppStyleSheet.qss", "ZCCustomMsgBox.qss", "ZCInputDlg.qss", "ZCPresetFilterDlg.qss",
                             "ZCProgressDlg.qss"})
    {
        QFile file(QStringLiteral(":/Resources/") + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_GT(file.size(), 0) << name;
    }

    // Every image is a real PNG. The states of one control look different from each other (a face
    // off, on, pressed, disabled); controls of different names may share a face, since their
    // captions come from their text.
    const QStringList images = ResourceFiles(kImagesFolder, QStringLiteral(".png"));
    EXPECT_EQ(images.size(), 490);
    EXPECT_EQ(ResourceFiles(kImagesFolder, QString()).size(), images.size()) << "only PNG images below Images/";
    const QRegularExpression stateSuffix(
        QStringLiteral("_(on_rc|off|on|dis|up|down|idle|push|pushed|pressed|selected|unselected)\\.png$"));
    QMap<QString, QMap<QByteArray, QString>> statesByControl;
    for (const QString& path : images)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith("\x89PNG")) << path.toStdString();
        QImage image;
        EXPECT_TRUE(image.loadFromData(bytes, "PNG")) << path.toStdString();
        EXPECT_FALSE(image.isNull()) << path.toStdString();
        const QRegularExpressionMatch state = stateSuffix.match(path);
        if (!state.hasMatch())
            continue;
        const QString control = path.left(state.capturedStart());
        const QByteArray digest = QCryptographicHash::hash(
            QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes())),
            QCryptographicHash::Sha1);
        const QString same = statesByControl[control].value(digest);
        EXPECT_TRUE(same.isEmpty()) << path.toStdString() << " looks like " << same.toStdString();
        statesByControl[control].insert(digest, path);
    }
    EXPECT_GT(statesByControl.size(), 100);

    for (const char* sample :
         {"custom_controls/yes_on.png", "custom_controls/qwes_bg.png", "ShowTab_KQ/plugin_8_on_rc.png",
          "setuptab_kq/ui_settings/user_8_on.png", "AboutDialog_KQ/bg_about_box.png"})
        EXPECT_TRUE(QFile::exists(kImagesFolder + QLatin1String(sample))) << sample;
}

TEST(Resources, TheMidiSwitchIsLitWhileOnUnderItsDarkCaption)
{
    // The SHOW page draws the switch's caption dark while it is checked: its "down" face must be
    // the light one, or the caption cannot be read for as long as the switch is on.
    const QImage on(QStringLiteral(":/Resources/Images/ShowTab_KQ/midi_down.png"));
    const QImage off(QStringLiteral(":/Resources/Images/ShowTab_KQ/midi_up.png"));
    ASSERT_FALSE(on.isNull());
    ASSERT_FALSE(off.isNull());
    const QPoint centre(on.width() / 2, on.height() / 2);
    EXPECT_GT(qGray(on.pixel(centre)), 2 * qGray(off.pixel(centre)));
    EXPECT_GT(qGray(on.pixel(centre)), 100);
}

TEST(Resources, PathsMeantToBeAbsentAreAbsent)
{
    for (const QString& path : kAbsent)
        EXPECT_FALSE(QFile::exists(kImagesFolder + path)) << path.toStdString();
    EXPECT_FALSE(QDir(kImagesFolder + QStringLiteral("SetupTab_YJ/VN/colors_menu")).exists());
}

// Every ":/Resources/Images/..." path written in a source or style sheet of the project resolves in
// the tree, unless it is one of the deliberately absent ones.
TEST(Resources, EveryImagePathNamedInTheCodeExists)
{
    const QString root = QStringLiteral(KQ4_SOURCE_ROOT);
    const QRegularExpression pathPattern(QStringLiteral(":/Resources/Images/[A-Za-z0-9_./-]+\\.png"));
    QSet<QString> absent;
    for (const QString& path : kAbsent)
        absent.insert(kImagesFolder + path);

    // The project's own folders: build trees and hidden folders are left out.
    QStringList files;
    QStringList folders{root};
    while (!folders.isEmpty())
    {
        const QDir dir(folders.takeLast());
        for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        {
            if (entry.isDir())
            {
                if (!entry.fileName().startsWith(QLatin1String("build")) &&
                    !entry.fileName().startsWith(QLatin1Char('.')) && !entry.isSymLink())
                    folders.append(entry.filePath());
            }
            else if (entry.suffix() == QLatin1String("h") || entry.suffix() == QLatin1String("cpp") ||
                     entry.suffix() == QLatin1String("qss"))
            {
                files.append(entry.filePath());
            }
        }
    }

    int filesScanned = 0;
    QSet<QString> named;
    for (const QString& file : files)
    {
        const QString relative = QDir(root).relativeFilePath(file);
        QFile source(file);
        if (!source.open(QIODevice::ReadOnly))
            continue;
        ++filesScanned;
        const QString text = QString::fromUtf8(source.readAll());
        auto match = pathPattern.globalMatch(text);
        while (match.hasNext())
        {
            const QString path = match.next().captured(0);
            named.insert(path);
            if (!absent.contains(path))
            {
                EXPECT_TRUE(QFile::exists(path)) << path.toStdString() << " named in " << relative.toStdString();
            }
        }
    }
    EXPECT_GT(filesScanned, 10);
    // The message-box and main-window style sheets alone name dozens of images.
    EXPECT_GT(named.size(), 50);
}

// The image plug-in that claims PNG: what it reads is what Qt's own PNG reader reads, a file that
// only bears the name is read by its content, the other image plug-ins stay unloaded, and the off
// switch leaves the reading to Qt.
#include "zcstartup.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QImageReader>
#include <QImageWriter>
#include <QPluginLoader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

QString PngPluginFile()
{
    return QStringLiteral(KQ4_PNG_PLUGIN_FILE);
}

// The plug-in's folder's parent: what Qt's library paths hold for it to be found.
QString PngPluginLibraryPath()
{
    return QFileInfo(QFileInfo(PngPluginFile()).path()).path();
}

QImageIOPlugin* PngPlugin()
{
    static QPluginLoader loader(PngPluginFile());
    return qobject_cast<QImageIOPlugin*>(loader.instance());
}

QByteArray EncodedPng(const QImage& image, const QString& text = QString())
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!text.isEmpty())
        writer.setText(QStringLiteral("Title"), text);
    writer.write(image);
    return bytes;
}

// What Qt's own PNG reader makes of the bytes.
QImage ReadWithQtsOwnReader(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

bool WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QImage PngTestPattern(QImage::Format format)
{
    QImage image(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 36, y * 50, (x + y) * 20, 40 + x * 30));
    return image.convertToFormat(format);
}

TEST(PngImagePlugin, ReadsEveryKindOfPngAsQtsOwnReaderDoes)
{
    QImageIOPlugin* plugin = PngPlugin();
    ASSERT_NE(plugin, nullptr) << PngPluginFile().toStdString();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct
    {
        const char* name;
        QImage::Format format;
        const char* text;
    } cases[] = {
        {"transparent", QImage::Format_ARGB32, nullptr},
        {"opaque", QImage::Format_RGB32, nullptr},
        {"grey", QImage::Format_Grayscale8, nullptr},
        {"palette", QImage::Format_Indexed8, nullptr},
        {"sixteen bits a channel", QImage::Format_RGBA64, nullptr},
        {"with a text", QImage::Format_ARGB32, "a title"},
    };
    for (const auto& c : cases)
    {
        const QByteArray bytes = EncodedPng(PngTestPattern(c.format), c.text ? QString::fromUtf8(c.text) : QString());
        const QImage expected = ReadWithQtsOwnReader(bytes);
        ASSERT_FALSE(expected.isNull()) << c.name;
        const QString path = folder.filePath(QStringLiteral("picture.png"));
        ASSERT_TRUE(WriteFileBytes(path, bytes)) << c.name;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(plugin->capabilities(&file, "png") & QImageIOPlugin::CanRead) << c.name;
        std::unique_ptr<QImageIOHandler> handler(plugin->create(&file, "png"));
        ASSERT_TRUE(handler->canRead()) << c.name;
        EXPECT_EQ(handler->option(QImageIOHandler::Size).toSize(), expected.size()) << c.name;
        EXPECT_EQ(handler->option(QImageIOHandler::ImageFormat).toInt(), static_cast<int>(expected.format())) << c.name;
        QImage image;
        ASSERT_TRUE(handler->read(&image)) << c.name;
        EXPECT_EQ(image.format(), expected.format()) << c.name;
        EXPECT_TRUE(image == expected) << c.name;
        EXPECT_EQ(image.text(QStringLiteral("Title")), expected.text(QStringLiteral("Title"))) << c.name;
        // The refusal while Qt's reader was chosen was for that choice only: the device is left
        // unmarked, and the plug-in claims it again.
        EXPECT_TRUE(file.dynamicPropertyNames().isEmpty()) << c.name;
        EXPECT_TRUE(plugin->capabilities(&file, "png") & QImageIOPlugin::CanRead) << c.name;
    }
}

TEST(PngImagePlugin, RefusesWhatIsNoPngOrNoReadAndWritesNothing)
{
    QImageIOPlugin* plugin = PngPlugin();
    ASSERT_NE(plugin, nullptr);
    QBuffer notPng;
    notPng.setData(QByteArrayLiteral("BM not a picture at all"));
    notPng.open(QIODevice::ReadOnly);
    std::unique_ptr<QImageIOHandler> handler(plugin->create(&notPng, "png"));
    EXPECT_FALSE(handler->canRead());
    QBuffer broken;
    broken.setData(EncodedPng(PngTestPattern(QImage::Format_ARGB32)).left(40));
    broken.open(QIODevice::ReadOnly);
    std::unique_ptr<QImageIOHandler> brokenHandler(plugin->create(&broken, "png"));
    QImage image;
    EXPECT_FALSE(brokenHandler->read(&image));
    EXPECT_TRUE(image.isNull());
    QBuffer output;
    output.open(QIODevice::WriteOnly);
    EXPECT_FALSE(plugin->capabilities(&output, "png") & QImageIOPlugin::CanWrite);
    EXPECT_EQ(plugin->capabilities(&output, "jpg"), QImageIOPlugin::Capabilities());
}

TEST(PngImagePlugin, OffSwitchWordsNameTheirSteps)
{
    const struct
    {
        const char* value;
        unsigned off;
    } cases[] = {
        {nullptr, 0u},
        {"", 0u},
        {"no-png", ZCStartup::eStartupDevice_PngPlugin},
        {"no-heap", ZCStartup::eStartupDevice_Heap},
        {"no-heap,no-png", ZCStartup::eStartupDevice_Heap | ZCStartup::eStartupDevice_PngPlugin},
        {"off", ZCStartup::eStartupDevice_Heap | ZCStartup::eStartupDevice_PngPlugin},
        {"no-pngx,png,no-pn", 0u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZCStartup::ParseOffSwitch(c.value), c.off) << (c.value ? c.value : "unset");
}

// In a process of its own: the plug-in found through Qt's library paths as the program finds it.
// 0 when every expectation held, else the number of the first that failed.
int ReadThroughLibraryPath()
{
    unsetenv(ZCStartup::kOffSwitchVariable);
    QCoreApplication::addLibraryPath(PngPluginLibraryPath());
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    const QImage picture = PngTestPattern(QImage::Format_ARGB32);
    const QString png = folder.filePath(QStringLiteral("picture.png"));
    if (!WriteFileBytes(png, EncodedPng(picture)))
        return 2;
    const QImage read(png);
    if (read.isNull() || read.convertToFormat(QImage::Format_ARGB32) != picture)
        return 3;
    // A picture that only bears the name is read by what it holds.
    const QString named = folder.filePath(QStringLiteral("named.png"));
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "bmp").write(picture.convertToFormat(QImage::Format_RGB32)) ||
        !WriteFileBytes(named, bmp))
        return 4;
    const QImage byContent(named);
    if (byContent.isNull() ||
        byContent.convertToFormat(QImage::Format_RGB32) != picture.convertToFormat(QImage::Format_RGB32))
        return 5;
    return 0;
}

// The plug-in's use: a PNG read through Qt's library paths loads no other image plug-in. The picture
// is one of the program's own: writing one here would ask every plug-in whether it writes PNG.
int FirstPngLoadsNoOtherPlugin(bool switchedOff)
{
    if (switchedOff)
        setenv(ZCStartup::kOffSwitchVariable, "no-png", 1);
    else
        unsetenv(ZCStartup::kOffSwitchVariable);
    QCoreApplication::addLibraryPath(PngPluginLibraryPath());
    if (QImage(QStringLiteral(":/Resources/Images/TopBar/tap.png")).isNull())
        return 2;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return 3;
    const QByteArray mapped = maps.readAll();
    // Switched off, the plug-in is still asked (and refuses): Qt then loads the others to ask them.
    if (!mapped.contains("libzcpngimageplugin"))
        return 4;
    return mapped.contains("imageformats/libq") == switchedOff ? 0 : 5;
}

TEST(PngImagePlugin, FoundThroughTheLibraryPathsItReadsByContentAndLoadsNoOtherPlugin)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(ReadThroughLibraryPath()), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::_Exit(FirstPngLoadsNoOtherPlugin(false)), ::testing::ExitedWithCode(0), "") << "plug-in on";
    EXPECT_EXIT(std::_Exit(FirstPngLoadsNoOtherPlugin(true)), ::testing::ExitedWithCode(0), "") << "switched off";
}

}  // namespace

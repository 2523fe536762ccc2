// The program's PNG reader: every image of the resource tree becomes the same pixmap (format and
// pixels) as through Qt's own reader, and broken or mislabelled input is refused or left to Qt.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QTemporaryDir>


#include "zcpngreader.h"

namespace
{

QStringList TreeImages()
{
    QStringList files;
    QDirIterator it(QStringLiteral(":/Resources/Images"), {QStringLiteral("*.png")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs first in this file: the reference pixmaps come from Qt's reader before ours is installed.
TEST(PngReader, EveryTreeImageGivesQtsPixmapAndOnceInstalledIsTheReaderOfPngFiles)
{
    const QStringList files = TreeImages();
    ASSERT_GT(files.size(), 100);
    for (const QString& path : files)
    {
        QImageReader reader(path);
        reader.setDecideFormatFromContent(false);
        const QImage qtImage = reader.read();
        ASSERT_FALSE(qtImage.isNull()) << path.toStdString();
        const QImage expected = QPixmap::fromImage(qtImage).toImage();

        const QImage decoded = DecodePngForDisplay(Bytes(path));
        ASSERT_FALSE(decoded.isNull()) << path.toStdString();
        // Already in the pixmap's format: the pixmap takes it without converting.
        EXPECT_EQ(decoded.format(), expected.format()) << path.toStdString();
        const QImage got = QPixmap::fromImage(decoded).toImage();
        EXPECT_EQ(got.format(), expected.format()) << path.toStdString();
        EXPECT_EQ(got.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32))
            << path.toStdString();
    }

    InstallPngReader();
    InstallPngReader();  // a second call changes nothing
    const QImage viaQt = QImageReader(files.front()).read();
    EXPECT_TRUE(viaQt.format() == QImage::Format_RGB32 || viaQt.format() == QImage::Format_ARGB32_Premultiplied)
        << "the reading went past the program's reader: format " << viaQt.format();
    EXPECT_EQ(viaQt, DecodePngForDisplay(Bytes(files.front())));
}

TEST(PngReader, BrokenInputIsRefusedAndOtherContentIsLeftToQt)
{
    const QStringList files = TreeImages();
    ASSERT_FALSE(files.isEmpty());
    const QByteArray png = Bytes(files.front());
    ASSERT_GT(png.size(), 64);

    const QByteArray cases[] = {QByteArray(), png.left(8), png.left(png.size() / 2), QByteArray("GIF89a......"),
                                QByteArray(png).replace(20, 4, QByteArray(4, '\xff'))};
    for (const QByteArray& bytes : cases)
        EXPECT_TRUE(DecodePngForDisplay(bytes).isNull()) << bytes.size();

    // A file named ".png" that holds another format is still read, by Qt's detection.
    InstallPngReader();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("mislabelled.png"));
    QImage bmp(3, 2, QImage::Format_RGB32);
    bmp.fill(Qt::red);
    ASSERT_TRUE(bmp.save(path, "BMP"));
    QImageReader reader(path);
    const QImage read = reader.read();
    ASSERT_FALSE(read.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(read.pixel(2, 1), QColor(Qt::red).rgb());
}

TEST(PngReader, StyleSheetImageUrlsGivesEachNameOnceInOrder)
{
    const struct
    {
        const char* m_Sheet;
        QStringList m_Names;
    } cases[] = {
        {"", {}},
        {"QPushButton { color: red; }", {}},
        {"#a { background-image: url(:/A/b.png); }", {":/A/b.png"}},
        {"#a { border-image: url( \":/A/q.png\" ) 0 0; } #b:on { image: url(':/A/s.png'); }", {":/A/q.png", ":/A/s.png"}},
        {"#a { image: url(:/x.png); } #a:on { image: url(:/y.png); } #b { image: url(:/x.png); }", {":/x.png", ":/y.png"}},
        // A name with a space inside keeps it; the spaces around it go.
        {"#a { image: url(  :/my dir/z.png  ); }", {":/my dir/z.png"}},
        // Incomplete or empty: no name, and the scan goes on after it.
        {"#a { image: url(); } #b { image: url(   ); } #c { image: url(:/c.png; }", {}},
        {"#a { image: url(\":/a.png\"x); } #b { image: url(:/b.png); }", {":/b.png"}},
        {"#a { image: url(:/cut.png", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StyleSheetImageUrls(QString::fromUtf8(c.m_Sheet)), c.m_Names) << c.m_Sheet;
}

// Images asked for ahead read back as a plain read gives them, while their decoding still runs and
// after; a second read, a name that is no image and a name never asked for read as usual.
TEST(PngReader, ImagesDecodedAheadReadAsAPlainReadGivesThem)
{
    InstallPngReader();
    const QStringList files = TreeImages();
    ASSERT_GT(files.size(), 40);
    const QStringList ahead = files.mid(0, 40);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("missing.png"));
    const QString notPng = dir.filePath(QStringLiteral("text.png"));
    {
        QFile file(notPng);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }

    PrefetchPngImages(ahead + QStringList{missing, notPng});
    PrefetchPngImages(ahead.mid(0, 5));  // asked for twice: decoded once, read as once

    // Read from the back: the last ones are most likely still being decoded.
    for (int i = ahead.size() - 1; i >= 0; --i)
    {
        const QString& path = ahead.at(i);
        const QImage expected = DecodePngForDisplay(Bytes(path));
        for (int read = 0; read < 2; ++read)
        {
            const QImage got = QImageReader(path).read();
            EXPECT_EQ(got.format(), expected.format()) << path.toStdString() << " read " << read;
            EXPECT_EQ(got, expected) << path.toStdString() << " read " << read;
        }
    }
    EXPECT_TRUE(QImageReader(missing).read().isNull());
    EXPECT_TRUE(QImageReader(notPng).read().isNull());
    const QString other = files.at(40);
    EXPECT_EQ(QImageReader(other).read(), DecodePngForDisplay(Bytes(other)));
}

}  // namespace

// The program's PNG reader: every image of the resource tree becomes the same pixmap (format and
// pixels) as through Qt's own reader, and broken or mislabelled input is refused or left to Qt.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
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

}  // namespace

// The PNG reader behind the program's image plug-in: Qt asks plug-ins before its own handlers for a
// file's suffix, so every "png" read goes through DecodePngForDisplay. Reading only; writing stays
// Qt's.
#include "zcpngreader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QIODevice>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QImageReader>
#include <QWidget>

#include "zcmixerappmain.h"

#include <png.h>

#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool HasPngSignature(QIODevice* device)
{
    if (!device)
        return false;
    const QByteArray head = device->peek(sizeof(kSignature));
    return head.size() == sizeof(kSignature) && std::memcmp(head.constData(), kSignature, sizeof(kSignature)) == 0;
}

// The images decoded ahead, by name, until their first read takes them.
class ZCPngPrefetch
{
public:
    static ZCPngPrefetch& Instance()
    {
        static ZCPngPrefetch prefetch;
        return prefetch;
    }

    ~ZCPngPrefetch() { Finish(); }

    void Finish()
    {
        for (std::thread& worker : m_Workers)
            worker.join();
        m_Workers.clear();
    }

    void Start(const QStringList& paths)
    {
        // The decoders end before the application object does, with the resources they read.
        static const bool finishedWithTheApplication = [] {
            qAddPostRoutine([] { Instance().Finish(); });
            return true;
        }();
        (void)finishedWithTheApplication;
        QStringList wanted;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            for (const QString& path : paths)
                if (!path.isEmpty() && m_Entries.emplace(path, ZSEntry()).second)
                    wanted << path;
        }
        if (wanted.isEmpty())
            return;
        auto decode = [this, wanted] {
            for (const QString& path : wanted)
            {
                QFile file(path);
                QImage image = file.open(QIODevice::ReadOnly) ? DecodePngForDisplay(file.readAll()) : QImage();
                std::lock_guard<std::mutex> lock(m_Mutex);
                ZSEntry& entry = m_Entries[path];
                entry.m_Image = std::move(image);
                entry.m_bDone = true;
                m_Done.notify_all();
            }
        };
        m_Workers.emplace_back(decode);
    }

    // The image decoded ahead for the name, once: false when none was asked for (or it was taken,
    // or it could not be decoded), and the caller reads the image itself.
    bool Take(const QString& path, QImage* image)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        const auto it = m_Entries.find(path);
        if (it == m_Entries.end())
            return false;
        m_Done.wait(lock, [&it] { return it->second.m_bDone; });
        *image = std::move(it->second.m_Image);
        m_Entries.erase(it);
        return !image->isNull();
    }

private:
    struct ZSEntry
    {
        QImage m_Image;
        bool m_bDone = false;
    };

    std::mutex m_Mutex;
    std::condition_variable m_Done;
    std::map<QString, ZSEntry> m_Entries;
    std::vector<std::thread> m_Workers;  // started and joined on the thread that owns the reader
};

class ZCPngHandler : public QImageIOHandler
{
public:
    bool canRead() const override
    {
        if (!HasPngSignature(device()))
            return false;
        setFormat("png");
        return true;
    }

    bool read(QImage* image) override
    {
        if (!image || !device())
            return false;
        if (const auto* file = qobject_cast<const QFile*>(device()))
            if (ZCPngPrefetch::Instance().Take(file->fileName(), image))
                return true;
        *image = DecodePngForDisplay(device()->readAll());
        return !image->isNull();
    }
};

}  // namespace

// The plug-in's two questions, answered here so that the program's reader is the plug-in's.
extern "C" __attribute__((visibility("default"))) int ZCPngReaderCapabilities(QIODevice* device,
                                                                              const QByteArray& format)
{
    // A file named ".png" that holds something else is left to Qt's detection by content.
    const bool named = format.toLower() == "png";
    if (!named && !format.isEmpty())
        return 0;
    if (device && device->isOpen() && !device->isReadable())
        return 0;  // a writer's device: writing stays Qt's
    if (device && device->isOpen() ? !HasPngSignature(device) : !named)
        return 0;
    return QImageIOPlugin::CanRead;
}

extern "C" __attribute__((visibility("default"))) QImageIOHandler* ZCPngReaderCreate(QIODevice* device,
                                                                                     const QByteArray& format)
{
    auto* handler = new ZCPngHandler;
    handler->setDevice(device);
    handler->setFormat(format.isEmpty() ? QByteArray("png") : format);
    return handler;
}

QImage DecodePngForDisplay(const QByteArray& bytes)
{
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.constData(), static_cast<size_t>(bytes.size())))
        return QImage();
    // An image stored without an alpha channel has no transparent pixel to look for.
    bool opaque = (png.format & PNG_FORMAT_FLAG_ALPHA) == 0;
    // Little-endian BGRA is QImage's 32-bit ARGB layout.
    png.format = PNG_FORMAT_BGRA;
    QImage image(static_cast<int>(png.width), static_cast<int>(png.height), QImage::Format_ARGB32);
    if (image.isNull() ||
        !png_image_finish_read(&png, nullptr, image.bits(), static_cast<png_int_32>(image.bytesPerLine()), nullptr))
    {
        png_image_free(&png);
        return QImage();
    }
    if (!opaque)
    {
        // One pass: premultiply, and see whether any pixel is transparent at all.
        opaque = true;
        const int width = image.width();
        const int height = image.height();
        for (int y = 0; y < height; ++y)
        {
            QRgb* pixel = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (QRgb* const end = pixel + width; pixel != end; ++pixel)
            {
                if (qAlpha(*pixel) != 255)
                {
                    opaque = false;
                    *pixel = qPremultiply(*pixel);
                }
            }
        }
    }
    // The bytes already are what the target format holds: only the format changes, in place.
    image.reinterpretAsFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    return image;
}

void InstallPngReader()
{
    // The plug-in lies in the program's Modules folder; a folder already searched is not added again.
    SetModulesLibraryPath();
}

void PrefetchPngImages(const QStringList& paths)
{
    ZCPngPrefetch::Instance().Start(paths);
}

QStringList StyleSheetImageUrls(const QString& sheet)
{
    // Each "url(name)", the name optionally quoted and padded with spaces. Scanned by hand: a
    // regular expression over the top bar's sheets took most of a millisecond of the start.
    const auto isQuote = [](QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); };
    const QLatin1String opening("url(");
    QStringList names;
    const int size = sheet.size();
    for (int at = sheet.indexOf(opening); at >= 0; at = sheet.indexOf(opening, at + 1))
    {
        int i = at + opening.size();
        while (i < size && sheet.at(i).isSpace())
            ++i;
        if (i < size && isQuote(sheet.at(i)))
            ++i;
        const int first = i;
        while (i < size && !isQuote(sheet.at(i)) && sheet.at(i) != QLatin1Char(')'))
            ++i;
        int last = i;
        while (last > first && sheet.at(last - 1).isSpace())
            --last;
        if (i < size && isQuote(sheet.at(i)))
            ++i;
        while (i < size && sheet.at(i).isSpace())
            ++i;
        if (last == first || i >= size || sheet.at(i) != QLatin1Char(')'))
            continue;  // not a complete url(...): no name
        const QString name = sheet.mid(first, last - first);
        if (!names.contains(name))
            names << name;
    }
    return names;
}

void PrefetchStyleSheetImages(const QWidget* root)
{
    if (!root)
        return;
    QString sheets = root->styleSheet();
    for (const QWidget* widget : root->findChildren<QWidget*>())
        sheets += widget->styleSheet();
    PrefetchPngImages(StyleSheetImageUrls(sheets));
}


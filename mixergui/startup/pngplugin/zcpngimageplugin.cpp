// An image plug-in that claims "png" so that reading a PNG file loads no other image plug-in.
//
// For a file named "*.png" Qt first asks the plug-in that claims the suffix; with none, it loads
// every image plug-in it finds (GIF, ICO, JPEG and their libraries) to ask each whether it reads
// PNG before it falls back to its own PNG reader. The program's first picture paid for that with
// some milliseconds of its start. This plug-in answers for the suffix and hands the reading itself
// to Qt's own PNG reader, so the pictures are decoded exactly as without it. A file that is no PNG
// despite its name is refused here, and Qt then looks for a reader by the content as usual.
//
// Found in the "imageformats" folder of the program's Modules folder. "KQ4_STARTUP_DEVICES=no-png"
// (or "off") leaves it out of the reading, for the start-up benchmark's side-by-side runs.
#include <QIODevice>
#include <QImage>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QImageReader>
#include <QStringList>
#include <QVariant>

#include <cstdlib>
#include <memory>

#include "zcstartup.h"

namespace {

// Set on the device while a reader made here chooses its handler: the plug-in then refuses, and Qt
// takes its own PNG reader instead of asking this plug-in again. A mark on the device rather than
// a thread-local flag: a plug-in's thread-local lives in dynamic TLS, which the leak checker reads
// wrongly once the plug-in is gone at exit, and the device is the reader's own anyway.
const char kChoosingQtReader[] = "zcChoosingQtReader";

bool IsChoosingQtReader(const QIODevice* device)
{
    return device && device->property(kChoosingQtReader).toBool();
}

class ZCChoosingQtReader
{
public:
    explicit ZCChoosingQtReader(QIODevice* device)
        : m_pDevice(device),
          m_Outer(device ? device->property(kChoosingQtReader) : QVariant())
    {
        if (m_pDevice)
            m_pDevice->setProperty(kChoosingQtReader, true);
    }
    // An invalid value removes the mark: the device is left as it came.
    ~ZCChoosingQtReader()
    {
        if (m_pDevice)
            m_pDevice->setProperty(kChoosingQtReader, m_Outer);
    }
    ZCChoosingQtReader(const ZCChoosingQtReader&) = delete;
    ZCChoosingQtReader& operator=(const ZCChoosingQtReader&) = delete;

private:
    QIODevice* const m_pDevice;
    const QVariant m_Outer;
};

// Qt's own PNG reader behind the handler Qt asked this plug-in for, with the options that reader
// knows passed on.
class ZCPngHandler : public QImageIOHandler
{
public:
    ZCPngHandler(QIODevice* device, const QByteArray& format)
    {
        setDevice(device);
        setFormat(format);
    }

    // Asked by Qt while it still chooses the handler, under a lock that a reader made here would
    // take again: answered from the file's first bytes, as Qt's PNG reader answers it.
    bool canRead() const override
    {
        static const char kSignature[] = "\x89PNG\r\n\x1a\n";
        return device() && device()->peek(8) == QByteArray::fromRawData(kSignature, 8);
    }

    bool read(QImage* image) override { return QtReader().read(image); }

    bool supportsOption(ImageOption option) const override
    {
        switch (option)
        {
        case Size:
        case ImageFormat:
        case ScaledSize:
        case Quality:
        case Description:
            return true;
        default:
            return false;
        }
    }

    QVariant option(ImageOption option) const override
    {
        QImageReader& reader = QtReader();
        switch (option)
        {
        case Size:
            return reader.size();
        case ImageFormat:
            return static_cast<int>(reader.imageFormat());
        case ScaledSize:
            return reader.scaledSize();
        case Quality:
            return reader.quality();
        case Description:
        {
            // The form Qt's reader gives its text: "key: value" entries, a blank line apart.
            QString text;
            for (const QString& key : reader.textKeys())
                text += key + QStringLiteral(": ") + reader.text(key) + QStringLiteral("\n\n");
            return text;
        }
        default:
            return QVariant();
        }
    }

    void setOption(ImageOption option, const QVariant& value) override
    {
        QImageReader& reader = QtReader();
        switch (option)
        {
        case ScaledSize:
            reader.setScaledSize(value.toSize());
            break;
        case Quality:
            reader.setQuality(value.toInt());
            break;
        default:
            break;
        }
    }

private:
    // Made on first use (never while Qt chooses this handler), on the device Qt handed over; it
    // chooses its handler at once, while this plug-in refuses, and keeps it.
    QImageReader& QtReader() const
    {
        if (!m_pReader)
        {
            ZCChoosingQtReader choosing(device());
            m_pReader = std::make_unique<QImageReader>(device(), QByteArrayLiteral("png"));
            m_pReader->setAutoDetectImageFormat(false);
            m_pReader->canRead();
        }
        return *m_pReader;
    }

    mutable std::unique_ptr<QImageReader> m_pReader;
};

bool IsSwitchedOff()
{
    static const bool off = (ZCStartup::ParseOffSwitch(std::getenv(ZCStartup::kOffSwitchVariable)) &
                             ZCStartup::eStartupDevice_PngPlugin) != 0;
    return off;
}

}  // namespace

class ZCPngImagePlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QImageIOHandlerFactoryInterface" FILE "zcpngimageplugin.json")
public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override
    {
        if (IsChoosingQtReader(device) || IsSwitchedOff() || format != "png")
            return {};
        // Reading only: writing PNG stays with Qt's writer.
        return device && !device->isReadable() ? Capabilities() : Capabilities(CanRead);
    }

    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override
    {
        return new ZCPngHandler(device, format);
    }
};

#include "zcpngimageplugin.moc"

// The image plug-in of the program's PNG reader: Qt finds it in the program's Modules folder and
// asks it about every "png" read; it hands both questions to the program (ZCPngReaderCapabilities,
// ZCPngReaderCreate in zcpngreader.cpp, exported by the executable). Loaded into a program that
// does not export them, it reads nothing and Qt's own reader does the work.
#include <QImageIOHandler>
#include <QImageIOPlugin>

extern "C" int ZCPngReaderCapabilities(QIODevice* device, const QByteArray& format) __attribute__((weak));
extern "C" QImageIOHandler* ZCPngReaderCreate(QIODevice* device, const QByteArray& format) __attribute__((weak));

class ZCPngImagePlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QImageIOHandlerFactoryInterface" FILE "zcpngplugin.json")
public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override
    {
        if (!ZCPngReaderCapabilities || !ZCPngReaderCreate)
            return {};
        return Capabilities(ZCPngReaderCapabilities(device, format));
    }

    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override
    {
        return ZCPngReaderCreate ? ZCPngReaderCreate(device, format) : nullptr;
    }
};

#include "zcpngplugin.moc"

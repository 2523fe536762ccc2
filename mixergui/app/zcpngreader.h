// The program's own reader of PNG images. Every image the window and its style sheets name is a
// PNG of the resource tree; Qt's reader hands back a plain ARGB image, which each pixmap then
// converts to the display's format (on worker threads for larger images) and, for the first image,
// loads the other image plug-ins to ask them first. This one decodes straight into the format the
// pixmap keeps: RGB32 for an image without transparent pixels, premultiplied ARGB32 otherwise.
//
// Qt finds it through the image plug-in in the program's Modules folder ("imageformats"), a thin
// plug-in that hands Qt's questions to the reader here (the executable exports both answers). A
// plug-in built into the program would need no folder, but Qt reads a built-in plug-in's
// description anew, several times, for every image it opens; a plug-in found in a folder is
// described once.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

class QWidget;

// Makes the reader the one Qt's image reading uses for "png": Qt's library paths then hold the
// Modules folder beside the executable (idempotent). Call once the application object exists.
void InstallPngReader();

// The image of PNG bytes in the pixmap's format; a null image when the bytes are no PNG or broken.
QImage DecodePngForDisplay(const QByteArray& bytes);

// Decodes the named images of the resource tree on a thread of its own, ahead of their first read:
// a window's pictures are ready by the time its style is first applied, without the GUI thread
// decoding them. A read of a name still being decoded waits for it; a read of any other name, and
// a second read of a name, decode as usual (the pixmap cache keeps what a first read made). Names
// already waiting are not decoded twice; names that are no readable PNG are read as usual later.
void PrefetchPngImages(const QStringList& paths);

// The picture names a style sheet's "url(...)" values give, each once, in their order.
QStringList StyleSheetImageUrls(const QString& sheet);

// Decodes ahead the pictures the style sheets of the widget and of every widget in it name.
void PrefetchStyleSheetImages(const QWidget* root);

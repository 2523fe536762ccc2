// The program's own reader of PNG images. Every image the window and its style sheets name is a
// PNG of the resource tree; Qt's reader hands back a plain ARGB image, which each pixmap then
// converts to the display's format (on worker threads for larger images) and, for the first image,
// loads the other image plug-ins to ask them first. This one decodes straight into the format the
// pixmap keeps: RGB32 for an image without transparent pixels, premultiplied ARGB32 otherwise.
#pragma once

#include <QByteArray>
#include <QImage>

// Makes the reader the one Qt's image reading uses for "png" (idempotent). Call once the
// application object exists.
void InstallPngReader();

// The image of PNG bytes in the pixmap's format; a null image when the bytes are no PNG or broken.
QImage DecodePngForDisplay(const QByteArray& bytes);

// The resource converter "PNGN" that decodes PNG resources into image data (libpng), the process-wide
// instance that image keys carry, and the image loader over the resource manager.
#pragma once

#include <memory>

#include "rm/zcreskey.h"
#include "zcimage.h"

namespace tqTarnoV12_3_0_112 {
struct ZTResContainerType;

namespace PluginViewManager {

class PNGToNativeImageDataResConvertObj : public RM::ZCResConvertObj
{
public:
    PNGToNativeImageDataResConvertObj();
    // Decodes the raw bytes into a new ImageData (ptr, size 1) and frees the raw bytes. -3 when the
    // bytes are not a whole PNG, -4003 when libpng cannot start, -4001 when the image cannot be made.
    int ConvertFromRaw(RM::ZCResData& data) override;
    // Images are never turned back into PNG bytes: -25.
    int ConvertToRaw(RM::ZCResData& data) override;
    // Deletes the image.
    int ReleaseConverted(RM::ZCResData& data) override;
};

// The converter made when this library loads; every image key carries it.
const std::shared_ptr<PNGToNativeImageDataResConvertObj>& GetPNGResConverter();

// The PNG resource of type "PNG_" and the id, decoded; image is null on failure. A resource that is
// already loaded in another form is not an image: eGMInvalidImage.
int GetImageFromResource(ZTResContainerType* container, short id, ImageData*& image);
// Releases the image's resource (the image goes with the last holder); image becomes null.
int ReleaseImageFromResource(ImageData*& image);

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112

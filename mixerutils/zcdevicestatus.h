// The status word, colour and notes of a device tile, and the filling of a tile from a device
// record. The colours are style sheets shared with every view that shows a device status.
#pragma once

#include <QString>
#include <QStringList>

#include "zcdeviceownership.h"
#include "zsvndevice.h"

class IDeviceControl;
class ZCMainWndInterface;

namespace tqMixerAppUtils {

// Each colour reads at 4.5:1 or more on the tiles' dark face: the grey is the look's secondary text,
// the red a light one (pure red is about 4.2:1 there).
inline const QString kStyleStatusGray = QStringLiteral("color: #a2a7ad; border: 0px;");
inline const QString kStyleStatusGreen = QStringLiteral("color: #00FF00; border: 0px;border-image:none;");
inline const QString kStyleStatusOrange = QStringLiteral("color: orange; border: 0px;border-image:none;");
inline const QString kStyleStatusRed = QStringLiteral("color: #ff5a50; border: 0px;border-image:none; font: bold;");
inline const QString kStyleStatusBlue = QStringLiteral("color: #00AFF0; border: 0px;border-image:none;");

// Three texts: the style, the status word, the role note.
QStringList GetDeviceStatusTextAndStyle(ZCMainWndInterface* mainWnd, const tqMixerNS::ZSVNDevice& device,
                                        bool localDawFeature, const ZSOwnershipInfo& ownership, bool ioSharing);
// Appends five texts: the style, the status word, an empty text, the role note, the extra line.
void FillDeviceStatusLabels(const tqMixerNS::ZSVNDevice& device, int systemSampleRate, QStringList& out, bool highRate,
                            const ZSOwnershipInfo& ownership, bool ioSharing);
// Appends two texts for a DSP-server tile: the style and the status word. The server's ownership is
// read from the engine unless the caller read it already and gives it.
void GetVNSStatusTextList(ZCMainWndInterface* mainWnd, QStringList& out, const tqMixerNS::ZSVNDevice& server,
                          bool redundancy, const ZSOwnershipInfo* ownership = nullptr);
// Fills a device tile: name, ownership state, role, texts, MAC, sample rate, tile kind, image. The
// device's ownership is read from the engine unless the caller read it already and gives it.
void FillVNDeviceData(ZCMainWndInterface* mainWnd, const tqMixerNS::ZSVNDevice& device, IDeviceControl* tile,
                      const ZSOwnershipInfo* ownership = nullptr);

}  // namespace tqMixerAppUtils

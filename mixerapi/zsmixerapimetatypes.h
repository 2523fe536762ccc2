// Qt meta-type names of the mixer API values that travel in queued signals and QVariants. Kept
// apart from the records themselves so that only code that uses Qt sees Qt.
#pragma once

#include <QMetaType>

#include "zsmixerparam.h"

Q_DECLARE_METATYPE(ZSControlID)

namespace tqMixerNS {

// Registers "ZSControlID" (32 bytes) with Qt's meta-type system; safe to call more than once.
// Returns its meta-type id.
int RegisterControlIDMetaType();

}  // namespace tqMixerNS

// Surface status, identification and hot plug-ins: constructors.
#include "zsmixerparamsurfacestatus.h"

namespace tqMixerNS {

ZSMixerParamSurfaceStatus::ZSMixerParamSurfaceStatus() : ZSMixerParam(7031) {}

ZSMixerParamIdentifySurface::ZSMixerParamIdentifySurface() : ZSMixerParam(7011) {}

ZSMixerParamHotPluginsList::ZSMixerParamHotPluginsList(int type) : ZSMixerParam(type) {}

} // namespace tqMixerNS

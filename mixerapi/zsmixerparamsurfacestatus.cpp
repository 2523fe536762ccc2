// Surface status, identification and hot plug-ins: constructors.
#include "zsmixerparamsurfacestatus.h"

namespace tqMixerNS {

ZSMixerParamSurfaceStatus::ZSMixerParamSurfaceStatus() : ZSMixerParam(eMixerParamType_SurfaceStatus) {}

ZSMixerParamIdentifySurface::ZSMixerParamIdentifySurface() : ZSMixerParam(eMixerParamType_IdentifySurface) {}

ZSMixerParamHotPluginsList::ZSMixerParamHotPluginsList(int type) : ZSMixerParam(type) {}

}  // namespace tqMixerNS

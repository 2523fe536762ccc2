// Batch records: constructors (their defaults live in the member initialisers).
#include "zsmixerparamcontrolsbatch.h"

namespace tqMixerNS {

ZSMixerParamControlsBatch::ZSMixerParamControlsBatch(int type) : ZSMixerParam(type) {}
ZSMixerParamControlsBatch::~ZSMixerParamControlsBatch() = default;

ZSMixerParamMeterInfoBatch::ZSMixerParamMeterInfoBatch(int type) : ZSMixerParam(type) {}

ZSMixerParamIOMChunk::ZSMixerParamIOMChunk(int type) : ZSMixerParam(type) {}
ZSMixerParamIOMChunk::~ZSMixerParamIOMChunk() = default;

}  // namespace tqMixerNS

// Batch records the engine exchanges in bulk: controls, meters and I/O-module chunks. The
// application only creates, copies and frees them; their contents are the engine's.
#pragma once

#include "zsmixerparam.h"
#include "zsmixerparamrecorddeleter.h"

namespace tqMixerNS {

#pragma pack(push, 1)

// One control of a controls batch (460 bytes).
struct ZSControlsBatchEntry
{
    int32_t m_Value0 = 0;
    int32_t m_Value1 = -1;
    uint8_t m_Reserved0[4] = {};
    int64_t m_Value2 = 0;
    uint8_t m_Reserved1[4] = {};
    ZSControlID m_ControlID;
    uint8_t m_Data[396] = {};
    int64_t m_Value3 = -1;
};

// An entry of the second array (484 bytes): a control followed by three values.
struct ZSControlsBatchEntry2 : ZSControlsBatchEntry
{
    uint8_t m_Extra[3][8] = {};
};

// 7033 ControlsBatch (966,737 bytes). Too large for a stack.
struct ZSMixerParamControlsBatch : ZSMixerParam
{
    static const size_t kNumControls = 1024;

    ZSControlID m_ControlID;  // the control the batch refers to
    int32_t m_BatchInfo1 = 0;
    int32_t m_BatchInfo2 = 0;
    ZSControlsBatchEntry m_Controls[kNumControls];
    ZSControlsBatchEntry2 m_Controls2[kNumControls];

    explicit ZSMixerParamControlsBatch(int type = eMixerParamType_ControlsBatch);
    ZSMixerParamControlsBatch(const ZSMixerParamControlsBatch& other) = default;
    ZSMixerParamControlsBatch& operator=(const ZSMixerParamControlsBatch& other) = default;

    ZS_HEAP_ONLY_RECORD(ZSMixerParamControlsBatch)
};

// 7034 MetersBatch (49 bytes). The engine link merges pending meter batches.
struct ZSMixerParamMeterInfoBatch : ZSMixerParam
{
    uint8_t m_Data[8] = {};

    explicit ZSMixerParamMeterInfoBatch(int type = eMixerParamType_MetersBatch);
};

// 9010 IOMChunk (65,609 bytes). Too large for a stack.
struct ZSMixerParamIOMChunk : ZSMixerParam
{
    static const size_t kChunkSize = 65536;

    uint8_t m_Data[kChunkSize] = {};
    uint8_t m_Reserved[12] = {};
    int32_t m_Values[4] = {-1, -1, -1, -1};
    int32_t m_Value = -1;

    explicit ZSMixerParamIOMChunk(int type = eMixerParamType_IOMChunk);
    ZSMixerParamIOMChunk(const ZSMixerParamIOMChunk& other) = default;
    ZSMixerParamIOMChunk& operator=(const ZSMixerParamIOMChunk& other) = default;

    ZS_HEAP_ONLY_RECORD(ZSMixerParamIOMChunk)
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSControlsBatchEntry, 460);
ZS_ASSERT_OFFSET(ZSControlsBatchEntry, m_Value1, 4)
ZS_ASSERT_OFFSET(ZSControlsBatchEntry, m_Value2, 12)
ZS_ASSERT_OFFSET(ZSControlsBatchEntry, m_ControlID, 24)
ZS_ASSERT_OFFSET(ZSControlsBatchEntry, m_Value3, 452)
ZS_ASSERT_SIZE(ZSControlsBatchEntry2, 484);

ZS_ASSERT_SIZE(ZSMixerParamControlsBatch, 966737);
ZS_ASSERT_OFFSET(ZSMixerParamControlsBatch, m_ControlID, 41)
ZS_ASSERT_OFFSET(ZSMixerParamControlsBatch, m_BatchInfo1, 73)
ZS_ASSERT_OFFSET(ZSMixerParamControlsBatch, m_BatchInfo2, 77)
ZS_ASSERT_OFFSET(ZSMixerParamControlsBatch, m_Controls, 81)
ZS_ASSERT_OFFSET(ZSMixerParamControlsBatch, m_Controls2, 471121)

ZS_ASSERT_SIZE(ZSMixerParamMeterInfoBatch, 49);
ZS_ASSERT_OFFSET(ZSMixerParamMeterInfoBatch, m_Data, 41)

ZS_ASSERT_SIZE(ZSMixerParamIOMChunk, 65609);
ZS_ASSERT_OFFSET(ZSMixerParamIOMChunk, m_Data, 41)
ZS_ASSERT_OFFSET(ZSMixerParamIOMChunk, m_Reserved, 65577)
ZS_ASSERT_OFFSET(ZSMixerParamIOMChunk, m_Values, 65589)
ZS_ASSERT_OFFSET(ZSMixerParamIOMChunk, m_Value, 65605)

}  // namespace tqMixerNS

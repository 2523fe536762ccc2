// What choosing an item of a channel's routing menu does. Items that carry a finished command or
// batch go to the engine unchanged; an item that names a device channel range becomes one set of
// assignment changes (removals, connects, width and stem controls) sent in a single command.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zcassignmentutils.h"
#include "zcmenuactions.h"
#include "zcmenucommon.h"
#include "zcmenuparameters.h"
#include "zcvninventorymap.h"
#include "zemixercommandtype.h"
#include "zsmixercommand.h"

namespace tqMixerMenuUtilsNS {
class ZCMixerMenuProvider;
class ZCMenuIOHelper;
}  // namespace tqMixerMenuUtilsNS

namespace tqMenuUtilsNS {

#pragma pack(push, 1)

// The set of changes the apply command carries by address. Each member is owned and null when
// absent; the engine applies them before the command returns.
struct ZSIOAssignmentActions
{
    tqMixerNS::ZSMixerAssignmentsBatch* m_pOutputDisconnects = nullptr;
    tqMixerNS::ZSMixerAssignmentsBatch* m_pTakenOutputDisconnects = nullptr;
    tqMixerNS::ZSMixerAssignmentsBatch* m_pInputDisconnects = nullptr;
    tqMixerNS::ZSMixerControlExt* m_pOutputStemControl = nullptr;  // malloc'd
    tqMixerNS::ZSMixerControlExt* m_pInputStemControl = nullptr;   // malloc'd
    tqMixerNS::ZSMixerAssignmentsBatch* m_pOutputConnects = nullptr;
    tqMixerNS::ZSMixerAssignmentsBatch* m_pInputConnects = nullptr;

    ZSIOAssignmentActions() = default;
    ZSIOAssignmentActions(const ZSIOAssignmentActions&) = delete;
    ZSIOAssignmentActions& operator=(const ZSIOAssignmentActions&) = delete;
    ~ZSIOAssignmentActions() { Clear(); }
    void Clear();
};

// The apply command: the command, the strip's track and the address of the set.
struct ZSApplyAssignmentActionsCommand : tqMixerNS::ZSMixerCommand
{
    static constexpr int32_t kSize = 1101;
    static constexpr int32_t kType = tqMixerNS::eMixerCommandType_ApplyAssignmentActions;

    tqMixerNS::ZSTrackID m_Track;
    uint64_t m_Actions;  // address of a ZSIOAssignmentActions

    ZSApplyAssignmentActionsCommand(const tqMixerNS::ZSTrackID& track, ZSIOAssignmentActions* actions);
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSIOAssignmentActions, 56);
ZS_ASSERT_OFFSET(ZSIOAssignmentActions, m_pOutputDisconnects, 0)
ZS_ASSERT_OFFSET(ZSIOAssignmentActions, m_pTakenOutputDisconnects, 8)
ZS_ASSERT_OFFSET(ZSIOAssignmentActions, m_pInputDisconnects, 16)
ZS_ASSERT_OFFSET(ZSIOAssignmentActions, m_pOutputStemControl, 24)
ZS_ASSERT_OFFSET(ZSIOAssignmentActions, m_pInputStemControl, 32)
ZS_ASSERT_OFFSET(ZSIOAssignmentActions, m_pOutputConnects, 40)
ZS_ASSERT_OFFSET(ZSIOAssignmentActions, m_pInputConnects, 48)
ZS_ASSERT_SIZE(ZSApplyAssignmentActionsCommand, 1101);
ZS_ASSERT_OFFSET(ZSApplyAssignmentActionsCommand, m_Track, 1085)
ZS_ASSERT_OFFSET(ZSApplyAssignmentActionsCommand, m_Actions, 1093)

class ZCMenuIOHandler
{
public:
    enum : int
    {
        eNotInMenu = -19,  // the id is not in the map, or carries other than one action
        eUnknownItem = -25,
    };

    ZCMenuIOHandler(tqMixerMenuUtilsNS::ZCMixerMenuProvider* provider,
                    std::shared_ptr<tqMixerMenuUtilsNS::ZCMenuIOHelper> ioHelper,
                    std::shared_ptr<tqMixerAppUtils::ZCVNInventoryMap> inventoryMap,
                    std::shared_ptr<ZCAssignmentUtils> assignmentUtils, std::shared_ptr<ZCMenuActionsMaps> actionsMaps,
                    const ZCMenuParameters& parameters);

    // 0 when the item was handled and the engine took it (or nothing was left to do); otherwise
    // the first failing code, the engine's refusal of the apply command included.
    int HandleSelectedInputsMenuItem(int id);
    int HandleSelectedOutputsMenuItem(int id);

    // Items that need nothing more than a send. out is null when the item was fully handled and
    // the item's control when the caller must go on.
    int ParseAndHandleSelectedMenuItem_SimpleActions(const ZCMenuActionsMaps::ZTActionsMap& map, uint32_t id,
                                                     tqMixerNS::ZSMixerBasicStruct*& out);

    // The lines that name the outputs other strips hold, "strip : device N" (for the question).
    std::vector<std::string> BuildTakenOutputLines(const ZSIOAssignmentActions& actions);

private:
    int HandleSelectedMenuItem(int id, bool inputs);
    // The strip's width-and-stem control of one side, sent alone.
    int SendStemControl(bool input, int width, int stem);
    // Removals of an existing range, channel by channel.
    int RemoveInputs(const AssignmentRange::ZSRange& existing);
    int RemoveOutputs(const AssignmentRange::ZSRange& existing);
    int AssignInputs(const ZSAssignmentSummary& summary, bool widthChanged);
    void AssignMatchingDeviceOutputs(const ZSAssignmentSummary& summary, bool widthForced,
                                     ZSIOAssignmentActions& actions);
    int AssignOutputs(const ZSAssignmentSummary& summary, const ZTAssignmentRangeSet& nested, bool widthChanged);
    void ChangeOutputWidth(const ZSAssignmentSummary& summary, ZSIOAssignmentActions& actions);
    int ResolveTakenOutputs(const ZSAssignmentSummary& summary, ZSIOAssignmentActions& actions);
    int SendAssignmentActions(ZSIOAssignmentActions& actions);
    // The device behind the first record's destination track, or null (-result on a read error).
    std::shared_ptr<const tqMixerAppUtils::ZSInventoryDevice>
    GetDeviceOfAssignments(const tqMixerNS::ZSMixerAssignmentsBatch& batch, int& result);

    tqMixerNS::ZSMixerControlExt* MakeStemControl(bool input, int channels, int stem) const;
    tqMixerNS::ZSMixerControlExt* MakeInputStemControl(int channels, int stem) const;
    tqMixerNS::ZSMixerControlExt* MakeOutputStemControl(int channels, int stem) const;
    tqMixerNS::ZSMixerAssignmentsBatch* MakeOutputClear(int bank) const;
    void FillInputConnects(const ZSAssignmentSummary& summary, tqMixerNS::ZSMixerAssignmentsBatch& batch) const;
    void FillOutputConnects(const ZSAssignmentSummary& summary, tqMixerNS::ZSMixerAssignmentsBatch& batch) const;

    tqMixerMenuUtilsNS::ZCMixerMenuProvider* m_pProvider;  // not owned
    std::shared_ptr<tqMixerMenuUtilsNS::ZCMenuIOHelper> m_pIOHelper;
    std::shared_ptr<tqMixerAppUtils::ZCVNInventoryMap> m_pInventoryMap;
    std::shared_ptr<ZCAssignmentUtils> m_pAssignmentUtils;
    std::shared_ptr<ZCMenuActionsMaps> m_pActionsMaps;
    ZCMenuParameters m_Parameters;
    ZCAssignmentBatchGetter m_BatchGetter;
};

}  // namespace tqMenuUtilsNS

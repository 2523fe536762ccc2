// The routing menus' handler: a chosen item becomes engine records.
#include "zcmenuiohandler.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "utils/zlog.h"
#include "zcmenuiobuilder.h"
#include "zcmixermenuprovider.h"
#include "zemixercontrolids.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsstemformats.h"

using tqMixerNS::ZSMixerAssignmentsBatch;
using tqMixerNS::ZSMixerBasicStruct;
using tqMixerNS::ZSMixerControlExt;
using tqMixerNS::ZSTrackID;

namespace tqMenuUtilsNS {

namespace {

// MakeStemControl builds its controls with this type, and AssignmentControlOf accepts no other
// type from the menu maps, so both sides have to agree on it.
constexpr int32_t kAssignmentControlType = 2;
constexpr uint32_t kRemovalRoom = 512;
// The smallest room given to a connect batch. A wider choice gets its own width as room: 2
// channels still allocate 8 records, while 16 channels allocate 16.
constexpr uint32_t kConnectRoom = 8;
constexpr uint32_t kTakenLinesRoom = 128;
constexpr int kMaxWidth = 8;

// The starting value for each GetAssignmentSummary call. With 0 channels, a summary that is never
// filled in produces no connect or removal records, because those loops run up to m_nChannels.
ZSAssignmentSummary PresetSummary()
{
    ZSAssignmentSummary s;
    s.m_nChannels = 0;
    s.m_nFirstChannel = -1;
    s.m_Track = ZSTrackID(-1, -1);
    s.m_nStem = 0;
    return s;
}

// The record lives in malloc memory with a placement-new constructor, so it must go back through
// std::free and never through delete. Returns null when the memory runs out, and callers pass that
// null on or test for it.
ZSMixerControlExt* NewControl()
{
    void* memory = std::malloc(sizeof(ZSMixerControlExt));
    return memory != nullptr ? new (memory) ZSMixerControlExt(kAssignmentControlType) : nullptr;
}

// The first width from 0 to 8 that pairs with the given one, 8 when none does.
int FirstPairingWidth(int fixed, bool fixedIsInput)
{
    // The pair test takes the input width first and the output width second, so the fixed width
    // changes sides with fixedIsInput. The search runs upwards and the narrowest match wins: if a
    // fixed width pairs with both 2 and 6, the result is 2.
    for (int i = 0; i <= kMaxWidth; ++i)
        if (fixedIsInput ? tqMixerAppUtils::ContainsStemPair(fixed, i) : tqMixerAppUtils::ContainsStemPair(i, fixed))
            return i;
    return kMaxWidth;
}

int StemCodeOfWidth(int width)
{
    // Widths without a case of their own, such as 0, 1, 3 and 7, share code 100.
    switch (width)
    {
    case 2:
        return 101;
    case 4:
        return 103;
    case 5:
        return 105;
    case 6:
        return 106;
    case 8:
        return 132;
    default:
        return 100;
    }
}

ZSMixerAssignmentsBatch* NewBatch(uint32_t room, uint8_t assign)
{
    auto* batch = new ZSMixerAssignmentsBatch(room);
    batch->m_bAssign = assign;
    return batch;
}

}  // namespace

// Releases the batches and stem controls in the set. The two groups need different release calls
// because batches come from new and controls from malloc. Each pointer is nulled afterwards, so a
// second call finds nothing to free and the set can be filled again.
void ZSIOAssignmentActions::Clear()
{
    for (ZSMixerAssignmentsBatch** b : {&m_pOutputDisconnects, &m_pTakenOutputDisconnects, &m_pInputDisconnects,
                                        &m_pOutputConnects, &m_pInputConnects})
    {
        delete *b;  // frees its records too
        *b = nullptr;
    }
    for (ZSMixerControlExt** c : {&m_pOutputStemControl, &m_pInputStemControl})
    {
        if (*c != nullptr)
        {
            (*c)->~ZSMixerControlExt();
            std::free(*c);
        }
        *c = nullptr;
    }
}

// The command carries only the address of the action set, as an integer, and does not copy the
// records. The set must therefore stay alive and unchanged until the SetMixerStruct call that
// sends the command has returned.
ZSApplyAssignmentActionsCommand::ZSApplyAssignmentActionsCommand(const ZSTrackID& track, ZSIOAssignmentActions* actions)
    : tqMixerNS::ZSMixerCommand(kType, kSize),
      m_Track(track),
      m_Actions(reinterpret_cast<uintptr_t>(actions))
{
    m_Arg2 = -1;
    m_Arg3 = 0;
}

ZCMenuIOHandler::ZCMenuIOHandler(tqMixerMenuUtilsNS::ZCMixerMenuProvider* provider,
                                 std::shared_ptr<tqMixerMenuUtilsNS::ZCMenuIOHelper> ioHelper,
                                 std::shared_ptr<tqMixerAppUtils::ZCVNInventoryMap> inventoryMap,
                                 std::shared_ptr<ZCAssignmentUtils> assignmentUtils,
                                 std::shared_ptr<ZCMenuActionsMaps> actionsMaps, const ZCMenuParameters& parameters)
    : m_pProvider(provider),
      m_pIOHelper(std::move(ioHelper)),
      m_pInventoryMap(std::move(inventoryMap)),
      m_pAssignmentUtils(std::move(assignmentUtils)),
      m_pActionsMaps(std::move(actionsMaps)),
      m_Parameters(parameters),
      m_BatchGetter(parameters, provider)
{}

// Looks the id up and deals at once with items that need no further work, which are commands and
// ready-made batches. A return of 0 with out still null means the item was handled. A return of 0
// with out set means the caller must go on with that record, which still belongs to the actions
// map and must not be freed.
int ZCMenuIOHandler::ParseAndHandleSelectedMenuItem_SimpleActions(const ZCMenuActionsMaps::ZTActionsMap& map,
                                                                  uint32_t id, ZSMixerBasicStruct*& out)
{
    out = nullptr;
    // Ids are stored sign-extended; an id handed back unsigned is looked up the same way.
    const auto found = map.find(static_cast<int64_t>(static_cast<int32_t>(id)));
    // The key is signed 64-bit, so an id of 0xFFFFFFFE becomes -2 before the lookup. Without the
    // inner cast to int32_t it would be searched as 4294967294 and miss an entry stored under -2.
    if (found == map.end())
    {
        ZLOG(6, "Selected ID is not in Map");
        return eNotInMenu;
    }
    // Exactly one non-null action is accepted. An empty list or a null entry ends here too,
    // although the log text speaks only of too many actions.
    if (found->second.size() != 1 || found->second.front() == nullptr)
    {
        ZLOG(6, "More than one action when selecting menu item");
        return eNotInMenu;
    }
    ZSMixerBasicStruct* r = found->second.front();
    if (r->m_Kind == tqMixerNS::eMixerStructKind_Command)
    {
        if (static_cast<tqMixerNS::ZSMixerCommand*>(r)->m_CommandType !=
            tqMixerNS::eMixerCommandType_ShowIODeviceSettings)
        {
            ZLOG(6, "Un-known command in outputs menu");
            return eUnknownItem;
        }
        return m_pProvider->SetMixerStruct(r);
    }
    if (r->m_Kind == tqMixerNS::eMixerStructKind_AssignmentsBatch)
    {
        // A batch without records is refused here and is not sent to the engine.
        if (static_cast<ZSMixerAssignmentsBatch*>(r)->m_NumAssignments == 0)
        {
            ZLOG(6, "Un-known assignments in outputs menu");
            return eUnknownItem;
        }
        return m_pProvider->SetMixerStruct(r);
    }
    out = r;
    return 0;
}

namespace {

// The chosen item's assignment control, or null (logged) when it is none.
const ZSMixerControlExt* AssignmentControlOf(const ZSMixerBasicStruct* item)
{
    // The order of the tests matters: the kind decides whether the record is a control at all, and
    // the size shows that it is long enough for the extended control before it is read as one.
    if (item->m_Kind != tqMixerNS::eMixerStructKind_Control ||
        item->m_Size < static_cast<int32_t>(sizeof(ZSMixerControlExt)) ||
        static_cast<const ZSMixerControlExt*>(item)->m_ControlType != kAssignmentControlType)
    {
        ZLOG(6, "Un-known control in outputs menu");
        return nullptr;
    }
    return static_cast<const ZSMixerControlExt*>(item);
}

}  // namespace

int ZCMenuIOHandler::HandleSelectedInputsMenuItem(int id)
{
    return HandleSelectedMenuItem(id, true);
}

int ZCMenuIOHandler::HandleSelectedOutputsMenuItem(int id)
{
    return HandleSelectedMenuItem(id, false);
}

// Compares the chosen item with the strip's present routing and picks one of three outcomes. The
// same device range with another stem changes only the stem, the same range chosen again removes
// it, and anything else becomes a new assignment through AssignInputs or AssignOutputs.
int ZCMenuIOHandler::HandleSelectedMenuItem(int id, bool inputs)
{
    ZSMixerBasicStruct* item = nullptr;
    const int simple = ParseAndHandleSelectedMenuItem_SimpleActions(
        inputs ? m_pActionsMaps->m_InputsActions : m_pActionsMaps->m_OutputsActions, static_cast<uint32_t>(id), item);
    // A non-zero code is an error or the engine's answer. Zero with no item means the engine has
    // already taken the action, so in both cases nothing is left to do.
    if (simple != 0 || item == nullptr)
        return simple;
    const ZSMixerControlExt* control = AssignmentControlOf(item);
    if (control == nullptr)
        return eUnknownItem;
    ZSAssignmentSummary summary = PresetSummary();
    m_pAssignmentUtils->GetAssignmentSummary(*control, summary);
    const int n = inputs ? m_Parameters.m_NumInputs : m_Parameters.m_NumOutputs;
    const int s = inputs ? m_Parameters.m_InputStem : m_Parameters.m_OutputStem;
    // Looked up for the strip's present width. It is used only where the chosen width is the same,
    // so it holds for the chosen item as well.
    const int variants = tqMixerAppUtils::LookupStemValue(n);

    // The strip's current ranges in this direction: inputs grouped, outputs nested.
    ZSMixerAssignmentsBatch batch(0);
    ZTAssignmentRangeSet ranges;
    if (inputs)
    {
        m_BatchGetter.GetInputsBatch(batch);
        m_pAssignmentUtils->GroupAssignments(ranges, batch);
    }
    else
    {
        m_BatchGetter.GetOutputsBatch(batch);
        m_pAssignmentUtils->NestOutputAssignments(batch, ranges);
    }
    // A different width can never match an existing range below, so the search is skipped and the
    // stem and the opposite direction are dealt with in the assign step.
    const bool widthChanged = n != summary.m_nChannels;
    if (!widthChanged)
    {
        for (const AssignmentRange::ZSRange& range : ranges)
        {
            ZSAssignmentSummary existing = PresetSummary();
            m_pAssignmentUtils->GetAssignmentSummary(range, existing);
            // A range counts as the chosen one when its device track and first channel agree. For
            // a strip of width 2 fed from device channel 4, choosing the pair at 4 matches, while
            // choosing the pair at 6 goes on to a new assignment.
            if (existing.m_Track != summary.m_Track || existing.m_nFirstChannel != summary.m_nFirstChannel)
                continue;
            // Only the stem changes when the width has layouts and another one was chosen.
            if (variants != 0 && s != summary.m_nStem)
                return SendStemControl(inputs, n, summary.m_nStem);
            // Choosing what is already assigned works as a toggle and takes the assignment away.
            return inputs ? RemoveInputs(range) : RemoveOutputs(range);
        }
    }
    return inputs ? AssignInputs(summary, widthChanged) : AssignOutputs(summary, ranges, widthChanged);
}

// Sends one stem control by itself, outside any action set, so existing connections are not
// touched here. Returns -1 when the control could not be allocated, otherwise the engine's result.
int ZCMenuIOHandler::SendStemControl(bool input, int width, int stem)
{
    ZSMixerControlExt* control = input ? MakeInputStemControl(width, stem) : MakeOutputStemControl(width, stem);
    if (control == nullptr)
        return -1;
    const int result = m_pProvider->SetMixerStruct(control);
    std::free(control);
    return result;
}

// Builds the control that sets a strip's width and stem in one direction: the width travels in
// m_Value and the stem in m_ExtB. The section, the parameter and m_ExtA all follow from the
// direction and have to change together. The caller owns the result and must check for null.
ZSMixerControlExt* ZCMenuIOHandler::MakeStemControl(bool input, int channels, int stem) const
{
    ZSMixerControlExt* c = NewControl();
    if (c == nullptr)
        return nullptr;
    c->SetTrackID(m_Parameters.GetTrackID());
    c->m_ControlRef.m_Section = input ? 0 : 7;
    c->m_ControlRef.m_Element = -1;
    c->m_ControlRef.m_SubElement = -1;
    c->m_ControlRef.m_Param = input ? 8 : 0;
    c->m_ValueSelector = 0;
    c->m_Value = channels;
    c->m_ExtA = input ? 1 : 0;  // direction
    c->m_ExtB = stem;
    return c;
}

ZSMixerControlExt* ZCMenuIOHandler::MakeInputStemControl(int channels, int stem) const
{
    return MakeStemControl(true, channels, stem);
}

ZSMixerControlExt* ZCMenuIOHandler::MakeOutputStemControl(int channels, int stem) const
{
    return MakeStemControl(false, channels, stem);
}

// Turns one grouped range back into single-channel records and sends them as a removal. The device
// side counts from the range's first channel and the strip side from 0: a range of 2 channels
// starting at device channel 4 gives 4 to 0 and 5 to 1.
int ZCMenuIOHandler::RemoveInputs(const AssignmentRange::ZSRange& existing)
{
    ZSAssignmentSummary summary = PresetSummary();
    m_pAssignmentUtils->GetAssignmentSummary(existing, summary);
    ZSMixerAssignmentsBatch removal(kRemovalRoom);
    removal.m_bAssign = 0;
    // The second condition stops at the batch's room, so a wider range cannot write past the
    // allocated records.
    for (int i = 0; i < summary.m_nChannels && removal.m_NumAssignments < kRemovalRoom; ++i)
    {
        ZSDeviceChannelAssignmentPair& r = removal.m_pAssignments[removal.m_NumAssignments++];
        r.source.track = summary.m_Track;
        r.source.channel = summary.m_nFirstChannel + i;
        r.source.tap = existing.m_ControlRef.m_Section;
        r.source.word7 = existing.m_ControlRef.m_Param;
        r.source.word8 = existing.m_ExtA;
        r.destination.track = m_Parameters.GetTrackID();
        r.destination.bank = m_Parameters.m_InputBank;
        r.destination.channel = i;
        r.state = 0;
    }
    return m_pProvider->SetMixerStruct(&removal);
}

// Puts the single range into a set because the expansion works on sets. If the expansion fails,
// its code is returned and nothing is sent.
int ZCMenuIOHandler::RemoveOutputs(const AssignmentRange::ZSRange& existing)
{
    ZSMixerAssignmentsBatch removal(kRemovalRoom);
    removal.m_bAssign = 0;
    ZTAssignmentRangeSet only;
    only.insert(existing);
    const int expanded = m_pAssignmentUtils->ExpandAssignmentsPerChannel(only, removal);
    if (expanded != 0)
        return expanded;
    return m_pProvider->SetMixerStruct(&removal);
}

// Writes the batch from its first record, replacing what was there, with the device as source and
// the strip as destination. It does not allocate, so the caller must provide enough room, as
// channels beyond m_NumAllocated are dropped. A choice of 2 channels from device channel 6 gives 6
// to 0 and 7 to 1.
void ZCMenuIOHandler::FillInputConnects(const ZSAssignmentSummary& summary, ZSMixerAssignmentsBatch& batch) const
{
    batch.m_bAssign = 1;
    batch.m_NumAssignments = 0;
    for (int i = 0; i < summary.m_nChannels && batch.m_NumAssignments < batch.m_NumAllocated; ++i)
    {
        ZSDeviceChannelAssignmentPair& r = batch.m_pAssignments[batch.m_NumAssignments++];
        r.source.track = summary.m_Track;
        r.source.channel = summary.m_nFirstChannel + i;
        r.destination.track = m_Parameters.GetTrackID();
        r.destination.bank = m_Parameters.m_InputBank;
        r.destination.channel = i;
        r.destination.word8 = 0;
        r.state = 1;
        r.tail3 = 1;
    }
}

// The mirror of FillInputConnects: the strip is the source, counted from 0, and the device is the
// destination, counted from the chosen first channel. The same rules on room and overwriting
// apply.
void ZCMenuIOHandler::FillOutputConnects(const ZSAssignmentSummary& summary, ZSMixerAssignmentsBatch& batch) const
{
    batch.m_bAssign = 1;
    batch.m_NumAssignments = 0;
    for (int i = 0; i < summary.m_nChannels && batch.m_NumAssignments < batch.m_NumAllocated; ++i)
    {
        ZSDeviceChannelAssignmentPair& r = batch.m_pAssignments[batch.m_NumAssignments++];
        r.source.track = m_Parameters.GetTrackID();
        r.source.tap = 7;
        r.source.bank = m_Parameters.m_OutputBank;
        r.source.channel = i;
        r.source.word7 = 0;
        r.source.word8 = 1;
        r.destination.track = summary.m_Track;
        r.destination.channel = summary.m_nFirstChannel + i;
        r.destination.word8 = 0;
        r.state = 1;
        r.tail3 = 1;
    }
}

// Builds a batch that names the strip's device outputs by a query instead of by records, which is
// why it has room for none. Callers pass bank -1 when the width changes or a takeover is declined,
// and the strip's own output bank when the width stays. The caller owns the batch.
ZSMixerAssignmentsBatch* ZCMenuIOHandler::MakeOutputClear(int bank) const
{
    ZSMixerAssignmentsBatch* clear = NewBatch(0, 0);
    clear->m_nRemoveByQuery = 1;
    tqMixerNS::ZSAssignmentsQuery query;
    query.source.track = m_Parameters.GetTrackID();
    query.source.bank = bank;
    query.destination.track = ZSTrackID(tqMixerNS::eTrackType_DeviceOutput, -1);
    clear->SetQuery(query);
    return clear;
}

// Collects everything an input choice entails into one set and sends it with a single command.
// Outputs are touched only when the new input width no longer pairs with them, or when the width
// stays and the strip has no outputs yet.
int ZCMenuIOHandler::AssignInputs(const ZSAssignmentSummary& summary, bool widthChanged)
{
    ZSIOAssignmentActions actions;
    const int channels = summary.m_nChannels;
    // The test for a positive count comes before the cast because a negative one would turn into a
    // huge unsigned room.
    actions.m_pInputConnects =
        NewBatch(std::max<uint32_t>(kConnectRoom, channels > 0 ? static_cast<uint32_t>(channels) : 0), 1);
    FillInputConnects(summary, *actions.m_pInputConnects);
    if (widthChanged)
    {
        actions.m_pInputDisconnects = NewBatch(0, 0);
        actions.m_pInputDisconnects->m_nRemoveByQuery = 1;
        tqMixerNS::ZSAssignmentsQuery query;
        query.source.track = ZSTrackID(tqMixerNS::eTrackType_DeviceInput, -1);
        query.destination.track = m_Parameters.GetTrackID();
        actions.m_pInputDisconnects->SetQuery(query);
        actions.m_pInputStemControl = MakeInputStemControl(channels, summary.m_nStem);
        // The input width is the first argument. When the new width still pairs with the current
        // output width, the strip's outputs stay as they are.
        if (!tqMixerAppUtils::ContainsStemPair(channels, m_Parameters.m_NumOutputs))
            AssignMatchingDeviceOutputs(summary, true, actions);
    }
    else
    {
        ZSMixerAssignmentsBatch outputs(0);
        m_BatchGetter.GetOutputsBatch(outputs);
        // Existing outputs are left alone when the width is unchanged; only a strip without
        // outputs gets matching ones.
        if (outputs.m_NumAssignments == 0)
            AssignMatchingDeviceOutputs(summary, false, actions);
    }
    return SendAssignmentActions(actions);
}

// Proposes outputs on the device index and first channel of the chosen inputs, using the narrowest
// output width that pairs with them. The clear and the stem control go into the set first. The
// connects follow only if the device is found and all of its target channels are free.
void ZCMenuIOHandler::AssignMatchingDeviceOutputs(const ZSAssignmentSummary& summary, bool widthForced,
                                                  ZSIOAssignmentActions& actions)
{
    delete actions.m_pOutputDisconnects;
    actions.m_pOutputDisconnects = MakeOutputClear(widthForced ? -1 : m_Parameters.m_OutputBank);
    ZSAssignmentSummary outputs = summary;
    outputs.m_Track = ZSTrackID(tqMixerNS::eTrackType_DeviceOutput, summary.m_Track.m_Index);
    const int width = FirstPairingWidth(summary.m_nChannels, true);
    outputs.m_nChannels = width;
    outputs.m_nStem = StemCodeOfWidth(width);
    // Kept outside the set until the checks below have passed. An early return frees these records
    // and leaves the set with the clear and the stem control but no connects.
    std::unique_ptr<ZSMixerAssignmentsBatch> connects(
        NewBatch(std::max<uint32_t>(kConnectRoom, static_cast<uint32_t>(width)), 1));
    FillOutputConnects(outputs, *connects);
    if (actions.m_pOutputStemControl != nullptr)
        std::free(actions.m_pOutputStemControl);
    actions.m_pOutputStemControl = MakeOutputStemControl(width, outputs.m_nStem);
    int result = 0;
    const auto device = GetDeviceOfAssignments(*connects, result);
    if (!device)
        return;
    int read = 0;
    const auto map = m_pIOHelper->GetDevicesOutConnections(read);
    for (int j = 0; j < width; ++j)
    {
        // Must start as false for each channel, because the helper only ever sets the flag and
        // never clears it.
        bool connected = false;
        tqMixerMenuUtilsNS::ZCMenuIOHelper::IsDeviceOutputChannelConnected(*map, *device, summary.m_nFirstChannel + j,
                                                                           connected);
        // One connected channel is enough to give up the whole proposal. With first channel 4 and
        // width 2, channels 4 and 5 are tested, and a connection on 5 alone also drops 4.
        if (connected)
            return;
    }
    // The hand-over has to come before the next call, which reads the connects from the set and
    // deletes them there if the user declines.
    actions.m_pOutputConnects = connects.release();
    ResolveTakenOutputs(outputs, actions);
}

// Builds the set for an output choice in order: the new connects, then the strip's own
// disconnects, then the conflicts with other strips. Any non-zero result stops the sequence before
// anything is sent to the engine.
int ZCMenuIOHandler::AssignOutputs(const ZSAssignmentSummary& summary, const ZTAssignmentRangeSet& nested,
                                   bool widthChanged)
{
    ZSIOAssignmentActions actions;
    const int channels = summary.m_nChannels;
    actions.m_pOutputConnects =
        NewBatch(std::max<uint32_t>(kConnectRoom, channels > 0 ? static_cast<uint32_t>(channels) : 0), 1);
    FillOutputConnects(summary, *actions.m_pOutputConnects);
    int result = 0;
    if (widthChanged)
    {
        ChangeOutputWidth(summary, actions);
    }
    else
    {
        ZTAssignmentRangeSet overlapping;
        m_pAssignmentUtils->CollectOverlappingAssignments(summary, nested, false, overlapping,
                                                          m_Parameters.GetTrackID());
        // Only ranges that collide with the choice are disconnected. If there are none, the set
        // holds no disconnect for the strip's other outputs, so the choice is added beside them.
        if (!overlapping.empty())
        {
            std::unique_ptr<ZSMixerAssignmentsBatch> removal;
            result = m_pAssignmentUtils->AddAssignmentsFromOverlappingNest(overlapping, removal);
            actions.m_pOutputDisconnects = removal.release();
        }
    }
    // This step needs the connects to be in the set already, since the takeover question is worded
    // from them.
    if (result == 0)
        result = ResolveTakenOutputs(summary, actions);
    if (result == 0)
        result = SendAssignmentActions(actions);
    return result;
}

// Clears the strip's outputs and gives them the new width and stem. The inputs are refitted only
// when their present width does not pair with the new output width, and then to the narrowest one
// that does, or 8 when none does.
void ZCMenuIOHandler::ChangeOutputWidth(const ZSAssignmentSummary& summary, ZSIOAssignmentActions& actions)
{
    actions.m_pOutputDisconnects = MakeOutputClear(-1);
    actions.m_pOutputStemControl = MakeOutputStemControl(summary.m_nChannels, summary.m_nStem);
    if (tqMixerAppUtils::ContainsStemPair(m_Parameters.m_NumInputs, summary.m_nChannels))
        return;
    actions.m_pInputDisconnects = NewBatch(0, 0);
    actions.m_pInputDisconnects->m_nQueryOption = 1;
    tqMixerNS::ZSAssignmentsQuery query;
    query.destination.track = m_Parameters.GetTrackID();
    actions.m_pInputDisconnects->SetQuery(query);
    const int width = FirstPairingWidth(summary.m_nChannels, false);
    // The refitted inputs get the stem of their own width, not the outputs' stem.
    actions.m_pInputStemControl = MakeInputStemControl(width, StemCodeOfWidth(width));
    actions.m_pInputConnects = NewBatch(std::max<uint32_t>(kConnectRoom, static_cast<uint32_t>(width)), 1);
    // The refitted inputs use the same device index and first channel as the chosen outputs. The
    // copied stem still belongs to the outputs, which has no effect because FillInputConnects
    // reads only the track, first channel and width.
    ZSAssignmentSummary inputs = summary;
    inputs.m_Track = ZSTrackID(tqMixerNS::eTrackType_DeviceInput, summary.m_Track.m_Index);
    inputs.m_nChannels = width;
    FillInputConnects(inputs, *actions.m_pInputConnects);
}

// Looks for assignments already on the chosen device channels and asks the user before taking them
// over. It returns 0 when there is no conflict and also when the user declines, so the caller goes
// on to send the set in both cases. Only a failure to build the removal gives another code.
int ZCMenuIOHandler::ResolveTakenOutputs(const ZSAssignmentSummary& summary, ZSIOAssignmentActions& actions)
{
    ZSMixerAssignmentsBatch into(0);
    m_BatchGetter.GetBatchIntoTrack(into, summary.m_Track);
    ZTAssignmentRangeSet nested;
    m_pAssignmentUtils->NestOutputAssignments(into, nested);
    ZTAssignmentRangeSet taken;
    m_pAssignmentUtils->CollectOverlappingAssignments(summary, nested, true, taken, m_Parameters.GetTrackID());
    if (taken.empty())
        return 0;
    // The lines must be built while the connects are still in the set, because the declined branch
    // deletes them.
    if (m_pProvider->ConfirmOutputsTakeover(BuildTakenOutputLines(actions)))
    {
        std::unique_ptr<ZSMixerAssignmentsBatch> removal;
        const int result = m_pAssignmentUtils->AddAssignmentsFromOverlappingNest(taken, removal);
        // Kept apart from m_pOutputDisconnects, so the strip's own disconnects are not overwritten
        // by the removals made for the takeover.
        actions.m_pTakenOutputDisconnects = removal.release();
        return result;
    }
    // The user declined, so the set loses its connects and its disconnects become a clear of the
    // strip's outputs. The pointer has to be nulled, or Clear would delete the batch a second
    // time.
    delete actions.m_pOutputConnects;
    actions.m_pOutputConnects = nullptr;
    delete actions.m_pOutputDisconnects;
    actions.m_pOutputDisconnects = MakeOutputClear(-1);
    return 0;
}

// Describes what a takeover would displace, one line per device channel, in the form "strip :
// device 5". It reads the device's assignments afresh, keeps the ranges of other strips that touch
// a channel to be connected, and expands those into channels. Without connects in the set the list
// is empty.
std::vector<std::string> ZCMenuIOHandler::BuildTakenOutputLines(const ZSIOAssignmentActions& actions)
{
    std::vector<std::string> lines;
    const ZSMixerAssignmentsBatch* connects = actions.m_pOutputConnects;
    if (connects == nullptr || connects->m_bAssign == 0 || connects->FilledCount() == 0)
        return lines;
    // The first record can speak for all of them because FillOutputConnects writes the same device
    // track into each.
    const ZSTrackID device = connects->m_pAssignments[0].destination.track;
    ZSMixerAssignmentsBatch into(0);
    m_BatchGetter.GetBatchIntoTrack(into, device);
    ZTAssignmentRangeSet nested;
    m_pAssignmentUtils->NestOutputAssignments(into, nested);
    ZTAssignmentRangeSet others;
    for (const AssignmentRange::ZSRange& r : nested)
    {
        if (AssignmentRange::GetSourceTrack(r) == m_Parameters.GetTrackID())
            continue;
        const int32_t first = AssignmentRange::GetDestinationChannel(r);
        // Both ends are inclusive: a range that starts at channel 2 with a value of 2 covers 2 and
        // 3.
        const int32_t last = first + static_cast<int32_t>(r.m_Value) - 1;
        for (uint32_t i = 0; i < connects->FilledCount(); ++i)
        {
            const int32_t c = connects->m_pAssignments[i].destination.channel;
            if (c >= first && c <= last)
            {
                // The whole range is taken even if only one of its channels collides, and one hit
                // is enough, so the search for this range ends here.
                others.insert(r);
                break;
            }
        }
    }
    ZSMixerAssignmentsBatch perChannel(kTakenLinesRoom);
    perChannel.m_NumAssignments = 0;
    m_pAssignmentUtils->ExpandAssignmentsPerChannel(others, perChannel);

    int result = 0;
    const auto deviceEntry = GetDeviceOfAssignments(*connects, result);
    // The length is bounded by the array because a name that fills it completely has no
    // terminator. If the device is not found the name is empty and the lines are still produced.
    const std::string deviceName =
        deviceEntry ? std::string(deviceEntry->m_Name, strnlen(deviceEntry->m_Name, sizeof deviceEntry->m_Name)) : "";
    for (uint32_t i = 0; i < perChannel.FilledCount(); ++i)
    {
        const ZSDeviceChannelAssignmentPair& r = perChannel.m_pAssignments[i];
        // A fresh control for each record, so the text of one strip cannot carry over into the
        // next line.
        tqMixerNS::ZSMixerControl name(460, 0);
        name.SetTrackID(ZSTrackID(0, r.source.track.m_Index));
        name.m_ControlRef.m_Section = 8;
        name.m_ControlRef.m_Element = -1;
        name.m_ControlRef.m_SubElement = -1;
        name.m_ControlRef.m_Param = -1;
        m_pProvider->GetMixerStruct(&name);
        const std::string strip(name.m_Text, strnlen(name.m_Text, sizeof name.m_Text));
        // Channels count from 0 in the records and from 1 in the text, so destination channel 4 is
        // shown as 5.
        lines.push_back(strip + " : " + deviceName + " " + std::to_string(r.destination.channel + 1));
    }
    return lines;
}

// Finds the device that the batch's first record leads to, so it suits output batches, where the
// device is the destination. A null device comes with result 0 when the batch is empty, there is
// no inventory map or the track is not listed. Only a failed inventory read gives a non-zero
// result.
std::shared_ptr<const tqMixerAppUtils::ZSInventoryDevice>
ZCMenuIOHandler::GetDeviceOfAssignments(const ZSMixerAssignmentsBatch& batch, int& result)
{
    result = 0;
    if (batch.FilledCount() == 0 || !m_pInventoryMap)
        return nullptr;
    auto inventory = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(
        tqMixerNS::eMixerParamType_AssignedInventory);
    result = m_pProvider->GetMixerStruct(inventory.get());
    if (result != 0)
        return nullptr;
    tqMixerAppUtils::ZTTrackToInvetoryDeviceMap map;
    m_pInventoryMap->RebuildDeviceTrackMap(map, *inventory);
    const auto found = map.find(batch.m_pAssignments[0].destination.track);
    // The map is local and is destroyed on return; the shared pointer keeps the device entry alive
    // for the caller.
    return found != map.end() ? found->second : nullptr;
}

// Sends the complete set as one command. There are two separate ways to fail: the call itself, and
// the verdict the engine writes into m_Result when the call went through. Both must be checked,
// since a call that returns 0 can still carry a refusal.
int ZCMenuIOHandler::SendAssignmentActions(ZSIOAssignmentActions& actions)
{
    ZSApplyAssignmentActionsCommand command(m_Parameters.GetTrackID(), &actions);
    const int sent = m_pProvider->SetMixerStruct(&command);
    // The engine has applied the set when the call returns; its refusal reaches the caller.
    if (sent != 0)
    {
        ZLOG(6, "Couldn't apply the assignment actions (" << sent << ")");
        return sent;
    }
    if (command.m_Result != 0)
    {
        ZLOG(6, "The console refused the assignment actions (" << command.m_Result << ")");
        return command.m_Result;
    }
    return 0;
}

}  // namespace tqMenuUtilsNS

// Global and task memory, per-thread initialisation, drop-target registration and the scripted
// drag loop of the native layer.
#include "nativeole.h"
#include "nativestate_p.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

namespace tqNative {

const InterfaceId kIidUnknown = {0x7A510000, 0x0000, 0x0000, {0x71, 0x6E, 0x61, 0x74, 0x69, 0x76, 0x65, 0x00}};
const InterfaceId kIidDropTarget = {0x7A510001, 0x0000, 0x0000, {0x71, 0x6E, 0x61, 0x74, 0x69, 0x76, 0x65, 0x01}};
const InterfaceId kIidDataObject = {0x7A510002, 0x0000, 0x0000, {0x71, 0x6E, 0x61, 0x74, 0x69, 0x76, 0x65, 0x02}};
const InterfaceId kIidDropSource = {0x7A510003, 0x0000, 0x0000, {0x71, 0x6E, 0x61, 0x74, 0x69, 0x76, 0x65, 0x03}};
const InterfaceId kIidEnumFormatEtc = {0x7A510004, 0x0000, 0x0000, {0x71, 0x6E, 0x61, 0x74, 0x69, 0x76, 0x65, 0x04}};

// Two ids are equal when the three number fields and the whole byte array match. The bytes are
// compared in full length, so a zero among them does not end the comparison.
bool operator==(const InterfaceId& x, const InterfaceId& y)
{
    return x.a == y.a && x.b == y.b && x.c == y.c && std::memcmp(x.d, y.d, sizeof x.d) == 0;
}

namespace {

// The length of bytes is the size that was asked for and what GlobalSize reports. locks counts the
// GlobalLock calls not yet matched by GlobalUnlock.
struct GlobalBlock
{
    std::vector<std::uint8_t> bytes;
    int locks = 0;
};

// The state shared by all threads, guarded by the one mutex. Each entry in targets stands for one
// reference taken in RegisterDragDrop and given back in RevokeDragDrop. script waits here until
// the next DoDragDrop takes it.
struct OleTables
{
    std::mutex mutex;
    std::map<Handle, GlobalBlock> globals;
    std::set<void*> taskBlocks;
    std::map<Handle, IDropTarget*> targets;
    std::map<IUnknownLike*, int> externalLocks;
    std::vector<DragStep> script;
};

// The tables are created on first use and never deleted, so code that runs during static
// destruction can still free blocks or revoke targets.
OleTables& Tables()
{
    static OleTables* tables = new OleTables;
    return *tables;
}

// Counted per thread: initialising one thread does not let another register drop targets.
thread_local int t_oleInit = 0;

// Finds the drop target for a screen point by starting at the window under it and climbing through
// its parents until one is registered. A child without a target of its own is thus served by its
// nearest registered ancestor. window receives the window that matched, or kNoHandle when the
// climb ends without one.
IDropTarget* TargetAt(Point screen, Handle& window)
{
    Handle current = WindowFromPoint(screen);
    auto& t = Tables();
    while (current != kNoHandle)
    {
        {
            // The lock covers the table lookup only and is released before the parent is asked
            // for.
            std::lock_guard<std::mutex> lock(t.mutex);
            auto it = t.targets.find(current);
            if (it != t.targets.end())
            {
                window = current;
                return it->second;
            }
        }
        current = GetParentWindow(current);
    }
    window = kNoHandle;
    return nullptr;
}

}  // namespace

Handle GlobalAlloc(std::uint32_t flags, std::size_t size)
{
    const Handle handle = detail::NextHandleValue();
    auto& t = Tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    GlobalBlock block;
    // Blocks are always zeroed here; kGMemZeroInit is accepted for the callers that ask for it.
    (void)flags;
    block.bytes.assign(size, 0);
    t.globals.emplace(handle, std::move(block));
    return handle;
}

void* GlobalLock(Handle block)
{
    auto& t = Tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.globals.find(block);
    if (it == t.globals.end())
    {
        SetLastError(kErrInvalidHandle);
        return nullptr;
    }
    ++it->second.locks;
    // A zero-sized block still has an address.
    if (it->second.bytes.empty())
        it->second.bytes.reserve(1);
    // The address stays the same from lock to lock, because nothing here resizes a block and map
    // entries do not move. It ends with GlobalFree.
    return it->second.bytes.data();
}

// Returns whether the block is still locked afterwards, not whether the call worked. After two
// locks the first unlock gives true and the second false; an unknown or unlocked block also gives
// false.
bool GlobalUnlock(Handle block)
{
    auto& t = Tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.globals.find(block);
    if (it == t.globals.end() || it->second.locks == 0)
        return false;
    return --it->second.locks > 0;
}

std::size_t GlobalSize(Handle block)
{
    auto& t = Tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.globals.find(block);
    return it == t.globals.end() ? 0 : it->second.bytes.size();
}

// Success is reported as kNoHandle; an unknown handle comes back unchanged with the last error
// set.
Handle GlobalFree(Handle block)
{
    auto& t = Tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (t.globals.erase(block) == 0)
    {
        SetLastError(kErrInvalidHandle);
        return block;
    }
    return kNoHandle;
}

std::size_t LiveGlobalCount()
{
    auto& t = Tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.globals.size();
}

void* TaskMemAlloc(std::size_t size)
{
    // malloc(0) may return null, which callers would take for a failure, so an empty request asks
    // for one byte.
    void* block = std::malloc(size ? size : 1);
    if (!block)
        return nullptr;
    auto& t = Tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.taskBlocks.insert(block);
    return block;
}

void TaskMemFree(void* block)
{
    if (!block)
        return;
    auto& t = Tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    // Only blocks recorded by TaskMemAlloc reach free. A pointer from elsewhere, or one already
    // freed and not handed out again, is ignored.
    if (t.taskBlocks.erase(block))
        std::free(block);
}

std::size_t LiveTaskMemCount()
{
    auto& t = Tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.taskBlocks.size();
}

void ReleaseStgMedium(StgMedium* medium)
{
    if (!medium)
        return;
    // When releaseObject is set, that object is responsible for the storage, so the global block
    // is not freed here as well.
    if (medium->releaseObject)
        medium->releaseObject->Release();
    else if (medium->tymed == kTymedHGlobal && medium->global != kNoHandle)
        GlobalFree(medium->global);
    *medium = StgMedium();
}

// The first call on a thread gives kS_OK and nested ones kS_FALSE, which still count and need
// their own OleUninitialize.
HResult OleInitialize()
{
    return t_oleInit++ == 0 ? kS_OK : kS_FALSE;
}

void OleUninitialize()
{
    if (t_oleInit > 0)
        --t_oleInit;
}

int OleInitCount()
{
    return t_oleInit;
}

HResult RegisterDragDrop(Handle window, IDropTarget* target)
{
    if (t_oleInit == 0)
        return kCO_E_NOTINITIALIZED;
    if (!target)
        return kE_INVALIDARG;
    if (!IsWindow(window))
        return kE_INVALIDARG;
    {
        auto& t = Tables();
        std::lock_guard<std::mutex> lock(t.mutex);
        // A second registration is refused before AddRef, so a failed call leaves the target's
        // reference count as it was.
        if (t.targets.count(window))
            return kDRAGDROP_E_ALREADYREGISTERED;
        t.targets[window] = target;
    }
    // Called after the mutex is released: the target's own code may call back into these
    // functions, and std::mutex cannot be locked twice by one thread.
    target->AddRef();
    return kS_OK;
}

HResult RevokeDragDrop(Handle window)
{
    IDropTarget* target = nullptr;
    {
        auto& t = Tables();
        std::lock_guard<std::mutex> lock(t.mutex);
        auto it = t.targets.find(window);
        if (it == t.targets.end())
            return kDRAGDROP_E_NOTREGISTERED;
        target = it->second;
        t.targets.erase(it);
    }
    // Gives back the reference taken at registration. The entry is already gone, so a target that
    // looks itself up while being destroyed is not found.
    target->Release();
    return kS_OK;
}

// No reference is added for the caller; SimulateDrop takes its own before using the result.
IDropTarget* RegisteredDropTarget(Handle window)
{
    auto& t = Tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.targets.find(window);
    return it == t.targets.end() ? nullptr : it->second;
}

HResult CoLockObjectExternal(IUnknownLike* object, bool lockIt, bool lastUnlockReleases)
{
    if (!object)
        return kE_INVALIDARG;
    {
        auto& t = Tables();
        std::lock_guard<std::mutex> lock(t.mutex);
        int& count = t.externalLocks[object];
        if (lockIt)
        {
            ++count;
        }
        else
        {
            // An unlock without a matching lock fails here, before the object's reference count is
            // touched.
            if (count == 0)
                return kE_FAIL;
            if (--count == 0)
                t.externalLocks.erase(object);
        }
    }
    if (lockIt)
        object->AddRef();
    else if (lastUnlockReleases)
        object->Release();
    return kS_OK;
}

void SetDragScript(const std::vector<DragStep>& steps)
{
    auto& t = Tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.script = steps;
}

// Plays the drag script in place of real mouse input. Each step asks the source whether to go on,
// finds the target under the point, sends leave and enter if it changed, and then either drops or
// sends DragOver and feedback. The calls run without the mutex, so targets and source may use the
// other functions here.
HResult DoDragDrop(IDataObject* data, IDropSource* source, std::uint32_t allowedEffects, std::uint32_t* effect)
{
    if (!data || !source || !effect)
        return kE_INVALIDARG;
    std::vector<DragStep> steps;
    {
        auto& t = Tables();
        std::lock_guard<std::mutex> lock(t.mutex);
        // Swapping empties the stored script, so each script serves one drag. A later drag without
        // a new script runs a single default step.
        steps.swap(t.script);
    }
    if (steps.empty())
        steps.push_back(DragStep{});
    *effect = kDropEffectNone;
    IDropTarget* current = nullptr;
    for (const DragStep& step : steps)
    {
        const HResult hr = source->QueryContinueDrag(step.escape, step.keyState);
        Handle window = kNoHandle;
        IDropTarget* target = TargetAt(step.screen, window);
        if (hr == kDRAGDROP_S_CANCEL)
        {
            if (current)
                current->DragLeave();
            return kDRAGDROP_S_CANCEL;
        }
        // chosen goes in as the allowed effects and comes back as the target's choice. It is
        // refilled before each call, so an answer to DragEnter does not narrow what DragOver or
        // Drop is offered.
        std::uint32_t chosen = allowedEffects;
        if (target != current)
        {
            if (current)
                current->DragLeave();
            current = target;
            if (current)
                current->DragEnter(data, step.keyState, step.screen, &chosen);
        }
        if (hr == kDRAGDROP_S_DROP)
        {
            // Releasing over no registered window counts as a cancel, and the effect stays none.
            if (!current)
                return kDRAGDROP_S_CANCEL;
            chosen = allowedEffects;
            current->Drop(data, step.keyState, step.screen, &chosen);
            *effect = chosen & allowedEffects;
            // The reported effect was masked with the allowed ones: with 3 allowed and a target
            // answering 5, the caller gets 1.
            return kDRAGDROP_S_DROP;
        }
        chosen = allowedEffects;
        if (current)
            current->DragOver(step.keyState, step.screen, &chosen);
        else
            chosen = kDropEffectNone;
        source->GiveFeedback(chosen & allowedEffects);
    }
    // The script ended with the button still held: nothing will drop.
    if (current)
        current->DragLeave();
    return kDRAGDROP_S_CANCEL;
}

// Drops straight on the window's own target, with no source, script or search through parents. A
// null effect offers copy and discards the answer.
HResult SimulateDrop(Handle window, IDataObject* data, Point screen, std::uint32_t keyState, std::uint32_t* effect)
{
    IDropTarget* target = RegisteredDropTarget(window);
    if (!target)
        return kDRAGDROP_E_NOTREGISTERED;
    // Keeps the target alive through the calls below, even if one of them revokes the
    // registration.
    target->AddRef();
    std::uint32_t chosen = effect ? *effect : kDropEffectCopy;
    // Enter and over report the left button as held, while Drop gets the plain key state, as when
    // the button has just been let go.
    target->DragEnter(data, keyState | kMkLButton, screen, &chosen);
    target->DragOver(keyState | kMkLButton, screen, &chosen);
    // Drop is offered the original effects again, not what DragEnter and DragOver left in chosen.
    chosen = effect ? *effect : kDropEffectCopy;
    const HResult hr = target->Drop(data, keyState, screen, &chosen);
    if (effect)
        *effect = chosen;
    target->Release();
    return hr;
}

}  // namespace tqNative

// Drag and drop of the native layer: reference-counted object interfaces of our own (an unknown
// base with interface ids, drop target, data object, drop source, format enumerator), format and
// storage-medium records, tracked global and task memory, per-thread initialisation, the table of
// windows registered as drop targets, and a modal drag loop driven by a script of key states.
#pragma once

#include "nativewindow.h"

#include <cstdint>
#include <vector>

namespace tqNative {

using HResult = std::int32_t;
constexpr HResult kS_OK = 0;
constexpr HResult kS_FALSE = 1;
constexpr HResult kE_NOTIMPL = static_cast<HResult>(0x80004001u);
constexpr HResult kE_NOINTERFACE = static_cast<HResult>(0x80004002u);
constexpr HResult kE_FAIL = static_cast<HResult>(0x80004005u);
constexpr HResult kE_OUTOFMEMORY = static_cast<HResult>(0x8007000Eu);
constexpr HResult kE_INVALIDARG = static_cast<HResult>(0x80070057u);
constexpr HResult kDV_E_FORMATETC = static_cast<HResult>(0x80040064u);
constexpr HResult kOLE_E_ADVISENOTSUPPORTED = static_cast<HResult>(0x80040003u);
constexpr HResult kCO_E_NOTINITIALIZED = static_cast<HResult>(0x800401F0u);
constexpr HResult kDRAGDROP_E_NOTREGISTERED = static_cast<HResult>(0x80040100u);
constexpr HResult kDRAGDROP_E_ALREADYREGISTERED = static_cast<HResult>(0x80040101u);
constexpr HResult kDRAGDROP_S_DROP = 0x00040100;
constexpr HResult kDRAGDROP_S_CANCEL = 0x00040101;
constexpr HResult kDRAGDROP_S_USEDEFAULTCURSORS = 0x00040102;
constexpr bool Succeeded(HResult hr)
{
    return hr >= 0;
}

struct InterfaceId
{
    std::uint32_t a;
    std::uint16_t b;
    std::uint16_t c;
    std::uint8_t d[8];
};
bool operator==(const InterfaceId& x, const InterfaceId& y);
inline bool operator!=(const InterfaceId& x, const InterfaceId& y)
{
    return !(x == y);
}
extern const InterfaceId kIidUnknown;
extern const InterfaceId kIidDropTarget;
extern const InterfaceId kIidDataObject;
extern const InterfaceId kIidDropSource;
extern const InterfaceId kIidEnumFormatEtc;

class IUnknownLike
{
public:
    virtual HResult QueryInterface(const InterfaceId& iid, void** out) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    virtual ~IUnknownLike() = default;
};

enum ClipFormat : std::uint16_t
{
    kClipFormatText = 1,
    kClipFormatFileList = 15
};
enum : std::uint32_t
{
    kAspectContent = 1,
    kTymedHGlobal = 1,
    kTymedNull = 0,
    kDataDirGet = 1,
    kDataDirSet = 2
};
enum DropEffect : std::uint32_t
{
    kDropEffectNone = 0,
    kDropEffectCopy = 1,
    kDropEffectMove = 2,
    kDropEffectLink = 4
};
enum KeyStateBits : std::uint32_t
{
    kMkLButton = 0x1,
    kMkRButton = 0x2,
    kMkShift = 0x4,
    kMkControl = 0x8
};

// The 16-byte target-device record that a format descriptor may point at (task memory).
struct TargetDevice
{
    std::uint8_t bytes[16];
};

struct FormatEtc
{
    std::uint16_t format = 0;
    TargetDevice* targetDevice = nullptr;
    std::uint32_t aspect = kAspectContent;
    std::int32_t index = -1;
    std::uint32_t tymed = kTymedHGlobal;
};

struct StgMedium
{
    std::uint32_t tymed = kTymedNull;
    Handle global = kNoHandle;
    IUnknownLike* releaseObject = nullptr;
};

class IEnumFormatEtc : public IUnknownLike
{
public:
    virtual HResult Next(std::uint32_t count, FormatEtc* items, std::uint32_t* fetched) = 0;
    virtual HResult Skip(std::uint32_t count) = 0;
    virtual HResult Reset() = 0;
    virtual HResult Clone(IEnumFormatEtc** out) = 0;
};

class IDataObject : public IUnknownLike
{
public:
    virtual HResult GetData(const FormatEtc* format, StgMedium* medium) = 0;
    virtual HResult GetDataHere(const FormatEtc* format, StgMedium* medium) = 0;
    virtual HResult QueryGetData(const FormatEtc* format) = 0;
    virtual HResult GetCanonicalFormatEtc(const FormatEtc* in, FormatEtc* out) = 0;
    virtual HResult SetData(const FormatEtc* format, StgMedium* medium, bool release) = 0;
    virtual HResult EnumFormatEtc(std::uint32_t direction, IEnumFormatEtc** out) = 0;
    virtual HResult DAdvise(FormatEtc* format, std::uint32_t flags, void* sink, std::uint32_t* connection) = 0;
    virtual HResult DUnadvise(std::uint32_t connection) = 0;
    virtual HResult EnumDAdvise(void** out) = 0;
};

class IDropSource : public IUnknownLike
{
public:
    virtual HResult QueryContinueDrag(bool escapePressed, std::uint32_t keyState) = 0;
    virtual HResult GiveFeedback(std::uint32_t effect) = 0;
};

class IDropTarget : public IUnknownLike
{
public:
    virtual HResult DragEnter(IDataObject* data, std::uint32_t keyState, Point screen, std::uint32_t* effect) = 0;
    virtual HResult DragOver(std::uint32_t keyState, Point screen, std::uint32_t* effect) = 0;
    virtual HResult DragLeave() = 0;
    virtual HResult Drop(IDataObject* data, std::uint32_t keyState, Point screen, std::uint32_t* effect) = 0;
};

// ---- global memory (tracked, so leaks can be read) and task memory
enum GlobalFlags : std::uint32_t
{
    kGMemFixed = 0x0,
    kGMemMoveable = 0x2,
    kGMemZeroInit = 0x40
};
Handle GlobalAlloc(std::uint32_t flags, std::size_t size);
void* GlobalLock(Handle block);
bool GlobalUnlock(Handle block);
std::size_t GlobalSize(Handle block);
// Returns kNoHandle on success, the block on failure (unknown block).
Handle GlobalFree(Handle block);
std::size_t LiveGlobalCount();
void* TaskMemAlloc(std::size_t size);
void TaskMemFree(void* block);
std::size_t LiveTaskMemCount();
// Frees the medium's memory (or releases its release object) and empties it.
void ReleaseStgMedium(StgMedium* medium);

// ---- per-thread initialisation and registration
HResult OleInitialize();  // kS_OK the first time on a thread, kS_FALSE after
void OleUninitialize();
int OleInitCount();                                            // of the calling thread
HResult RegisterDragDrop(Handle window, IDropTarget* target);  // adds a reference
HResult RevokeDragDrop(Handle window);                         // releases it
IDropTarget* RegisteredDropTarget(Handle window);              // no reference added
// lock: adds a reference; unlock: releases it (the last unlock may delete the object).
HResult CoLockObjectExternal(IUnknownLike* object, bool lock, bool lastUnlockReleases);

// ---- the drag loop. Each step is one poll of the drop source: the key state (kMkLButton while the
// button is held), whether Escape is down, and where the pointer is on the screen.
struct DragStep
{
    std::uint32_t keyState = 0;
    bool escape = false;
    Point screen;
};
// The steps of the next drag (used up by it). Without a script the button is released at once
// where the pointer is (0, 0).
void SetDragScript(const std::vector<DragStep>& steps);
// Runs a modal drag: kDRAGDROP_S_DROP with the effect the target chose (within allowedEffects), or
// kDRAGDROP_S_CANCEL with kDropEffectNone.
HResult DoDragDrop(IDataObject* data, IDropSource* source, std::uint32_t allowedEffects, std::uint32_t* effect);
// A drop from outside onto the window's registered target at a screen point: enter, over, drop.
HResult SimulateDrop(Handle window, IDataObject* data, Point screen, std::uint32_t keyState, std::uint32_t* effect);

}  // namespace tqNative

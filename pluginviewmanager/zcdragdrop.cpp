// Drag and drop for plug-in views: the drop target, data object, drop source and format enumerator,
// and the drag of one file path.
#include "zcdragdrop.h"

#include "nativemessage.h"
#include "runguarded_p.h"
#include "utils/zlog.h"
#include "xml/cxmlelement.h"
#include "xml/cxmltreebuilder.h"
#include "zcpluginviewwin.h"
#include "zgraphemes.h"
#include "zterr.h"
#include "zutf8cut.h"
#include "zutfcodec.h"

#include <cstring>
#include <new>
#include <string>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

namespace {

using namespace tqNative;

// Room in bytes for a UTF-8 path taken from a drop. Cut applies it to file lists and XML
// descriptions alike, so the string sent with the drop message stays within it.
constexpr std::size_t kPathCapacity = 1023;

// The interface lookup the objects here share: each answers to its own interface and to the common
// base, handing out a new reference.
template <class Interface, class Object>
HResult AnswerInterface(Object* self, const InterfaceId& own, const InterfaceId& iid, void** out)
{
    if (!out)
        return kE_INVALIDARG;
    // The common base is answered with the same pointer as the object's own interface, so callers
    // can compare identities. The static_cast matters because out is untyped and the caller will
    // use the pointer as an Interface.
    if (iid == own || iid == kIidUnknown)
    {
        *out = static_cast<Interface*>(self);
        // The reference is counted before the pointer is handed out, so the caller owes one
        // Release for it. The refusal below clears *out instead, so no stale pointer is left to be
        // released.
        self->AddRef();
        return kS_OK;
    }
    *out = nullptr;
    return kE_NOINTERFACE;
}

// Index -1 asks for the whole content rather than one page of it, and the medium is a global
// memory block. DragEnter, Drop and DragAsFileSource share this description, so what is offered
// and what is looked for stay the same.
tqNative::FormatEtc FileListFormat()
{
    return tqNative::FormatEtc{kClipFormatFileList, nullptr, kAspectContent, -1, kTymedHGlobal};
}

tqNative::FormatEtc TextFormat()
{
    return tqNative::FormatEtc{kClipFormatText, nullptr, kAspectContent, -1, kTymedHGlobal};
}

// UTF-16 text of at most 'units' code units (stopping at a NUL) as UTF-8. A dropped path is taken
// as well as it can be read: a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const char16_t* text, std::size_t units)
{
    std::size_t length = 0;
    // The bound is tested before the unit is read, so text without a NUL ends at the block's end.
    // Units 'a', 'b', 0, 'c' give a length of 2.
    while (length < units && text[length] != 0)
        ++length;
    std::string out;
    ::Utf16ToUtf8(text, length, ZEBadText::eReplace, out);
    return out;
}

// The program's narrow text is UTF-8 here; a malformed part of it becomes U+FFFD. At most maxUnits
// units, whole characters as the user sees them.
std::u16string Utf8ToUtf16(const char* text, std::size_t maxUnits)
{
    std::u16string out;
    ::Utf8ToUtf16(text, std::strlen(text), ZEBadText::eReplace, out);
    // The cut is made after the conversion because the limit counts UTF-16 units, not UTF-8 bytes,
    // and must not split a character.
    out.resize(Utf16CutLength(out.data(), out.size(), maxUnits));
    return out;
}

// A path within the room of the drop's record, in whole characters as the user sees them.
std::string Cut(const std::string& text)
{
    return Utf8Cut(text, kPathCapacity);
}

// The first path of a file list, read within the block's bounds.
bool FirstPathOfFileList(Handle block, std::string& path)
{
    // The block comes from another program, so its size, not its content, sets how far the reads
    // below may go.
    const std::size_t size = GlobalSize(block);
    const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(block));
    // At least one byte must follow the header: a block of exactly 20 bytes has no list and is
    // refused. The lock is given back here only if it was obtained.
    if (!bytes || size <= sizeof(ZSFileListHeader))
    {
        if (bytes)
            GlobalUnlock(block);
        return false;
    }
    ZSFileListHeader header;
    // The header is copied into a local, so reading its fields doesn't depend on how the block is
    // aligned.
    std::memcpy(&header, bytes, sizeof header);
    const std::uint8_t* list = bytes + sizeof(ZSFileListHeader);
    const std::size_t available = size - sizeof(ZSFileListHeader);
    if (header.m_Wide)
    {
        // Whole units only: 7 bytes after the header make 3 units and the odd byte is dropped.
        // Copying into the vector also gives properly aligned char16_t values.
        std::vector<char16_t> units(available / 2);
        std::memcpy(units.data(), list, units.size() * 2);
        path = Cut(Utf16ToUtf8(units.data(), units.size()));
    }
    else
    {
        const char* text = reinterpret_cast<const char*>(list);
        // strnlen keeps the read inside the block when the narrow text has no terminator.
        path = Cut(std::string(text, strnlen(text, available)));
    }
    // The path is already a copy of its own, so the block can be unlocked before returning. An
    // empty path counts as no file list, which sends Drop on to the text format.
    GlobalUnlock(block);
    return !path.empty();
}

// The path an XML file description names: root "filename...", the first "filename" of each
// "region", the last region that has one.
std::string PathOfXMLDescription(const char* text, std::size_t length)
{
    XML::CXMLElement root;
    XML::CXMLTreeBuilder builder(root);
    if (builder.BuildFromSingleBuffer(text, length) != 0)
        return std::string();
    // Only the first 8 characters are compared, so a root called "filename" or "filenames" passes.
    // The "region" test below needs the whole name.
    if (std::strncmp(root.m_Name.c_str(), "filename", 8) != 0)
        return std::string();
    std::string path;
    for (const XML::CXMLElement* region : root.m_SubElements)
    {
        if (!region || std::strcmp(region->m_Name.c_str(), "region") != 0)
            continue;
        // A later region overwrites an earlier one, and a region without the element leaves the
        // path alone. With regions naming a.wav, b.wav and nothing, the result is b.wav.
        if (const XML::CXMLElement* name = region->SubElement("filename"))
            path = name->m_Text;
    }
    return Cut(path);
}

}  // namespace

// ---- ZCTDropTarget

ZCTDropTarget::ZCTDropTarget(ZSPluginView* view) : m_RefCount(1), m_Accept(0), m_pView(view) {}

HResult ZCTDropTarget::QueryInterface(const InterfaceId& iid, void** out)
{
    return AnswerInterface<IDropTarget>(this, kIidDropTarget, iid, out);
}

std::uint32_t ZCTDropTarget::AddRef()
{
    return static_cast<std::uint32_t>(++m_RefCount);
}

std::uint32_t ZCTDropTarget::Release()
{
    // The count is kept in a local because the member is gone once delete this has run. The
    // destructor is private, so the object must live on the heap and end here.
    const std::int32_t count = --m_RefCount;
    if (count == 0)
        delete this;
    return static_cast<std::uint32_t>(count);
}

HResult ZCTDropTarget::DragEnter(IDataObject* data, std::uint32_t, Point, std::uint32_t*)
{
    const tqNative::FormatEtc format = FileListFormat();
    // QueryGetData asks about the format without fetching the data. The answer is kept for Accepts
    // until DragLeave or the next DragEnter.
    m_Accept = data && data->QueryGetData(&format) == kS_OK ? 1 : 0;
    return kS_OK;
}

HResult ZCTDropTarget::DragOver(std::uint32_t, Point, std::uint32_t*)
{
    return kS_OK;
}

HResult ZCTDropTarget::DragLeave()
{
    m_Accept = 0;
    return kS_OK;
}

HResult ZCTDropTarget::Drop(IDataObject* data, std::uint32_t, Point screen, std::uint32_t* effect)
{
    try
    {
        if (!data)
            return kE_INVALIDARG;
        ZCPoint2D<short> local;
        // The drop point arrives in screen coordinates, while the message below carries it
        // relative to the view.
        PVMGlobalToLocal(m_pView, ZCPoint2D<short>(static_cast<short>(screen.x), static_cast<short>(screen.y)), local);
        const Handle window = PointerToHandle(m_pView->m_pNativeWindow);

        std::string path;
        StgMedium medium;
        tqNative::FormatEtc format = FileListFormat();
        // Both steps must succeed: a source that offers a file list without a readable path in it
        // is treated like one that offers none, and the text is tried next.
        bool haveList = data->GetData(&format, &medium) == kS_OK && FirstPathOfFileList(medium.global, path);
        if (!haveList)
        {
            // The medium is reused for the text request, so whatever the first request put into it
            // has to be released before it is overwritten.
            ReleaseStgMedium(&medium);
            format = TextFormat();
            const HResult hr = data->GetData(&format, &medium);
            if (hr != kS_OK)
            {
                if (effect)
                    *effect = kDropEffectNone;
                return hr;
            }
            const std::size_t size = GlobalSize(medium.global);
            const char* text = static_cast<const char*>(GlobalLock(medium.global));
            if (text)
            {
                // The text needn't be terminated, so its length is limited by the block's size.
                // Text that is not a file description gives an empty path.
                path = PathOfXMLDescription(text, strnlen(text, size));
                GlobalUnlock(medium.global);
            }
        }
        // The message carries a pointer to UTF-8 text, not a native drop handle. SendMessage
        // returns after the window has handled it, so the local string lives long enough; a posted
        // message would outlive it, and a receiver that needs the path later must copy it.
        SendMessage(window, kMsgDropFiles, reinterpret_cast<std::uintptr_t>(path.c_str()),
                    MakePointParam(local.x, local.y));
        ReleaseStgMedium(&medium);
        return kS_OK;
    }
    catch (...)
    {
        // The caller is the system's drag loop, so an exception must not leave this method. The
        // source is told through the effect that nothing was taken.
        ZLOG(6, "a drop on a plug-in view failed with an exception");
        if (effect)
            *effect = kDropEffectNone;
        return kE_FAIL;
    }
}

// ---- ZCTDataObject

ZCTDataObject::ZCTDataObject(const tqNative::FormatEtc* formats, const StgMedium* media, unsigned count)
    : m_RefCount(1),
      m_Formats(formats, formats + count),
      m_Media(media, media + count),
      m_Count(static_cast<std::int32_t>(count))
{}

HResult ZCTDataObject::QueryInterface(const InterfaceId& iid, void** out)
{
    return AnswerInterface<IDataObject>(this, kIidDataObject, iid, out);
}

std::uint32_t ZCTDataObject::AddRef()
{
    return static_cast<std::uint32_t>(++m_RefCount);
}

std::uint32_t ZCTDataObject::Release()
{
    const std::int32_t count = --m_RefCount;
    if (count == 0)
        delete this;  // the arrays go; the media's memory stays with whoever made it
    return static_cast<std::uint32_t>(count);
}

int ZCTDataObject::Find(const tqNative::FormatEtc* format) const
{
    if (!format)
        return -1;
    for (int i = 0; i < m_Count; ++i)
    {
        const tqNative::FormatEtc& f = m_Formats[static_cast<std::size_t>(i)];
        // The medium types are bit masks, so one common bit is enough: a request for global memory
        // or a stream matches a stored global memory format. Clipboard format and aspect must be
        // equal; index and target device are not compared. The first match wins.
        if ((f.tymed & format->tymed) != 0 && f.format == format->format && f.aspect == format->aspect)
            return i;
    }
    return -1;
}

HResult ZCTDataObject::GetData(const tqNative::FormatEtc* format, StgMedium* medium)
{
    try
    {
        // The work is done in GetDataCopy so that a failed allocation there can be turned into a
        // result code here instead of crossing the interface as an exception.
        return GetDataCopy(format, medium);
    }
    catch (const std::bad_alloc&)
    {
        return kE_OUTOFMEMORY;
    }
}

HResult ZCTDataObject::GetDataCopy(const tqNative::FormatEtc* format, StgMedium* medium)
{
    if (!medium)
        return kE_INVALIDARG;
    const int index = Find(format);
    if (index < 0)
        return kDV_E_FORMATETC;
    const StgMedium& stored = m_Media[static_cast<std::size_t>(index)];
    // Find accepts any shared medium type, but the copy below can only be made from global memory.
    if (stored.tymed != kTymedHGlobal)
        return kDV_E_FORMATETC;
    const std::size_t size = GlobalSize(stored.global);
    const void* source = GlobalLock(stored.global);
    if (!source)
        return kE_OUTOFMEMORY;
    // The receiver gets a block of its own, so releasing it doesn't touch the stored one, which
    // can be handed out again for the next request.
    const Handle copy = GlobalAlloc(kGMemFixed, size);
    void* target = GlobalLock(copy);
    if (size)
        std::memcpy(target, source, size);
    GlobalUnlock(copy);
    GlobalUnlock(stored.global);
    medium->tymed = kTymedHGlobal;
    medium->global = copy;
    // With no release object, the receiver's ReleaseStgMedium frees the copied block itself.
    medium->releaseObject = nullptr;
    return kS_OK;
}

HResult ZCTDataObject::GetDataHere(const tqNative::FormatEtc*, StgMedium*)
{
    return kDV_E_FORMATETC;
}

HResult ZCTDataObject::QueryGetData(const tqNative::FormatEtc* format)
{
    return Find(format) >= 0 ? kS_OK : kDV_E_FORMATETC;
}

HResult ZCTDataObject::GetCanonicalFormatEtc(const tqNative::FormatEtc*, tqNative::FormatEtc* out)
{
    // Callers of this method expect the target device to be cleared even when no canonical format
    // is supplied.
    if (out)
        out->targetDevice = nullptr;
    return kE_NOTIMPL;
}

HResult ZCTDataObject::SetData(const tqNative::FormatEtc*, StgMedium*, bool)
{
    return kE_NOTIMPL;
}

HResult ZCTDataObject::EnumFormatEtc(std::uint32_t direction, IEnumFormatEtc** out)
{
    // Only formats that can be fetched are listed, in keeping with SetData, which takes nothing.
    // An object without formats gets kE_INVALIDARG from the factory.
    if (direction != kDataDirGet)
        return kE_NOTIMPL;
    return CreateEnumFormatEtc(static_cast<unsigned>(m_Count), m_Formats.data(), out);
}

HResult ZCTDataObject::DAdvise(tqNative::FormatEtc*, std::uint32_t, void*, std::uint32_t*)
{
    return kOLE_E_ADVISENOTSUPPORTED;
}

HResult ZCTDataObject::DUnadvise(std::uint32_t)
{
    return kOLE_E_ADVISENOTSUPPORTED;
}

HResult ZCTDataObject::EnumDAdvise(void**)
{
    return kOLE_E_ADVISENOTSUPPORTED;
}

// ---- ZCTDropSource

ZCTDropSource::ZCTDropSource() : m_RefCount(1) {}

HResult ZCTDropSource::QueryInterface(const InterfaceId& iid, void** out)
{
    return AnswerInterface<IDropSource>(this, kIidDropSource, iid, out);
}

std::uint32_t ZCTDropSource::AddRef()
{
    return static_cast<std::uint32_t>(++m_RefCount);
}

std::uint32_t ZCTDropSource::Release()
{
    // Decrement and test use the one value the atomic operation returned, so when two threads
    // release together just one of them sees 0 and deletes.
    const std::int32_t count = --m_RefCount;
    if (count == 0)
        delete this;
    return static_cast<std::uint32_t>(count);
}

HResult ZCTDropSource::QueryContinueDrag(bool escapePressed, std::uint32_t keyState)
{
    // Escape is tested first, so it cancels even if the left button was released at the same
    // moment. While neither has happened, kS_OK keeps the drag going.
    if (escapePressed)
        return kDRAGDROP_S_CANCEL;
    if ((keyState & kMkLButton) == 0)
        return kDRAGDROP_S_DROP;
    return kS_OK;
}

HResult ZCTDropSource::GiveFeedback(std::uint32_t)
{
    return kDRAGDROP_S_USEDEFAULTCURSORS;
}

// ---- CEnumFormatEtc

namespace {
tqNative::FormatEtc DeepCopy(const tqNative::FormatEtc& source)
{
    // The plain copy still points at the source's target device. It is replaced by a task memory
    // copy, so that source and copy can be freed independently.
    tqNative::FormatEtc copy = source;
    if (source.targetDevice)
    {
        copy.targetDevice = static_cast<TargetDevice*>(TaskMemAlloc(sizeof(TargetDevice)));
        if (copy.targetDevice)
            std::memcpy(copy.targetDevice, source.targetDevice, sizeof(TargetDevice));
    }
    return copy;
}
}  // namespace

CEnumFormatEtc::CEnumFormatEtc(const tqNative::FormatEtc* formats, unsigned count)
    : m_RefCount(1),
      m_Index(0),
      m_Count(count)
{
    // With the room reserved up front, push_back doesn't reallocate while a fresh device copy is
    // not yet in the vector.
    m_Formats.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        m_Formats.push_back(DeepCopy(formats[i]));
}

CEnumFormatEtc::~CEnumFormatEtc()
{
    for (auto& format : m_Formats)
        TaskMemFree(format.targetDevice);
}

HResult CEnumFormatEtc::QueryInterface(const InterfaceId& iid, void** out)
{
    return AnswerInterface<IEnumFormatEtc>(this, kIidEnumFormatEtc, iid, out);
}

std::uint32_t CEnumFormatEtc::AddRef()
{
    return static_cast<std::uint32_t>(++m_RefCount);
}

std::uint32_t CEnumFormatEtc::Release()
{
    const std::int32_t count = --m_RefCount;
    if (count == 0)
        delete this;
    return static_cast<std::uint32_t>(count);
}

HResult CEnumFormatEtc::Next(std::uint32_t count, tqNative::FormatEtc* items, std::uint32_t* fetched)
{
    if (count == 0 || !items)
        return kE_INVALIDARG;
    std::uint32_t copied = 0;
    // The items are deep copies, so the caller frees their target devices. With 2 formats, the
    // position at 1 and 3 requested, one item is copied, *fetched is 1 and the result is kS_FALSE.
    while (copied < count && m_Index < m_Count)
        items[copied++] = DeepCopy(m_Formats[m_Index++]);
    if (fetched)
        *fetched = copied;
    return copied == count ? kS_OK : kS_FALSE;
}

HResult CEnumFormatEtc::Skip(std::uint32_t count)
{
    m_Index += count;
    // Landing exactly on the end still counts as success: with 1 format, Skip(1) from the start
    // gives kS_OK and the following Next copies nothing.
    return m_Index <= m_Count ? kS_OK : kS_FALSE;
}

HResult CEnumFormatEtc::Reset()
{
    m_Index = 0;
    return kS_OK;
}

HResult CEnumFormatEtc::Clone(IEnumFormatEtc** out)
{
    const HResult hr = CreateEnumFormatEtc(m_Count, m_Formats.data(), out);
    // The new enumerator starts at 0, so the position is carried over. The downcast holds because
    // CreateEnumFormatEtc makes no other class.
    if (hr == kS_OK)
        static_cast<CEnumFormatEtc*>(*out)->m_Index = m_Index;
    return hr;
}

// ---- factories

HResult CreateDataObject(const tqNative::FormatEtc* formats, const StgMedium* media, unsigned count, IDataObject** out)
{
    // Null arrays are accepted with a count of 0, unlike in CreateEnumFormatEtc, which refuses an
    // empty list.
    if (!out || (count > 0 && (!formats || !media)))
        return kE_INVALIDARG;
    *out = new (std::nothrow) ZCTDataObject(formats, media, count);
    // The object starts with a count of 1, and that reference belongs to the caller.
    return *out ? kS_OK : kE_OUTOFMEMORY;
}

HResult CreateDropSource(IDropSource** out)
{
    if (!out)
        return kE_INVALIDARG;
    *out = new (std::nothrow) ZCTDropSource();
    return *out ? kS_OK : kE_OUTOFMEMORY;
}

HResult CreateEnumFormatEtc(unsigned count, const tqNative::FormatEtc* formats, IEnumFormatEtc** out)
{
    if (count == 0 || !formats || !out)
        return kE_INVALIDARG;
    *out = new (std::nothrow) CEnumFormatEtc(formats, count);
    return *out ? kS_OK : kE_OUTOFMEMORY;
}

// ---- registration and the drag

int RegisterOsForDragAndDrop(ZSPluginView* handle)
{
    return RunGuarded([&]() -> int {
        ZCPluginViewWin* view = LiveView(handle);
        if (!view)
            return ePVMNoViewOrWindow;
        // A second registration is a successful no-op, so one OleInitialize stays paired with one
        // OleUninitialize.
        if (view->m_pDropTarget)
            return 0;
        OleInitialize();
        ZCTDropTarget* target = new ZCTDropTarget(view);
        // The external lock keeps the target alive for the system independently of the reference
        // held here. It must be undone on failure and on unregistering.
        CoLockObjectExternal(target, true, false);
        const HResult hr = RegisterDragDrop(PointerToHandle(view->m_pNativeWindow), target);
        if (hr != kS_OK)
        {
            // Undoes the steps above in reverse; Release drops the constructor's reference, and
            // OLE is closed last because the object still depends on it.
            CoLockObjectExternal(target, false, true);
            target->Release();
            OleUninitialize();
            return eGenericErr;
        }
        // The view takes over the constructor's reference. The pointer also marks the view as
        // registered, which UnregisterOsForDragAndDrop and DragAsFileSource test.
        view->m_pDropTarget = target;
        return 0;
    });
}

int UnregisterOsForDragAndDrop(ZSPluginView* handle)
{
    return RunGuarded([&]() -> int {
        ZCPluginViewWin* view = LiveView(handle);
        if (!view || !view->m_pDropTarget)
            return 0;
        ZCTDropTarget* target = view->m_pDropTarget;
        // The view forgets the target before it is torn down, so a repeated call finds nothing to
        // do. Revoking needs the native window, so this has to run while that window exists.
        view->m_pDropTarget = nullptr;
        RevokeDragDrop(PointerToHandle(view->m_pNativeWindow));
        CoLockObjectExternal(target, false, true);
        target->Release();
        OleUninitialize();
        return 0;
    });
}

int DragAsFileSource(const char* path, ZSPluginView* handle)
{
    return RunGuarded([&]() -> int {
        ZCPluginViewWin* view = LiveView(handle);
        // The drag needs OLE initialized, which registration did, so an unregistered view returns
        // 0 without starting one.
        if (!view || !view->m_pDropTarget || !path)
            return 0;
        const std::u16string wide = Utf8ToUtf16(path, 1022);
        // The 2 extra units are the NUL that ends the path and the one that ends the list;
        // kGMemZeroInit supplies both. A path of 10 units takes 20 + 12 * 2 = 44 bytes, and the
        // longest, 1022 units, takes 2068.
        const std::size_t bytes = sizeof(ZSFileListHeader) + (wide.size() + 2) * sizeof(char16_t);
        const Handle block = GlobalAlloc(kGMemMoveable | kGMemZeroInit, bytes);
        auto* memory = static_cast<std::uint8_t*>(GlobalLock(block));
        if (!memory)
        {
            GlobalFree(block);
            return kE_OUTOFMEMORY;
        }
        // The list starts right behind the header, at offset 20, and the final 1 marks it as
        // UTF-16. FirstPathOfFileList reads this same layout, so a view can take a file dragged
        // from another view.
        const ZSFileListHeader header{sizeof(ZSFileListHeader), 0, 0, 0, 1};
        std::memcpy(memory, &header, sizeof header);
        std::memcpy(memory + sizeof header, wide.data(), wide.size() * sizeof(char16_t));
        GlobalUnlock(block);

        const tqNative::FormatEtc format = FileListFormat();
        StgMedium medium;
        medium.tymed = kTymedHGlobal;
        medium.global = block;
        IDropSource* source = nullptr;
        IDataObject* data = nullptr;
        std::uint32_t effect = kDropEffectNone;
        // Each step runs only if the one before succeeded; the pointers start as null, so the
        // cleanup releases just what was made.
        HResult hr = CreateDropSource(&source);
        if (hr == kS_OK)
            hr = CreateDataObject(&format, &medium, 1, &data);
        if (hr == kS_OK)
            hr = DoDragDrop(data, source, kDropEffectCopy, &effect);
        if (data)
            data->Release();
        if (source)
            source->Release();
        // The data object never owned the block; it goes once the drag is over.
        GlobalFree(block);
        // Only a completed drop reports the target's effect. Cancelling is a success code too, so
        // it falls through to 0, while real failures give eGenericErr.
        if (hr == kDRAGDROP_S_DROP)
            return static_cast<int>(effect);
        return Succeeded(hr) ? 0 : eGenericErr;
    });
}

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112

// Drag and drop for plug-in views: a view accepts files (a file list, or text that describes a file
// in XML) dropped on it and hands them to its dispatcher as the drop-files message; a view can start
// a copy drag of one file path. The object implementations are small and self-contained.
#pragma once

#include "nativeole.h"
#include "zspluginview.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

class ZCTDropTarget : public tqNative::IDropTarget
{
public:
    explicit ZCTDropTarget(ZSPluginView* view);

    tqNative::HResult QueryInterface(const tqNative::InterfaceId& iid, void** out) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    tqNative::HResult DragEnter(tqNative::IDataObject* data, std::uint32_t keyState, tqNative::Point screen,
                                std::uint32_t* effect) override;
    tqNative::HResult DragOver(std::uint32_t keyState, tqNative::Point screen, std::uint32_t* effect) override;
    tqNative::HResult DragLeave() override;
    tqNative::HResult Drop(tqNative::IDataObject* data, std::uint32_t keyState, tqNative::Point screen,
                           std::uint32_t* effect) override;

    bool Accepts() const { return m_Accept != 0; }

private:
    ~ZCTDropTarget() override = default;

    std::int32_t m_RefCount;
    std::int32_t m_Accept;
    ZSPluginView* m_pView;
};

class ZCTDataObject : public tqNative::IDataObject
{
public:
    ZCTDataObject(const tqNative::FormatEtc* formats, const tqNative::StgMedium* media, unsigned count);

    tqNative::HResult QueryInterface(const tqNative::InterfaceId& iid, void** out) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    tqNative::HResult GetData(const tqNative::FormatEtc* format, tqNative::StgMedium* medium) override;
    tqNative::HResult GetDataHere(const tqNative::FormatEtc* format, tqNative::StgMedium* medium) override;
    tqNative::HResult QueryGetData(const tqNative::FormatEtc* format) override;
    tqNative::HResult GetCanonicalFormatEtc(const tqNative::FormatEtc* in, tqNative::FormatEtc* out) override;
    tqNative::HResult SetData(const tqNative::FormatEtc* format, tqNative::StgMedium* medium, bool release) override;
    tqNative::HResult EnumFormatEtc(std::uint32_t direction, tqNative::IEnumFormatEtc** out) override;
    tqNative::HResult DAdvise(tqNative::FormatEtc* format, std::uint32_t flags, void* sink,
                              std::uint32_t* connection) override;
    tqNative::HResult DUnadvise(std::uint32_t connection) override;
    tqNative::HResult EnumDAdvise(void** out) override;

private:
    ~ZCTDataObject() override = default;
    int Find(const tqNative::FormatEtc* format) const;
    tqNative::HResult GetDataCopy(const tqNative::FormatEtc* format, tqNative::StgMedium* medium);

    std::atomic<std::int32_t> m_RefCount;
    std::vector<tqNative::FormatEtc> m_Formats;
    std::vector<tqNative::StgMedium> m_Media;
    std::int32_t m_Count;
};

class ZCTDropSource : public tqNative::IDropSource
{
public:
    ZCTDropSource();

    tqNative::HResult QueryInterface(const tqNative::InterfaceId& iid, void** out) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    tqNative::HResult QueryContinueDrag(bool escapePressed, std::uint32_t keyState) override;
    tqNative::HResult GiveFeedback(std::uint32_t effect) override;

private:
    ~ZCTDropSource() override = default;

    std::atomic<std::int32_t> m_RefCount;
};

class CEnumFormatEtc : public tqNative::IEnumFormatEtc
{
public:
    CEnumFormatEtc(const tqNative::FormatEtc* formats, unsigned count);

    tqNative::HResult QueryInterface(const tqNative::InterfaceId& iid, void** out) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    tqNative::HResult Next(std::uint32_t count, tqNative::FormatEtc* items, std::uint32_t* fetched) override;
    tqNative::HResult Skip(std::uint32_t count) override;
    tqNative::HResult Reset() override;
    tqNative::HResult Clone(tqNative::IEnumFormatEtc** out) override;

private:
    ~CEnumFormatEtc() override;

    std::atomic<std::int32_t> m_RefCount;
    std::uint32_t m_Index;
    std::uint32_t m_Count;
    std::vector<tqNative::FormatEtc> m_Formats;  // own copies; target devices in task memory
};

// 0 when the view's window is registered as a drop target, else the failure.
int RegisterOsForDragAndDrop(ZSPluginView* view);
int UnregisterOsForDragAndDrop(ZSPluginView* view);
// Starts a copy drag of one file: the effect the target chose (kDropEffectCopy), 0 when the drag was
// cancelled, the view never registered or nothing took it, negative when the drag cannot be made.
int DragAsFileSource(const char* path, ZSPluginView* view);

tqNative::HResult CreateDataObject(const tqNative::FormatEtc* formats, const tqNative::StgMedium* media, unsigned count,
                                   tqNative::IDataObject** out);
tqNative::HResult CreateDropSource(tqNative::IDropSource** out);
tqNative::HResult CreateEnumFormatEtc(unsigned count, const tqNative::FormatEtc* formats,
                                      tqNative::IEnumFormatEtc** out);

// The 20-byte head of a file list: where the list starts, the drop point, a non-client flag and
// whether the paths are wide (UTF-16) text.
struct ZSFileListHeader
{
    std::uint32_t m_ListOffset;
    std::int32_t m_X;
    std::int32_t m_Y;
    std::int32_t m_NonClient;
    std::int32_t m_Wide;
};
static_assert(sizeof(ZSFileListHeader) == 20, "the file-list header is 20 bytes");

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112

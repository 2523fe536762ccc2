// The scene files together: which format a scene state is in, where its snapshots are kept, the
// order in which a write puts them on the disk, and the cleaning of the snapshots folder. Each
// format has a source of its own: the list (zcsimsceneslist.cpp), the snapshots
// (zcsimsnapshotfile.cpp) and the YAML of fixtures and first-version states (zcsimscenesyaml.cpp).
#include "zcsimscenesfile.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <set>

#include "utils/zlog.h"
#include "zcsimscenesfile_p.h"

int ZCSimScenesFile::Load(const std::string& path, ZSSimSceneState& state, std::vector<std::string>& errors,
                          const std::atomic<bool>* stop)
{
    errors.clear();
    std::string text;
    std::string error;
    switch (SimFile_Read(path, kMaxStateBytes, "scene state", text, error))
    {
    case ZESimFileRead::eRead:
        break;
    case ZESimFileRead::eMissing:
        return kScenesFileNotFound;
    default:
        errors.push_back(error);
        return kScenesFileDamaged;
    }
    // The list as the console writes it (or an editor saved it, a byte-order mark before it); else a
    // state of the first version, every snapshot inline.
    if (text.compare(SimScenes_ByteOrderMarkBytes(text), sizeof kScenesListHead - 1, kScenesListHead) != 0)
        return SimScenes_ParseFirstVersion(path, text, state, errors, stop);
    std::string why;
    const int read = SimScenes_ParseList(path, text, state, why, stop);
    if (read != 0 && read != kSimReadStopped)
        errors.push_back(why);
    return read;
}

std::string ZCSimScenesFile::SnapshotFolder(const std::string& statePath)
{
    const std::string leaf = SimFile_LeafOf(statePath);
    const std::size_t dot = leaf.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? leaf : leaf.substr(0, dot);
    return SimFile_FolderOf(statePath) + "/" + stem + ".snapshots";
}

std::string ZCSimScenesFile::SnapshotPath(const std::string& statePath, const std::string& id)
{
    return SnapshotFolder(statePath) + "/" + id + kSnapshotExtension;
}

namespace {

// Removes the snapshot files of the folder whose ids are not kept: what a kill between the write of
// a snapshot and of the state that names it left, and the snapshots of scenes stored over or
// deleted since. Only files of exactly the snapshots' names: anything else there stays.
void RemoveUnnamedSnapshots(const std::string& folder, const std::set<std::string>& keep)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    const std::size_t extension = sizeof kSnapshotExtension - 1;
    std::vector<std::string> gone;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name.size() <= extension || name.compare(name.size() - extension, extension, kSnapshotExtension) != 0)
            continue;
        const std::string id = name.substr(0, name.size() - extension);
        if (ZSSimSnapshotSlot::IsId(id) && keep.count(id) == 0)
            gone.push_back(folder + "/" + name);
    }
    ::closedir(dir);
    for (const std::string& path : gone)
        if (::unlink(path.c_str()) != 0)
            ZLOG(6, "simulated console: the unused snapshot " << path.c_str()
                                                              << " was not removed: " << std::strerror(errno));
}

}  // namespace

int ZCSimScenesFile::Save(const std::string& path, const ZSSimScenesWrite& write, std::string& error)
{
    const std::string text = Render(write.m_State);
    if (text.empty())
    {
        error = "the scenes could not be written as text";
        return kScenesNotWritable;
    }
    // A file the next start would refuse is not written: the last state that fits stays.
    if (text.size() > kMaxStateBytes)
    {
        error = "the scene list would take " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(kMaxStateBytes) + " its file may hold";
        return kScenesTooLarge;
    }
    std::map<const ZSSimSnapshotSlot*, const ZSSimSnapshot*> held;
    std::set<std::string> keep;
    for (const auto& slot : write.m_Slots)
    {
        held[slot.first.get()] = slot.second.get();
        keep.insert(slot.first->m_Id);
    }
    // The snapshots first: the state that names them is written only once they are all there.
    std::set<std::string> written;
    for (const ZSSimScene& scene : write.m_State.m_Scenes)
    {
        const ZSSimSnapshotSlot* slot = scene.m_pSnapshot.get();
        if (slot == nullptr || slot->m_bOnDisk || !written.insert(slot->m_Id).second)
            continue;
        const auto data = held.find(slot);
        if (data == held.end() || data->second == nullptr)
            continue;  // nothing in memory: the state names it, and a recall tells what became of it
        error = SimState_Write(SnapshotPath(path, slot->m_Id), RenderSnapshot(*data->second), kMaxSnapshotBytes);
        if (!error.empty())
            return kScenesNotWritable;
    }
    error = SimState_Write(path, text, kMaxStateBytes);
    if (!error.empty())
        return kScenesNotWritable;
    for (const ZSSimScene& scene : write.m_State.m_Scenes)
        if (scene.m_pSnapshot)
            scene.m_pSnapshot->m_bOnDisk = true;
    keep.insert(written.begin(), written.end());
    // And what killed writes of snapshots left: gone through here, by the writer that makes such
    // files, rather than at start, which a folder of a thousand snapshots would slow.
    if (write.m_bRemoveUnnamed)
        RemoveUnnamedSnapshots(SnapshotFolder(path), keep);
    SimFile_RemoveLeftovers(SnapshotFolder(path));
    return 0;
}

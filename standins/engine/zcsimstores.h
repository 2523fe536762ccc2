// The console's parameter store (keyed by type id and record key, holding deep clones) and
// control store (keyed by the control reference, holding values). Both are touched only under the
// console's engine lock.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "zcsimchangehook.h"
#include "zcsimrecords.h"
#include "zemixercontrolids.h"

class ZCSimParamStore
{
public:
    void Clear() { m_Entries.clear(); }
    void Put(int typeId, const std::string& key, ZCSimRecords::ZTRecord record)
    {
        m_Entries[{typeId, key}] = std::move(record);
    }
    const tqMixerNS::ZSMixerParam* Find(int typeId, const std::string& key) const
    {
        auto it = m_Entries.find({typeId, key});
        return it != m_Entries.end() ? it->second.get() : nullptr;
    }

private:
    std::map<std::pair<int, std::string>, ZCSimRecords::ZTRecord> m_Entries;
};

// The controls are held in one chunk per track (track type and index), each shared with every
// snapshot taken since it last changed: a snapshot (Snapshot) copies one pointer per track, so the
// console's lock is held for the copy of its largest state a few microseconds rather than the
// milliseconds a copy of every control takes, and a change to a chunk a snapshot shares copies that
// track's controls alone (copy on write). Iterated in key order, as a map of all the controls is.
class ZCSimControlStore
{
public:
    // Track type, track index, section, bank, channel, control number.
    using ZTKey = std::array<int32_t, 6>;

    struct ZSEntry
    {
        double m_Value = 0.0;
        std::string m_Text;
        // A strip's width control carries its layout (the stem format the program sent with it);
        // 0 for every other control, and for a width whose layout is its channel count's own
        // (as a file written before layouts were kept reads).
        int32_t m_Stem = 0;

        bool operator==(const ZSEntry& other) const
        {
            return m_Value == other.m_Value && m_Text == other.m_Text && m_Stem == other.m_Stem;
        }
        bool operator!=(const ZSEntry& other) const { return !(*this == other); }
    };

private:
    using ZTTrack = std::pair<int32_t, int32_t>;
    // One track's controls, never empty while the store or a snapshot holds it. m_Made is the
    // store's count of snapshots when it was made: the store changes it in place only while no
    // snapshot has been taken since, otherwise a snapshot may hold it.
    struct ZSChunk
    {
        ZTTrack m_Track;
        std::map<ZTKey, ZSEntry> m_Entries;
        unsigned long long m_Made = 0;
    };
    using ZTChunks = std::vector<std::shared_ptr<const ZSChunk>>;  // by track, ascending

public:
    class ZCSnapshot;
    // The controls of a store or a snapshot in key order, as a std::map of them iterates (each
    // element a std::pair<const ZTKey, ZSEntry>). A store's range, and its iterators, hold until
    // the store's next Put, Erase or Clear; a snapshot's as long as the snapshot.
    class ZCRange
    {
    public:
        class ZCIterator
        {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = std::pair<const ZTKey, ZSEntry>;
            using difference_type = std::ptrdiff_t;
            using pointer = const value_type*;
            using reference = const value_type&;

            ZCIterator() = default;
            reference operator*() const { return *m_At; }
            pointer operator->() const { return &*m_At; }
            ZCIterator& operator++()
            {
                if (++m_At == (*m_pChunk)->m_Entries.end() && ++m_pChunk != m_pEnd)
                    m_At = (*m_pChunk)->m_Entries.begin();
                return *this;
            }
            ZCIterator operator++(int)
            {
                ZCIterator before = *this;
                ++*this;
                return before;
            }
            bool operator==(const ZCIterator& other) const
            {
                return m_pChunk == other.m_pChunk && (m_pChunk == m_pEnd || m_At == other.m_At);
            }
            bool operator!=(const ZCIterator& other) const { return !(*this == other); }

        private:
            friend class ZCRange;
            ZCIterator(const std::shared_ptr<const ZSChunk>* chunk, const std::shared_ptr<const ZSChunk>* end)
                : m_pChunk(chunk),
                  m_pEnd(end)
            {
                if (m_pChunk != m_pEnd)
                    m_At = (*m_pChunk)->m_Entries.begin();
            }
            const std::shared_ptr<const ZSChunk>* m_pChunk = nullptr;
            const std::shared_ptr<const ZSChunk>* m_pEnd = nullptr;
            std::map<ZTKey, ZSEntry>::const_iterator m_At;
        };
        using const_iterator = ZCIterator;
        using iterator = ZCIterator;

        ZCIterator begin() const { return {m_pBegin, m_pEnd}; }
        ZCIterator end() const { return {m_pEnd, m_pEnd}; }
        std::size_t size() const { return m_Size; }
        bool empty() const { return m_Size == 0; }

    private:
        friend class ZCSimControlStore;
        friend class ZCSnapshot;
        ZCRange(const ZTChunks& chunks, std::size_t size)
            : m_pBegin(chunks.data()),
              m_pEnd(chunks.data() + chunks.size()),
              m_Size(size)
        {}
        const std::shared_ptr<const ZSChunk>* m_pBegin;
        const std::shared_ptr<const ZSChunk>* m_pEnd;
        std::size_t m_Size;
    };

    // The store's controls as they were when it was taken, whatever the store does after; it may
    // be read and dropped on any thread, without the lock the store is touched under.
    class ZCSnapshot
    {
    public:
        ZCRange All() const { return {m_Chunks, m_Size}; }
        const ZSEntry* Find(const ZTKey& key) const { return FindIn(m_Chunks, key); }

    private:
        friend class ZCSimControlStore;
        ZTChunks m_Chunks;
        std::size_t m_Size = 0;
    };

    // The plug-in section's control 13 asks the program to update the scenes' plug-in state to a
    // snapshot: a request the console sends, never a value it holds. Kept in a store, a session,
    // a scene or the current state, every load or recall would send the request again.
    static constexpr int32_t kUpdateToSnapshotRequest = 13;
    static bool Keeps(const ZTKey& key)
    {
        return !(key[2] == tqMixerNS::eSection_Plugins && key[5] == kUpdateToSnapshotRequest);
    }

    // Whether the store takes the value of the control: not a request (Keeps), and a strip's width
    // only as a width can be (ZCSimRouting::TakesWidth; defined beside the width rules). Whatever
    // a road reads (a file, a preset, a scene, the program), a value refused here is never held.
    static bool Takes(const ZTKey& key, const ZSEntry& entry);

    // Who hears of every change of the store (the console: its current state holds every control).
    void SetOnChange(std::function<void()> onChange) { m_OnChange.Set(std::move(onChange)); }

    ZCSimControlStore() = default;
    // A copy would share chunks the store changes in place; a snapshot is the copy to take.
    ZCSimControlStore(const ZCSimControlStore&) = delete;
    ZCSimControlStore& operator=(const ZCSimControlStore&) = delete;
    ZCSimControlStore(ZCSimControlStore&&) = default;
    ZCSimControlStore& operator=(ZCSimControlStore&&) = default;

    void Clear()
    {
        m_Chunks.clear();
        m_Size = 0;
        m_OnChange();
    }
    // Every road into the store comes here: a value the store does not take (Takes) changes
    // nothing, and false says so.
    bool Put(const ZTKey& key, const ZSEntry& entry)
    {
        if (!Takes(key, entry))
            return false;
        const auto at = Lower(m_Chunks, key);
        if (at == m_Chunks.end() || (*at)->m_Track != TrackOf(key))
        {
            auto chunk = std::make_shared<ZSChunk>();
            chunk->m_Track = TrackOf(key);
            chunk->m_Made = m_Snapshots;
            chunk->m_Entries.emplace(key, entry);
            m_Chunks.insert(at, std::move(chunk));
            ++m_Size;
            m_OnChange();
            return true;
        }
        const auto found = (*at)->m_Entries.find(key);
        if (found != (*at)->m_Entries.end() && found->second == entry)
            return true;  // nothing changes: a snapshot's chunk stays shared
        // entry may be one of this chunk's: the chunk is held until it is copied.
        const std::shared_ptr<const ZSChunk> before = *at;
        ZSChunk& chunk = Writable(*at);
        const bool added = chunk.m_Entries.insert_or_assign(key, entry).second;
        m_Size += added ? 1 : 0;
        m_OnChange();
        return true;
    }
    void Erase(const ZTKey& key)
    {
        const auto at = Lower(m_Chunks, key);
        if (at == m_Chunks.end() || (*at)->m_Track != TrackOf(key) || (*at)->m_Entries.count(key) == 0)
            return;
        --m_Size;
        if ((*at)->m_Entries.size() == 1)
            m_Chunks.erase(at);
        else
        {
            // key may be one of this chunk's: the chunk is held until it is copied.
            const std::shared_ptr<const ZSChunk> before = *at;
            Writable(*at).m_Entries.erase(key);
        }
        m_OnChange();
    }
    // Many controls at once, `keys` in key order (as All() lists them): a track that loses every
    // control goes whole, and one a snapshot shares is copied once with only what stays, where one
    // erase after another would copy every track it touches whole first.
    void Erase(const std::vector<ZTKey>& keys)
    {
        bool changed = false;
        for (auto first = keys.begin(); first != keys.end();)
        {
            const ZTTrack track = TrackOf(*first);
            const auto last = std::find_if(first, keys.end(), [&track](const ZTKey& k) { return TrackOf(k) != track; });
            const auto at = Lower(m_Chunks, *first);
            if (at != m_Chunks.end() && (*at)->m_Track == track)
                changed = EraseFrom(at, first, last) || changed;
            first = last;
        }
        if (changed)
            m_OnChange();
    }
    ZCRange All() const { return {m_Chunks, m_Size}; }
    const ZSEntry* Find(const ZTKey& key) const { return FindIn(m_Chunks, key); }
    ZCRange Entries() const { return All(); }
    // What the store holds now, for a reader without the lock: one pointer per track is copied.
    ZCSnapshot Snapshot() const
    {
        ++m_Snapshots;  // every chunk is now shared: the next change to one copies it
        ZCSnapshot snapshot;
        snapshot.m_Chunks = m_Chunks;
        snapshot.m_Size = m_Size;
        return snapshot;
    }

private:
    static ZTTrack TrackOf(const ZTKey& key) { return {key[0], key[1]}; }
    static ZTChunks::const_iterator Lower(const ZTChunks& chunks, const ZTKey& key)
    {
        return std::lower_bound(
            chunks.begin(), chunks.end(), TrackOf(key),
            [](const std::shared_ptr<const ZSChunk>& chunk, const ZTTrack& track) { return chunk->m_Track < track; });
    }
    static ZTChunks::iterator Lower(ZTChunks& chunks, const ZTKey& key)
    {
        const ZTChunks& held = chunks;
        return chunks.begin() + (Lower(held, key) - held.begin());
    }
    static const ZSEntry* FindIn(const ZTChunks& chunks, const ZTKey& key)
    {
        const auto at = Lower(chunks, key);
        if (at == chunks.end() || (*at)->m_Track != TrackOf(key))
            return nullptr;
        const auto found = (*at)->m_Entries.find(key);
        return found != (*at)->m_Entries.end() ? &found->second : nullptr;
    }
    // The keys of [first, last), one track's in key order, that its chunk holds go; true when any did.
    bool EraseFrom(ZTChunks::iterator at, std::vector<ZTKey>::const_iterator first,
                   std::vector<ZTKey>::const_iterator last)
    {
        const std::map<ZTKey, ZSEntry>& held = (*at)->m_Entries;
        const auto gone = [first, last](const ZTKey& key) { return std::binary_search(first, last, key); };
        const std::size_t count = static_cast<std::size_t>(
            std::count_if(held.begin(), held.end(), [&gone](const auto& kv) { return gone(kv.first); }));
        if (count == 0)
            return false;
        m_Size -= count;
        if (count == held.size())
        {
            m_Chunks.erase(at);
            return true;
        }
        if ((*at)->m_Made != m_Snapshots)
        {
            // Shared: what stays goes into a chunk of the store's own.
            auto kept = std::make_shared<ZSChunk>();
            kept->m_Track = (*at)->m_Track;
            kept->m_Made = m_Snapshots;
            for (const auto& kv : held)
                if (!gone(kv.first))
                    kept->m_Entries.emplace_hint(kept->m_Entries.end(), kv);
            *at = std::move(kept);
            return true;
        }
        auto& entries = const_cast<ZSChunk&>(**at).m_Entries;
        for (auto it = entries.begin(); it != entries.end();)
            it = gone(it->first) ? entries.erase(it) : std::next(it);
        return true;
    }
    // The chunk to change: itself while no snapshot was taken since it was made (only the store
    // holds it then, and it was made mutable), else a copy of it in its place.
    ZSChunk& Writable(std::shared_ptr<const ZSChunk>& held)
    {
        if (held->m_Made != m_Snapshots)
        {
            auto copy = std::make_shared<ZSChunk>(*held);
            copy->m_Made = m_Snapshots;
            held = std::move(copy);
        }
        return const_cast<ZSChunk&>(*held);
    }

    ZTChunks m_Chunks;
    std::size_t m_Size = 0;
    mutable unsigned long long m_Snapshots = 0;
    ZCSimChangeHook m_OnChange;
};

// The control store held in chunks per track, shared with its snapshots until they change: each
// snapshot keeps what the store held when it was taken whatever the store does after, the store
// iterates and finds as a plain map of its controls would, and a request is never kept.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "zcsimstores.h"

namespace {

using ZTKey = ZCSimControlStore::ZTKey;
using ZSEntry = ZCSimControlStore::ZSEntry;
using ZTModel = std::map<ZTKey, ZSEntry>;
using ZTPairs = std::vector<std::pair<ZTKey, ZSEntry>>;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Keys whose tracks sort apart on the type, the index and their signs, and keys of one track that
// sort on the later fields alone: the order across chunks and within one.
const std::vector<ZTKey> kKeys = {
    {0, 0, 8, -1, -1, -1},
    {0, 0, 8, 0, -1, 0},
    {0, 0, 7, 0, -1, 0},
    {0, 0, -1, -1, -1, -1},
    {0, 1, 8, -1, -1, -1},
    {0, -1, 8, 0, 0, 0},
    {1, 0, 8, -1, -1, -1},
    {-1, 5, 0, 0, 0, 0},
    {12, 0, -1, -1, -1, -1},
    {12, 4, -1, -1, -1, -1},
    {0, 511, 8, 255, -1, -1},
    {kMin, kMax, 0, 0, 0, 0},
    {kMax, kMin, kMax, kMin, kMax, kMin},
    {0, 2, 0, 0, 0, kMax},
    {0, 2, 0, 0, 0, kMin},
};

ZSEntry Entry(double value, const std::string& text = std::string())
{
    ZSEntry entry;
    entry.m_Value = value;
    entry.m_Text = text;
    return entry;
}

template <class Range>
ZTModel AsModel(const Range& range)
{
    ZTModel model;
    for (const auto& kv : range)
        model.emplace_hint(model.end(), kv);
    return model;
}

// The range iterated in order is exactly the model, its size and emptiness say so, and each key
// of the table is found as the model holds it.
template <class Held>
void ExpectHolds(const Held& held, const ZTModel& model)
{
    ZTPairs seen;
    for (const auto& kv : held.All())
        seen.emplace_back(kv.first, kv.second);
    EXPECT_EQ(seen, ZTPairs(model.begin(), model.end()));
    EXPECT_EQ(held.All().size(), model.size());
    EXPECT_EQ(held.All().empty(), model.empty());
    for (const ZTKey& key : kKeys)
    {
        const ZSEntry* found = held.Find(key);
        const auto it = model.find(key);
        if (it == model.end())
            EXPECT_EQ(found, nullptr);
        else if (found == nullptr)
            ADD_FAILURE() << "a held control is not found";
        else
            EXPECT_EQ(*found, it->second);
    }
}

TEST(SimControlStore, IteratesInTheOrderOfAPlainMap)
{
    // Put in the table's order, backwards and shuffled: the same order each time.
    const std::vector<ZTKey> reversed(kKeys.rbegin(), kKeys.rend());
    std::vector<ZTKey> mixed = kKeys;
    std::shuffle(mixed.begin(), mixed.end(), std::mt19937(7));
    const std::vector<ZTKey>& shuffled = mixed;
    for (const std::vector<ZTKey>* order : {&kKeys, &reversed, &shuffled})
    {
        ZCSimControlStore store;
        ZTModel model;
        double value = 0.0;
        for (const ZTKey& key : *order)
        {
            ++value;
            store.Put(key, Entry(value, "at " + std::to_string(value)));
            model[key] = Entry(value, "at " + std::to_string(value));
        }
        ExpectHolds(store, model);
        // The iterator's own walk: post-increment, arrow and the end compare as a map's do.
        auto it = store.All().begin();
        for (auto m = model.begin(); m != model.end(); ++m)
        {
            ASSERT_NE(it, store.All().end());
            EXPECT_EQ(it->first, m->first);
            EXPECT_EQ((it++)->second, m->second);
        }
        EXPECT_EQ(it, store.All().end());
    }
    ZCSimControlStore empty;
    EXPECT_EQ(empty.All().begin(), empty.All().end());
    ExpectHolds(empty, ZTModel());
}

// Each change after a snapshot, on the track a snapshot shares and on others: the store makes it as
// a map would, and the snapshot still holds what the store held when it was taken.
TEST(SimControlStore, ASnapshotKeepsWhatTheStoreHeldWhateverTheStoreDoesAfter)
{
    const ZTKey sameTrack = {0, 0, 8, 0, -1, 0};
    const ZTKey sameTrackNew = {0, 0, 9, 0, -1, 0};
    const ZTKey otherTrack = {12, 4, -1, -1, -1, -1};
    const ZTKey newTrackFirst = {kMin, 0, 0, 0, 0, 0};
    const ZTKey newTrackBetween = {0, 3, 0, 0, 0, 0};
    const ZTKey newTrackLast = {kMax, kMax, 0, 0, 0, 0};
    const ZTKey aloneOnItsTrack = {1, 0, 8, -1, -1, -1};
    struct ZSCase
    {
        const char* m_Name;
        std::function<void(ZCSimControlStore&, ZTModel&)> m_Change;
    };
    const auto put = [](const ZTKey& key, const ZSEntry& entry) {
        return [key, entry](ZCSimControlStore& store, ZTModel& model) {
            store.Put(key, entry);
            model[key] = entry;
        };
    };
    const auto erase = [](const ZTKey& key) {
        return [key](ZCSimControlStore& store, ZTModel& model) {
            store.Erase(key);
            model.erase(key);
        };
    };
    // Many at once, in key order, as a recall takes a session's controls away.
    const auto eraseAll = [](std::vector<ZTKey> keys) {
        std::sort(keys.begin(), keys.end());
        return [keys](ZCSimControlStore& store, ZTModel& model) {
            store.Erase(keys);
            for (const ZTKey& key : keys)
                model.erase(key);
        };
    };
    const std::vector<ZTKey> wholeTrack = {
        {0, 0, 8, -1, -1, -1}, {0, 0, 8, 0, -1, 0}, {0, 0, 7, 0, -1, 0}, {0, 0, -1, -1, -1, -1}};
    const std::vector<ZSCase> cases = {
        {"a value on a shared track", put(sameTrack, Entry(0.75))},
        {"a text on a shared track", put(sameTrack, Entry(1.0, "Lead Vox"))},
        {"a new control on a shared track", put(sameTrackNew, Entry(0.5))},
        {"a value on another track", put(otherTrack, Entry(0.25))},
        {"a new track before all", put(newTrackFirst, Entry(1.0))},
        {"a new track between two", put(newTrackBetween, Entry(1.0))},
        {"a new track after all", put(newTrackLast, Entry(1.0))},
        {"an erase on a shared track", erase(sameTrack)},
        {"the erase of a track's last control", erase(aloneOnItsTrack)},
        {"an erase on another track", erase(otherTrack)},
        {"an erase of a control not held", erase(newTrackBetween)},
        {"a clear",
         [](ZCSimControlStore& store, ZTModel& model) {
             store.Clear();
             model.clear();
         }},
        {"a value put from the store's own entry",
         [&](ZCSimControlStore& store, ZTModel& model) {
             store.Put(sameTrackNew, *store.Find(sameTrack));
             model[sameTrackNew] = model[sameTrack];
         }},
        {"a value put from the store's own entry of a track no snapshot holds any more",
         [&](ZCSimControlStore& store, ZTModel& model) {
             put(sameTrack, Entry(0.375, "its own"))(store, model);  // a track of the store's alone
             (void)store.Snapshot();                                 // shared, then held by the store alone
             store.Put(sameTrackNew, *store.Find(sameTrack));
             model[sameTrackNew] = model[sameTrack];
         }},
        {"an erase by the store's own key of a track no snapshot holds any more",
         [&](ZCSimControlStore& store, ZTModel& model) {
             put(sameTrack, Entry(0.375))(store, model);
             (void)store.Snapshot();
             for (const auto& kv : store.All())
                 if (kv.first == sameTrack)
                 {
                     store.Erase(kv.first);  // the walk ends here: the store changed
                     break;
                 }
             model.erase(sameTrack);
         }},
        {"an erase of many across tracks, some not held",
         eraseAll({sameTrack, otherTrack, aloneOnItsTrack, newTrackBetween, newTrackLast})},
        {"an erase of a shared track whole", eraseAll(wholeTrack)},
        {"an erase of every control", eraseAll(kKeys)},
        {"an erase of many on a track no snapshot holds any more",
         [&](ZCSimControlStore& store, ZTModel& model) {
             put(sameTrackNew, Entry(0.375))(store, model);
             (void)store.Snapshot();
             put(sameTrack, Entry(0.5))(store, model);  // the track the store's alone again
             eraseAll({sameTrack, sameTrackNew, {0, 0, 7, 0, -1, 0}})(store, model);
         }},
        {"two changes on one track",
         [&](ZCSimControlStore& store, ZTModel& model) {
             put(sameTrack, Entry(0.125))(store, model);
             put(sameTrackNew, Entry(0.625))(store, model);
         }},
    };
    for (const ZSCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        ZCSimControlStore store;
        ZTModel model;
        for (std::size_t i = 0; i < kKeys.size(); ++i)
        {
            store.Put(kKeys[i], Entry(static_cast<double>(i), "control " + std::to_string(i)));
            model[kKeys[i]] = Entry(static_cast<double>(i), "control " + std::to_string(i));
        }
        const ZCSimControlStore::ZCSnapshot snapshot = store.Snapshot();
        const ZTModel taken = model;
        c.m_Change(store, model);
        ExpectHolds(store, model);
        ExpectHolds(snapshot, taken);
        // A second snapshot and a change after it: each snapshot keeps its own.
        const ZCSimControlStore::ZCSnapshot second = store.Snapshot();
        const ZTModel secondTaken = model;
        put(sameTrack, Entry(-1.0, "after"))(store, model);
        put(otherTrack, Entry(-2.0))(store, model);
        ExpectHolds(store, model);
        ExpectHolds(second, secondTaken);
        ExpectHolds(snapshot, taken);
    }
}

// Many changes with snapshots taken among them and kept, some dropped, against a map of the same
// controls: every snapshot kept holds what the map held when it was taken.
TEST(SimControlStore, SnapshotsAmongManyChangesEachKeepTheirOwn)
{
    std::mt19937 random(113);
    std::uniform_int_distribution<std::size_t> which(0, kKeys.size() - 1);
    std::uniform_int_distribution<int> what(0, 9);
    ZCSimControlStore store;
    ZTModel model;
    std::vector<std::pair<ZCSimControlStore::ZCSnapshot, ZTModel>> kept;
    for (int step = 0; step < 4000; ++step)
    {
        const ZTKey& key = kKeys[which(random)];
        const int choice = what(random);
        if (choice < 5)
        {
            const ZSEntry entry = Entry(step, step % 3 == 0 ? "step " + std::to_string(step) : std::string());
            store.Put(key, entry);
            model[key] = entry;
        }
        else if (choice < 7)
        {
            // From another control's entry where it is held, as a copy between controls puts it.
            const ZTKey& from = kKeys[which(random)];
            if (const ZSEntry* held = store.Find(from))
            {
                model[key] = *held;
                store.Put(key, *held);
            }
        }
        else if (choice < 9)
        {
            store.Erase(key);
            model.erase(key);
        }
        else if (step % 7 == 0)
        {
            store.Clear();
            model.clear();
        }
        if (step % 37 == 0)
            kept.emplace_back(store.Snapshot(), model);
        if (step % 101 == 0 && !kept.empty())
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(step % kept.size()));
    }
    ExpectHolds(store, model);
    ASSERT_FALSE(kept.empty());
    for (std::size_t i = 0; i < kept.size(); ++i)
    {
        SCOPED_TRACE(i);
        ExpectHolds(kept[i].first, kept[i].second);
        EXPECT_EQ(AsModel(kept[i].first.All()), kept[i].second);
    }
}

// A request is never kept, on a fresh track, on one a snapshot shares and among other controls; a
// control of the same section or number that is not the request is.
TEST(SimControlStore, ARequestIsNeverKept)
{
    const int32_t plugins = tqMixerNS::eSection_Plugins;
    const int32_t request = ZCSimControlStore::kUpdateToSnapshotRequest;
    struct ZSCase
    {
        ZTKey m_Key;
        bool m_bKept;
    };
    const std::vector<ZSCase> cases = {
        {{0, 0, plugins, 0, -1, request}, false},    {{0, 7, plugins, 3, 2, request}, false},
        {{0, 0, plugins, 0, -1, request - 1}, true}, {{0, 0, plugins + 1, 0, -1, request}, true},
        {{0, 0, 8, 0, -1, request}, true},
    };
    for (bool shared : {false, true})
        for (const ZSCase& c : cases)
        {
            SCOPED_TRACE(::testing::Message() << "control " << c.m_Key[5] << " of section " << c.m_Key[2]
                                              << (shared ? ", a snapshot held" : ""));
            ZCSimControlStore store;
            store.Put({0, 0, 8, -1, -1, -1}, Entry(1.0));
            store.Put({0, 7, 8, -1, -1, -1}, Entry(1.0));
            const ZCSimControlStore::ZCSnapshot snapshot = store.Snapshot();
            if (!shared)
                store.Clear();
            const std::size_t before = store.All().size();
            store.Put(c.m_Key, Entry(1.0));
            EXPECT_EQ(ZCSimControlStore::Keeps(c.m_Key), c.m_bKept);
            EXPECT_EQ(store.Find(c.m_Key) != nullptr, c.m_bKept);
            EXPECT_EQ(store.All().size(), before + (c.m_bKept ? 1 : 0));
            EXPECT_EQ(snapshot.Find(c.m_Key), nullptr);
        }
}

}  // namespace

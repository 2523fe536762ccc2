// The command queue on its own: which commands may replace, the comparator's field rules, the
// release of replaced payloads, order, and the consumer side (hold, stop, drain).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "commandpattern.h"
#include "mixercommandfunctors.h"

using namespace mixer_command;
using command_pattern::command;
using command_pattern::mixer_framework;

namespace {

// Releases are counted across the whole test program, so each test that reads the count sets it to
// 0 first. It is atomic because the consumer thread releases payloads while the test thread reads
// the count.
std::atomic<int> g_Released{0};
int CountRelease(tqMixerNS::ZSMixerParam*)
{
    ++g_Released;
    return 0;
}

// Type 7034 can be coalesced in the queue and type 7000 cannot, so the type picks the behaviour
// under test. The marker goes into m_Value, which the comparator does not look at: two 7034
// commands with different markers still merge, and the marker then tells which one survived.
command Meters(int type, int marker = 0)
{
    auto* r = new tqMixerNS::ZSMixerParam(type);
    r->m_Value = marker;
    r->m_pfnFree = &CountRelease;  // shows when the payload is released
    return command::make(functor_SurfaceMixerParamUpdate_MetersBatch{{}, r, nullptr});
}

command Display(int32_t kind, int32_t word32, int32_t word460 = 0, int32_t word56 = 0)
{
    // The block is zeroed so that compared words which no argument sets are equal in two blocks
    // built alike. Without that, the "same words" cases would depend on leftover heap contents.
    auto* block = static_cast<unsigned char*>(std::calloc(1, ZSDisplayUpdatePayload::kMinSize));
    std::memcpy(block + 20, &kind, 4);
    std::memcpy(block + 32, &word32, 4);
    std::memcpy(block + 56, &word56, 4);
    std::memcpy(block + 460, &word460, 4);
    // Kind 11 carries a second heap block through a pointer stored in the payload. Each call
    // allocates its own, yet two such commands must compare equal, so the pointer value must stay
    // out of the comparison.
    if (kind == 11)
    {
        void* owned = std::malloc(32);
        std::memcpy(block + ZSDisplayUpdatePayload::kBlockOffset, &owned, sizeof owned);
    }
    return command::make(functor_SurfaceDisplayUpdate{{}, block, nullptr});
}

command Message(int32_t kind, int32_t type, int32_t at4, int32_t at8, uint8_t at156, std::size_t size = 160)
{
    // For any other kind or type the arguments at4, at8, at156 and size are ignored, because a
    // plain message has no data to hold them.
    if (kind != 1 || type != 4030)
    {
        // Only kind 1 with type 4030 carries a memory object.
        auto* plain = new (std::malloc(sizeof(ZSMixerMsg))) ZSMixerMsg();
        plain->m_MsgKind = kind;
        plain->m_MsgType = type;
        return command::make(functor_SurfaceUpdateByMixerMessage{{}, plain, nullptr});
    }
    auto* m = new (std::malloc(sizeof(ZSMixerMsgMemObj))) ZSMixerMsgMemObj();
    m->m_MsgKind = kind;
    m->m_MsgType = type;
    // Zero-filled, so the words at 12 and 16 match unless a test changes them. The size must be at
    // least 12, as the words at 4 and 8 are written without a check.
    std::vector<unsigned char> data(size, 0);
    std::memcpy(&data[4], &at4, 4);
    std::memcpy(&data[8], &at8, 4);
    // With size 100 there is no byte 156 to set; that is how the "data too short" case is built,
    // and there two identical messages must still compare unequal.
    if (size > 156)
        data[156] = at156;
    m->m_MemObj.Assign(reinterpret_cast<const char*>(data.data()), data.size());
    return command::make(functor_SurfaceUpdateByMixerMessage{{}, m, nullptr});
}

struct ZSNoRun
{
    static constexpr int kKind = eKindOther;
    int m_Value;
    static const command_pattern::command_ops& ops()
    {
        // Static because ops() hands out a reference. The two callable entries do nothing, as an
        // int member needs neither work nor clean-up.
        static const command_pattern::command_ops table = {kKind, [](void*) {}, [](void*) {}, nullptr, nullptr};
        return table;
    }
};

}  // namespace

// Asking target() for the wrong functor type must answer null, not a reinterpreted pointer. After
// release_payload() the command counts as empty.
TEST(CommandQueue, CommandIsFortyBytesAndKnowsItsKind)
{
    command c = Meters(7034);
    EXPECT_EQ(sizeof c, 40u);
    EXPECT_EQ(c.kind(), eKindSurfaceMixerParamUpdateMetersBatch);
    EXPECT_NE(c.target<functor_SurfaceMixerParamUpdate_MetersBatch>(), nullptr);
    EXPECT_EQ(c.target<functor_SurfaceDisplayUpdate>(), nullptr);
    c.release_payload();
    EXPECT_TRUE(c.empty());
}

// Replacing and equality are two separate questions. A message with 2 at byte 4 equals its twin
// but may not replace it, while a display command with another word at 56 may replace but finds no
// equal. The replace rule is asked of a alone, and equality is asked in both directions so that
// the order of arguments cannot matter.
TEST(CommandQueue, ComparatorRules)
{
    comparator equal;
    struct
    {
        const char* name;
        command a, b;
        bool mayReplace;
        bool equal;
    } cases[] = {
        {"display same words", Display(3, 1), Display(3, 1), true, true},
        {"display other word at 56", Display(3, 1, 0, 0), Display(3, 1, 0, 9), true, false},
        {"display other kind", Display(3, 1), Display(4, 1), true, false},
        {"display kind 2 compares 460", Display(2, 1, 5), Display(2, 1, 6), true, false},
        {"display kind 3 ignores 460", Display(3, 1, 5), Display(3, 1, 6), true, true},
        {"display kind 11 owns a block", Display(11, 1), Display(11, 1), true, true},
        {"meters 7034", Meters(7034), Meters(7034), true, true},
        {"meters other type", Meters(7000), Meters(7000), false, false},
        {"message 0 at byte 4", Message(1, 4030, 0, 5, 1), Message(1, 4030, 0, 5, 1), true, true},
        {"message 13 at byte 4", Message(1, 4030, 13, 5, 1), Message(1, 4030, 13, 5, 1), true, true},
        {"message 2 at byte 4", Message(1, 4030, 2, 5, 1), Message(1, 4030, 2, 5, 1), false, true},
        {"message other byte 156", Message(1, 4030, 0, 5, 1), Message(1, 4030, 0, 5, 2), true, false},
        {"message other type", Message(1, 4031, 0, 5, 1), Message(1, 4031, 0, 5, 1), false, false},
        {"message data too short", Message(1, 4030, 0, 5, 0, 100), Message(1, 4030, 0, 5, 0, 100), true, false},
        {"different kinds", Meters(7034), Display(3, 1), true, false},
    };
    for (auto& c : cases)
    {
        EXPECT_EQ(comparator::may_replace(c.a), c.mayReplace) << c.name;
        EXPECT_EQ(equal(c.a, c.b), c.equal) << c.name;
        EXPECT_EQ(equal(c.b, c.a), c.equal) << c.name;
    }
    // Payloads are released only after the checks have read them. The checks above are non-fatal,
    // so this loop is reached even when some fail.
    for (auto& c : cases)
    {
        c.a.release_payload();
        c.b.release_payload();
    }
}

// Two commands that differ in a single compared word must never merge: the queue would drop one of
// them. Every word the comparator is meant to read is varied on its own, so a narrowed loop fails.
TEST(CommandQueue, ComparatorReadsEveryComparedWord)
{
    comparator equal;
    // Starts from a replaceable message and overwrites one word in its memory object, so two
    // results differ at that offset at most.
    auto messageWithWord = [](std::size_t offset, int32_t value) {
        command c = Message(1, 4030, 0, 5, 1);
        auto* mem =
            &static_cast<ZSMixerMsgMemObj*>(c.target<functor_SurfaceUpdateByMixerMessage>()->m_pPayload)->m_MemObj;
        std::memcpy(static_cast<char*>(mem->GetPtr()) + offset, &value, sizeof value);
        return c;
    };
    for (std::size_t offset : {4u, 8u, 12u, 16u})
    {
        // Byte 4 is also the replace rule's field: keep both sides replaceable (0 or 13).
        const int32_t a = offset == 4 ? 0 : 7;
        const int32_t b = offset == 4 ? 13 : 8;
        command x = messageWithWord(offset, a);
        command y = messageWithWord(offset, b);
        // z repeats the value of x, which shows that x and y differ because of the word and not
        // because they are separate allocations.
        command z = messageWithWord(offset, a);
        EXPECT_FALSE(equal(x, y)) << "message word at " << offset;
        EXPECT_TRUE(equal(x, z)) << "message word at " << offset;
        for (command* c : {&x, &y, &z})
            c->release_payload();
    }
    // Both ends are included: 32, 36, 40, 44, 48, 52 and 56, seven words. The value 99 differs
    // from the 1 at offset 32 and from the zeros after it.
    for (std::size_t offset = 32; offset <= 56; offset += 4)
    {
        command x = Display(3, 1);
        command y = Display(3, 1);
        const int32_t other = 99;
        std::memcpy(y.target<functor_SurfaceDisplayUpdate>()->m_pPayload + offset, &other, sizeof other);
        EXPECT_FALSE(equal(x, y)) << "display word at " << offset;
        x.release_payload();
        y.release_payload();
    }
}

// Traced: 1 is appended, 2 is appended, 3 is appended because type 7000 never replaces, and 4
// takes the slot of 2 although 3 was pushed in between. That gives 1, 4, 3.
TEST(CommandQueue, ReplacedPayloadIsReleasedAndOrderIsKept)
{
    g_Released = 0;
    mixer_framework queue;
    queue.pusher()->push(Meters(7000, 1));
    queue.pusher()->push(Meters(7034, 2));
    queue.pusher()->push(Meters(7000, 3));
    queue.pusher()->push(Meters(7034, 4));  // replaces marker 2 in its place
    EXPECT_EQ(queue.size(), 3u);
    // Read before the drain, so this one release can only come from the replacement. The drain
    // then releases the other three, which makes 4.
    EXPECT_EQ(g_Released.load(), 1);
    std::vector<int> markers;
    queue.inspect([&](const command& c) {
        markers.push_back(c.target<functor_SurfaceMixerParamUpdate_MetersBatch>()->m_pPayload->m_Value);
    });
    EXPECT_EQ(markers, (std::vector<int>{1, 4, 3}));
    EXPECT_EQ(queue.drain(), 3u);
    EXPECT_EQ(g_Released.load(), 4);
}

// The three commands are identical, so a queue that merged on equal content alone would end with
// one.
TEST(CommandQueue, OtherKindsAreAlwaysAppended)
{
    mixer_framework queue;
    for (int i = 0; i < 3; ++i)
        queue.pusher()->push(command::make(ZSNoRun{1}));
    EXPECT_EQ(queue.size(), 3u);
}

TEST(CommandQueue, HeldConsumerTakesNothingAndStopEndsIt)
{
    g_Released = 0;
    mixer_framework queue;
    // The hold is set before the thread starts; otherwise the consumer could take the first
    // command before the second arrives to replace it.
    queue.hold(true);
    std::thread consumer([&] { queue.consume_until_stopped(); });
    queue.pusher()->push(Meters(7034, 1));
    queue.pusher()->push(Meters(7034, 2));
    ASSERT_TRUE(queue.wait_idle(std::chrono::seconds(10)));
    EXPECT_EQ(queue.size(), 1u);  // held: the two coalesced, none taken
    EXPECT_EQ(g_Released.load(), 1);
    queue.hold(false);
    // Waits until the consumer has finished the command, not merely taken it, so that the release
    // count below is final.
    ASSERT_TRUE(queue.wait_idle(std::chrono::seconds(10)));
    EXPECT_EQ(queue.size(), 0u);
    EXPECT_EQ(g_Released.load(), 2);  // the run released the second one
    queue.stop();
    consumer.join();
    queue.pusher()->push(Meters(7034, 3));  // no consumer: released at once
    EXPECT_EQ(queue.size(), 0u);
    EXPECT_EQ(g_Released.load(), 3);
    // After stop() a pop must answer false at once instead of waiting for a command that will not
    // come.
    command c;
    EXPECT_FALSE(queue.pop_wait(c));
}

// The engine link's receiver against fake outside objects: initialisation, forwarding of gets and
// sets, event copies and their release, and the reference count.
#include <gtest/gtest.h>

#include <cstring>

#include "enginelinkfakes.h"
#include "zcrx.h"
#include "zsmixercommand.h"
#include "zsmixercontrol.h"

namespace {

// ZCRx can be destroyed only through Release; the test subclass counts destructions.
class ZCTestRx : public ZCRx
{
public:
    // `destroyed` is optional and not owned. When given, it must outlive the object, because the
    // destructor writes to it.
    explicit ZCTestRx(int* destroyed = nullptr) : m_pDestroyed(destroyed) {}

protected:
    ~ZCTestRx() override
    {
        if (m_pDestroyed != nullptr)
            ++*m_pDestroyed;
    }

private:
    int* m_pDestroyed;
};

// Every test starts with a receiver already linked to the fakes. Events it queues stay waiting
// until RunQueue, so a test can look at the state before and after the send.
class ZCRxTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(m_pRx->Initialize(&m_Comm, m_Queue.pusher(), &m_Alloc), 0); }
    void TearDown() override
    {
        // Waiting commands own copies from m_Alloc, so they are dropped while the allocator and
        // the receiver still exist.
        m_Queue.drain();
        m_pRx->Release();
    }

    // Runs every waiting command on this thread, as the consumer would.
    int RunQueue()
    {
        int n = 0;
        command_pattern::command c;
        while (m_Queue.size() > 0 && m_Queue.pop_wait(c))
        {
            c();
            m_Queue.finished();
            ++n;
        }
        // The number of commands run lets a test tell one queued send from several.
        return n;
    }

    ZCFakeCommunicator m_Comm;
    ZCFakeAllocator m_Alloc;
    command_pattern::mixer_framework m_Queue;
    // Created with new because the protected destructor rules out a plain member. It starts with
    // one reference, which TearDown gives back.
    ZCTestRx* m_pRx = new ZCTestRx();
};

}  // namespace

// Initialize reports -1 for a null communicator but still stores the other two arguments, so
// events can be queued while gets fail. Later the same null call leaves a working communicator in
// place.
TEST(ZCRx, InitializeWithoutCommunicatorKeepsThePusherAndAllocator)
{
    ZCFakeCommunicator first;
    ZCFakeAllocator alloc;
    command_pattern::mixer_framework queue;
    ZCTestRx* rx = new ZCTestRx();
    ZSSurfaceEvent event;
    EXPECT_EQ(rx->Initialize(nullptr, queue.pusher(), &alloc), -1);
    tqMixerNS::ZSMixerParam p(4004);
    EXPECT_EQ(rx->GetMixerParam(&p), ZCRx::kErrNoEngineLink);
    rx->RunAllocateAndSendEventFromSurfaceToSurfaceDriver(&event);  // allocator and pusher are there
    EXPECT_EQ(queue.size(), 1u);
    EXPECT_EQ(rx->Initialize(&first, queue.pusher(), &alloc), 0);
    EXPECT_EQ(rx->Initialize(nullptr, queue.pusher(), &alloc), -1);
    EXPECT_EQ(rx->GetMixerParam(&p), 0);  // the previous communicator stays
    // One and not two: the get made before the link existed never reached the communicator.
    EXPECT_EQ(first.m_Gets.size(), 1u);
    // The event queued earlier was never run. Draining discards it, and its copy must go back to
    // the allocator even though it was not sent.
    queue.drain();
    EXPECT_EQ(alloc.m_Live, 0);
    rx->Release();
}

// The count goes 1, 2, 1, 0. The counter lives outside the object, so it can still be read after
// the last Release has deleted it.
TEST(ZCRx, ReleaseDeletesOnlyAtTheLastReference)
{
    int destroyed = 0;
    ZCTestRx* rx = new ZCTestRx(&destroyed);
    rx->AddRef();
    rx->Release();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(rx->GetRefCount(), 1);
    rx->Release();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ZCRxTest, GetsAndSetsReachTheTwoCommunicatorSlotsUnchanged)
{
    tqMixerNS::ZSMixerParam param(4004);
    tqMixerNS::ZSMixerControl control;
    tqMixerNS::ZSMixerCommand command(2002);
    tqMixerNS::ZSMixerBasicStruct other(24, 7);
    // Two different results, so a get sent to the set slot, or the reverse, would return the wrong
    // number.
    m_Comm.m_GetResult = -13;
    m_Comm.m_SetResult = -19;
    EXPECT_EQ(m_pRx->GetMixerParam(&param), -13);
    EXPECT_EQ(m_pRx->GetMixerControl(&control), -13);
    EXPECT_EQ(m_pRx->GetMixerStruct(&other), -13);
    EXPECT_EQ(m_pRx->SetMixerParam(&param), -19);
    EXPECT_EQ(m_pRx->SetMixerControl(&control), -19);
    EXPECT_EQ(m_pRx->SendMixerCommand(&command), -19);
    EXPECT_EQ(m_pRx->SetMixerStruct(&other), -19);
    // Addresses are compared, so the communicator must receive the caller's own objects and not
    // copies. The casts only bring pointers to different record types into one list.
    const std::vector<tqMixerNS::ZSMixerBasicStruct*> gets{
        &param, reinterpret_cast<tqMixerNS::ZSMixerBasicStruct*>(&control), &other};
    const std::vector<tqMixerNS::ZSMixerBasicStruct*> sets{
        &param, reinterpret_cast<tqMixerNS::ZSMixerBasicStruct*>(&control),
        reinterpret_cast<tqMixerNS::ZSMixerBasicStruct*>(&command), &other};
    EXPECT_EQ(m_Comm.m_Gets, gets);
    EXPECT_EQ(m_Comm.m_Sets, sets);

    ZSSurfaceCommand surface;
    surface.m_Command = 42;
    m_Comm.m_InterMapResult = 3;
    // Surface commands go through a slot of their own with its own result, and so appear in
    // neither list above.
    EXPECT_EQ(m_pRx->SendInterMapSurfaceCommand(&surface), 3);
    EXPECT_EQ(m_Comm.m_InterMap, std::vector<int>{42});
}

// Follows one copy through its life: allocated and queued by the call, unsent until the queue
// runs, then sent and freed by the command.
TEST_F(ZCRxTest, QueuedCopyIsSentByItsSizeAndFreed)
{
    ZSSurfaceEvent_String text;
    text.SetText("Vox");
    m_pRx->RunAllocateAndSendEventFromSurfaceToSurfaceDriver(&text);
    EXPECT_EQ(m_Queue.size(), 1u);
    EXPECT_EQ(m_Alloc.m_Live, 1);
    EXPECT_TRUE(m_Comm.m_Events.empty());
    EXPECT_EQ(RunQueue(), 1);
    ASSERT_EQ(m_Comm.m_Events.size(), 1u);
    EXPECT_EQ(m_Comm.m_Events[0].size(), 208u);
    // The first 8 of the 208 bytes are left out of the comparison, so 200 remain, starting at
    // offset 8 in both.
    EXPECT_EQ(std::memcmp(m_Comm.m_Events[0].data() + 8, reinterpret_cast<const unsigned char*>(&text) + 8, 200), 0);
    EXPECT_EQ(m_Alloc.m_Live, 0);
    EXPECT_STREQ(text.m_Text, "Vox");
}

// The event is recorded without RunQueue, so the send happens inside the call. The fake's -5 must
// not keep the copy from being freed.
TEST_F(ZCRxTest, DirectSendBypassesTheQueueAndFreesItsCopy)
{
    ZSSurfaceEvent event;
    event.m_Value = 2.5;
    m_Comm.m_EventResult = -5;  // ignored
    m_pRx->RunASynchronousSendEventFromSurfaceToSurfaceDriver(&event);
    EXPECT_EQ(m_Queue.size(), 0u);
    ASSERT_EQ(m_Comm.m_Events.size(), 1u);
    EXPECT_EQ(m_Comm.m_Events[0].size(), 72u);
    EXPECT_EQ(m_Alloc.m_Live, 0);
}

// Without memory for the copy both paths drop the event: nothing is queued, and the caller's
// original is not sent in its place.
TEST_F(ZCRxTest, RefusedAllocationSendsNothing)
{
    m_Alloc.m_bRefuse = true;
    ZSSurfaceEvent event;
    m_pRx->RunAllocateAndSendEventFromSurfaceToSurfaceDriver(&event);
    m_pRx->RunASynchronousSendEventFromSurfaceToSurfaceDriver(&event);
    EXPECT_EQ(m_Queue.size(), 0u);
    EXPECT_TRUE(m_Comm.m_Events.empty());
}

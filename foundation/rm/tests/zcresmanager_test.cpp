// The resource manager: container opening, sharing and closing, module containers on this system,
// reference counts and named resources, the API's answers on closed handles, and two threads on one
// resource under the lock order.
#include "rm/tests/zcresbundlefixture.h"
#include "rm/zcrescontainer_dll.h"

#include <dlfcn.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

using namespace tqTarnoV12_3_0_112;
using FM::ZCStPath;

namespace {

// Two opens of one path give one container with a count of two. The test then closes it twice and
// checks what the API answers for the dead handle.
TEST_F(ZCResBundleTest, OpeningTheSameBundleSharesOneContainer)
{
    MakeStandardBundle();
    ZTResContainerType* first = Open();
    ZTResContainerType* second = Open();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(RM::GetRetainCount(first), 2u);
    // The look-up by path also finds the container through its Resources folder, not just through
    // the bundle's own path.
    EXPECT_EQ(RM::GetRetainCount(ZCStPath((m_Resources).c_str())), 2u);
    EXPECT_TRUE(RM::IsBundleResContainer(first));
    EXPECT_TRUE(RM::IsResContainerFromCurrentResourceManagerObject(first));
    EXPECT_EQ(RM::GetResourceManagerObjectFromContainerPtr(first), RM::GetResourceManagerObjectCurrent());

    RM::ZSResourceManagerInfo info;
    ASSERT_EQ(RM::GetResourceManagerInfo(info, nullptr), 0);
    ASSERT_EQ(RM::GetResourceManagerInfo(info, nullptr), 0);  // adds, does not clear
    // One container with two opens, reported twice into the same info: 1 + 1 = 2 containers and 2
    // + 2 = 4 opens.
    EXPECT_EQ(info.m_NumContainers, 2u);
    EXPECT_EQ(info.m_NumOpens, 4u);

    ZCStPath path;
    ASSERT_EQ(RM::GetContainerPath(first, path), 0);
    EXPECT_EQ(path.GetPathString().compare(m_Bundle.c_str()), 0);

    // CloseResContainer clears the variable it is given, so a copy is kept for the checks that
    // follow.
    ZTResContainerType* keep = first;
    EXPECT_EQ(RM::CloseResContainer(first), 0);
    EXPECT_EQ(first, nullptr);
    EXPECT_TRUE(RM::IsOpenResContainer(keep));
    EXPECT_EQ(RM::CloseResContainer(second), 0);
    // From here on keep is a dead address. It serves as a value to look up and must not be
    // dereferenced.
    EXPECT_FALSE(RM::IsOpenResContainer(keep));

    // Closed: the caller's variable is still cleared, and every answer is the look-up's.
    ZTResContainerType* stale = keep;
    EXPECT_EQ(RM::CloseResContainer(stale), eRMContainerNotFound);
    EXPECT_EQ(stale, nullptr);
    ZTResourceType* r = nullptr;
    EXPECT_FALSE(RM::IsResourceLoaded(keep, ZCResKey("PNG_", "1"), r));
    EXPECT_FALSE(RM::DoesResourceExist(keep, ZCResKey("PNG_", "1")));
    EXPECT_FALSE(RM::IsBundleResContainer(keep));
    EXPECT_EQ(RM::AddResource(keep, ZCResKey("PNG_", "3"), "x", 1, r, 0), eRMContainerNotFound);
    EXPECT_EQ(RM::GetResourceManagerInfo(info, keep), eRMInvalidResContainer);
    // A null container gets its own error, unlike the closed handle above, which is reported as
    // not found.
    EXPECT_EQ(RM::GetAResource(nullptr, ZCResKey("PNG_", "1"), r, 0), eMemNullPointer);
}

// Each path must be refused with its own error code, with the output cleared and no container left
// in the manager.
TEST_F(ZCResBundleTest, PathsThatMakeNoContainer)
{
    WriteText(Path("plain/file.txt"), "x");
    WriteText(Path("Plugin.DLL"), "not really a module");
    std::filesystem::create_directories(Path("Folder.dll"));
    struct Case
    {
        std::string path;
        int expected;
    };
    const Case cases[] = {
        {Path("plain"), eRMInvalidNativeResContainer},       // neither bundle nor module
        {Path("Folder.dll"), eRMInvalidNativeResContainer},  // a folder is no module file
        {Path("Missing.bundle"), eRMInvalidResContainer},    // a bundle that does not exist
        // A module file (any case of the extension): on this system modules carry no resources.
        {Path("Plugin.DLL"), eRMInvalidResContainer},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.path);
        // Starts as a non-null dummy, so the null check below proves that a failed open clears the
        // output.
        ZTResContainerType* c = reinterpret_cast<ZTResContainerType*>(1);
        EXPECT_EQ(RM::OpenResContainer(ZCStPath(k.path.c_str()), 0, c, 0), k.expected);
        EXPECT_EQ(c, nullptr);
    }
    // This question is about the kind of file, not whether it opens: Plugin.DLL counts as a
    // container here although opening it failed above. The folder fails despite its extension.
    bool isContainer = false;
    ASSERT_EQ(RM::IsResContainer(ZCStPath(Path("Plugin.DLL").c_str()), isContainer), 0);
    EXPECT_TRUE(isContainer);
    ASSERT_EQ(RM::IsResContainer(ZCStPath(Path("Folder.dll").c_str()), isContainer), 0);
    EXPECT_FALSE(isContainer);
    RM::ZSResourceManagerInfo info;
    ASSERT_EQ(RM::GetResourceManagerInfo(info, nullptr), 0);
    EXPECT_EQ(info.m_NumContainers, 0u);  // nothing half-made stays behind
}

TEST_F(ZCResBundleTest, AttachingALoadedModuleFindsNoResources)
{
    // The foundation library itself stands for a loaded module.
    Dl_info where;
    // Finds the file of the loaded module that contains RM::Init. dladdr returns zero on failure,
    // the reverse of the manager's calls.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&RM::Init), &where), 0);
    // RTLD_NOLOAD yields a handle just when the module is already in memory, and it still adds a
    // reference. The dlclose at the end gives that one back.
    void* self = dlopen(where.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(self, nullptr);
    ZTResContainerType* c = nullptr;
    EXPECT_EQ(RM::AttachResContainer(reinterpret_cast<ZTNativeDLLRefType*>(self), c, kResContainerOptionModule),
              eRMInvalidNativeResContainer);
    EXPECT_EQ(c, nullptr);
    // Without the module bit the module must lie inside a bundle.
    EXPECT_EQ(RM::AttachResContainer(reinterpret_cast<ZTNativeDLLRefType*>(self), c, 0), -2008);
    dlclose(self);
}

// An ID that is a plain decimal number becomes an integer name; other IDs, hexadecimal ones
// included, stay text. The type is turned to upper case in both cases.
TEST(ZCResModuleNameTest, KeysNameIntegerOrTextResources)
{
    struct Case
    {
        const char* type;
        const char* id;
        bool integer;
        unsigned value;
        const char* text;
    };
    // An integer name leaves the text empty, and a text name leaves the integer at zero. The
    // number is kept as 16 unsigned bits, so -1 becomes 0xFFFF.
    const Case cases[] = {
        {"png_", "128", true, 128, ""},
        {"ICON", "0x80", false, 0, "0x80"},
        {"ICON", "-1", true, 0xFFFF, ""},
        {"DLG", "main", false, 0, "main"},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.id);
        const ZSNativeResName name = MakeNativeResName(ZCResKey(k.type, k.id));
        EXPECT_EQ(name.m_IsInteger, k.integer);
        EXPECT_EQ(name.m_Integer, k.value);
        EXPECT_STREQ(name.m_Text.c_str(), k.text);
        ZCFixedString<31> upper(k.type);
        upper.to_upper();
        EXPECT_STREQ(name.m_Type.c_str(), upper.c_str());
    }
}

// Loaded counts resources, not references, so it stays at 1 while a and b share one resource and
// drops when the last reference goes.
TEST_F(ZCResBundleTest, ReferenceCountsAndNamedResources)
{
    MakeStandardBundle();
    ZTResContainerType* c = Open();
    ASSERT_NE(c, nullptr);

    ZTResourceType* a = nullptr;
    ZTResourceType* b = nullptr;
    ASSERT_EQ(RM::GetAResource(c, ZCResKey("PNG_", "1"), a, 0), 0);
    ASSERT_EQ(RM::GetAResource(c, ZCResKey("png_", "1"), b, 0), 0);  // same slot, case aside
    EXPECT_EQ(a, b);
    // The third reference, after the two GetAResource calls, so three releases must follow.
    ASSERT_EQ(RM::RetainResource(a), 0);
    ZTResourceType* keep = a;
    EXPECT_EQ(RM::ReleaseResource(a), 0);
    EXPECT_EQ(a, keep);  // still held: the handle is left alone
    EXPECT_EQ(RM::ReleaseResource(b), 0);
    EXPECT_EQ(b, keep);
    EXPECT_EQ(Loaded(c), 1u);
    // The last of the three references: the resource is unloaded and a is cleared. The variable b
    // still holds the old address and must not be used again.
    EXPECT_EQ(RM::ReleaseResource(a), 0);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(Loaded(c), 0u);
    // The handle is null by now, and releasing it gives an error instead of being ignored.
    EXPECT_EQ(RM::ReleaseResource(a), eRMInvalidResRef);

    // A named resource is derived from the plain one and releases it when it goes.
    ZCResKey named("PNG_", "1");
    named.m_Name = "small";
    ZTResourceType* plainHolder = nullptr;
    ASSERT_EQ(RM::GetAResource(c, ZCResKey("PNG_", "1"), plainHolder, 0), 0);
    ZTResourceType* derived = nullptr;
    void* data = nullptr;
    size_t size = 0;
    // Loads the named resource on top of the plain one already held, so two resources count as
    // loaded although their bytes are the same.
    ASSERT_EQ(RM::GetResourceAndData(c, named, derived, data, size, 0), 0);
    EXPECT_NE(derived, plainHolder);
    EXPECT_EQ(std::string(static_cast<const char*>(data), size), "one");
    EXPECT_EQ(Loaded(c), 2u);
    // This also gives back the reference the named resource had on the plain one. The plain one
    // remains because plainHolder has its own.
    EXPECT_EQ(RM::ReleaseResource(derived), 0);
    EXPECT_EQ(Loaded(c), 1u);  // the plain one stays while its other holder keeps it
    EXPECT_EQ(RM::ReleaseResource(plainHolder), 0);
    EXPECT_EQ(Loaded(c), 0u);

    Utils::ZCStMemObj copy;
    ASSERT_EQ(RM::GetAResource(c, ZCResKey("TEXT", "hello"), a, 0), 0);
    // The bytes go into memory that copy owns. The resource itself stays held by a until the
    // holder below takes care of it.
    ASSERT_EQ(RM::CopyResourceToZCStMemObj(a, copy), 0);
    EXPECT_EQ(std::string(static_cast<const char*>(copy.GetPtr()), copy.GetPtrSize()), "hello");

    // A holder releases everything it remembered at once.
    {
        // Takes over the references obtained by GetAResource, so a and icon must not be released
        // by hand as well. The release happens when user leaves the block.
        RM::ZCResContainerUser user(c);
        user.RememberLoadedResource(a);
        ZTResourceType* icon = nullptr;
        ASSERT_EQ(RM::GetAResource(c, ZCResKey("ICON", "1"), icon, 0), 0);
        user.RememberLoadedResource(icon);
        // A null handle is accepted and adds nothing, as the count of 2 below shows.
        user.RememberLoadedResource(nullptr);
        EXPECT_EQ(Loaded(c), 2u);
    }
    EXPECT_EQ(Loaded(c), 0u);

    // Resources still loaded when the container closes are released with it.
    ASSERT_EQ(RM::GetAResource(c, ZCResKey("PNG_", "1"), a, 0), 0);
    // The reference in a was not released, so a is a dead handle after this close.
    EXPECT_EQ(RM::CloseResContainer(c), 0);
}

TEST_F(ZCResBundleTest, IdListsAsNumbers)
{
    // This bundle names its types in extensions.txt, as pairs of type and extension, instead of in
    // resource_config.yaml.
    WriteText(m_Resources + "/extensions.txt", "A .txt B .txt");
    WriteText(m_Resources + "/A/1.txt", "");
    WriteText(m_Resources + "/A/abc.txt", "");
    WriteText(m_Resources + "/B/1.txt", "");
    WriteText(m_Resources + "/B/3.txt", "");
    ZTResContainerType* c = Open();
    ASSERT_NE(c, nullptr);
    std::vector<short> ids;
    // The name "abc" is no number: it enters the list as 0 and the call returns an error, but the
    // list is still filled. A caller that needs real IDs must check the result.
    EXPECT_EQ(RM::GetResIDList(c, "A", ids), eNotANumber);
    EXPECT_EQ(ids, (std::vector<short>{1, 0}));
    ids.clear();
    EXPECT_EQ(RM::GetResIDList(c, "B", ids), 0);
    EXPECT_EQ(ids, (std::vector<short>{1, 3}));
}

// The wrapper has two ways in: around an open container, which it leaves open, or from a path,
// where it does the opening and the closing itself.
TEST_F(ZCResBundleTest, WrapperClosesOnlyWhatItOpened)
{
    MakeStandardBundle();
    ZTResContainerType* c = Open();
    ASSERT_NE(c, nullptr);
    {
        // Built from a handle, so the reference still belongs to the test and survives the end of
        // this block.
        RM::ZCStResContainer wrapper(c);
        EXPECT_TRUE(wrapper.IsValid());
    }
    EXPECT_TRUE(RM::IsOpenResContainer(c));
    {
        // Opening by path joins the container that is already open and raises its count to 2. The
        // wrapper's end brings it back to 1.
        RM::ZCStResContainer owner(BundlePath(), 0, 0);
        ASSERT_TRUE(owner.IsValid());
        EXPECT_EQ(owner.GetResContainerRef(), c);
        EXPECT_EQ(RM::GetRetainCount(c), 2u);
        EXPECT_TRUE(owner.DoesNativeResourceExist(ZCResKey("PNG_", "1")));
    }
    EXPECT_EQ(RM::GetRetainCount(c), 1u);
    {
        // A constructor returns no code, so a failed opening shows in IsValid and GetError.
        RM::ZCStResContainer missing(ZCStPath(Path("Nope.bundle").c_str()), 0, 0);
        EXPECT_FALSE(missing.IsValid());
        EXPECT_EQ(missing.GetError(), eRMInvalidResContainer);
    }
}

// Goes through a second Init, Dispose and a new Init. SetUp has already started the manager with
// options 0 and the owner "tests".
TEST_F(ZCResBundleTest, ManagerLifecycle)
{
    MakeStandardBundle();
    ZTResContainerType* c = Open();
    ASSERT_NE(c, nullptr);
    // Returns success, yet the option 0x20 and the new owner name are ignored while a manager
    // exists.
    ASSERT_EQ(RM::Init(0x20, "second"), 0);  // a second Init changes nothing
    EXPECT_STREQ(RM::GetResourceManagerObjectCurrentOwnerName(), "tests");
    EXPECT_EQ(RM::GetRuntimeEnviron(), RM::eManagerInitDefault);

    ASSERT_EQ(RM::Dispose(), 0);  // destroys the open container as well
    EXPECT_EQ(RM::GetResourceManagerObjectCurrent(), nullptr);
    EXPECT_EQ(RM::GetRuntimeEnviron(), RM::eManagerInitDefault);
    ZTResourceType* r = nullptr;
    // The container died with the manager, so c is a dead handle. The answer is about the manager
    // that is not running, not about the container.
    EXPECT_EQ(RM::GetAResource(c, ZCResKey("PNG_", "1"), r, 0), eSomeThingNotInitailzed);

    // With no manager left, Init takes effect again: 0x20 now selects the shared runtime and the
    // owner name changes. TearDown disposes of this manager.
    ASSERT_EQ(RM::Init(0x20, "again"), 0);
    EXPECT_EQ(RM::GetRuntimeEnviron(), RM::eManagerInitSharedRuntime);
    EXPECT_STREQ(RM::GetResourceManagerObjectCurrentOwnerName(), "again");
}

// A one-shot barrier: every party waits until all arrived.
class ZCBarrier
{
public:
    // The number must equal the count of threads that will call ArriveAndWait; with fewer callers,
    // those that came would wait forever.
    explicit ZCBarrier(int parties) : m_Left(parties) {}
    void ArriveAndWait()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        // Counted under the mutex, so exactly one caller reaches zero and wakes the others. With
        // three parties, the first two leave 2 and 1 and wait. A later call would make it -1 and
        // block, so a barrier cannot be used twice.
        if (--m_Left == 0)
            m_Cv.notify_all();
        else
            m_Cv.wait(lock, [this] { return m_Left == 0; });
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Cv;
    int m_Left;
};

// Two loaders race to load and release one resource while a walker queries the manager and reopens
// the bundle. Locks taken in conflicting orders would show up as threads that do not finish.
TEST_F(ZCResBundleTest, TwoThreadsLoadAndReleaseOneResource)
{
    MakeStandardBundle();
    ZTResContainerType* c = Open();
    ASSERT_NE(c, nullptr);
    const int kRounds = 2000;
    // Two loaders and one walker; starting them together makes their rounds overlap.
    ZCBarrier start(3);
    // The threads just count failures here, and the main thread checks the total at the end.
    std::atomic<int> failures(0);

    auto loader = [&] {
        start.ArriveAndWait();
        for (int i = 0; i < kRounds; ++i)
        {
            ZTResourceType* r = nullptr;
            void* data = nullptr;
            size_t size = 0;
            // The order of the conditions matters: memcmp runs only after the call succeeded and
            // the size is 3, so it does not read a null or shorter block.
            if (RM::GetResourceAndData(c, ZCResKey("PNG_", "1"), r, data, size, 0) != 0 || size != 3 ||
                memcmp(data, "one", 3) != 0)
                ++failures;
            // Whenever neither loader holds the resource it is unloaded, so the rounds keep
            // crossing the first load and the last release.
            if (RM::ReleaseResource(r) != 0)
                ++failures;
        }
    };
    // A third thread walks the lock order from the top: manager, then each container, and opens
    // and closes the same bundle.
    auto walker = [&] {
        start.ArriveAndWait();
        for (int i = 0; i < kRounds; ++i)
        {
            RM::ZSResourceManagerInfo info;
            if (RM::GetResourceManagerInfo(info, nullptr) != 0)
                ++failures;
            ZTResContainerType* again = nullptr;
            // The test's own open keeps the container alive throughout, so each reopening must
            // find that same container and the close below cannot destroy it.
            if (RM::OpenResContainer(BundlePath(), 0, again, 0) != 0 || again != c)
                ++failures;
            if (RM::CloseResContainer(again) != 0)
                ++failures;
        }
    };
    // The async policy gives each task its own thread. A deferred task would not start under
    // wait_for, and the barrier would then hold the others back.
    auto first = std::async(std::launch::async, loader);
    auto second = std::async(std::launch::async, loader);
    auto third = std::async(std::launch::async, walker);
    const auto bound = std::chrono::seconds(60);
    // The waits run one after another, each with its own limit of 60 seconds, and the first one
    // that times out ends the chain.
    const bool finished = first.wait_for(bound) == std::future_status::ready &&
                          second.wait_for(bound) == std::future_status::ready &&
                          third.wait_for(bound) == std::future_status::ready;
    if (!finished)
    {
        ADD_FAILURE() << "threads did not finish: deadlock";
        // A future from std::async waits for its thread when destroyed, so leaving the test in the
        // normal way would hang. _Exit ends the process without running destructors, and so
        // without TearDown.
        std::_Exit(1);  // the threads cannot be joined
    }
    EXPECT_EQ(failures.load(), 0);
    // Every load was matched by a release and every reopening by a close, so no resource stays
    // loaded and just the test's own open remains.
    EXPECT_EQ(Loaded(c), 0u);
    EXPECT_EQ(RM::GetRetainCount(c), 1u);
}

}  // namespace

// Drag and drop: files and XML file descriptions dropped on a view, a copy drag out to another
// application's window, cancelling, and the behaviour of the data object and format enumerator.
#include "viewtestfixture.h"
#include "zcdragdrop.h"
#include "zutfcodec.h"

#include <cstring>
#include <string>

using namespace pvmtest;
using namespace tqNative;

namespace {

// Copies the bytes into a new moveable block. Such a block has a handle, not a fixed address, so
// it is locked for the copy and unlocked again before the handle is given out. The caller owns the
// block; most tests pass it to an Offer, which frees it.
Handle GlobalWith(const void* bytes, std::size_t size)
{
    const Handle block = GlobalAlloc(kGMemMoveable | kGMemZeroInit, size);
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    return block;
}

// Lays out a dropped file list: the header, then each path with its terminator, then one more
// terminator. With one path "/a", the wide form is 20 + 4 + 2 + 2 = 28 bytes and the narrow form
// 20 + 2 + 1 + 1 = 24.
Handle FileList(const std::vector<std::string>& paths, bool wide)
{
    std::vector<std::uint8_t> bytes(sizeof(PVM::ZSFileListHeader));
    PVM::ZSFileListHeader header{20, 0, 0, 0, wide ? 1 : 0};
    std::memcpy(bytes.data(), &header, sizeof header);
    for (const std::string& path : paths)
    {
        for (char c : path)
        {
            // Widening puts a zero byte after each byte, which is little-endian UTF-16 for ASCII
            // only. The tests with accents or emoji therefore build their wide lists themselves.
            bytes.push_back(static_cast<std::uint8_t>(c));
            if (wide)
                bytes.push_back(0);
        }
        bytes.insert(bytes.end(), wide ? 2 : 1, 0);
    }
    // An empty name ends the list, so a reader that walks all the names knows where to stop.
    bytes.insert(bytes.end(), wide ? 2 : 1, 0);
    return GlobalWith(bytes.data(), bytes.size());
}

// The extra byte is the string's NUL, so the block can be read as a C string.
Handle Text(const std::string& text)
{
    return GlobalWith(text.c_str(), text.size() + 1);
}

// A data object offering one block in one format; the block is freed with the holder.
struct Offer
{
    // A failure is reported with EXPECT because ASSERT returns from the function, which a
    // constructor does not allow. m_Data stays null if creation fails.
    Offer(std::uint16_t format, Handle block) : m_Block(block)
    {
        FormatEtc descriptor{format, nullptr, kAspectContent, -1, kTymedHGlobal};
        StgMedium medium;
        medium.tymed = kTymedHGlobal;
        medium.global = block;
        EXPECT_EQ(PVM::CreateDataObject(&descriptor, &medium, 1, &m_Data), kS_OK);
    }
    ~Offer()
    {
        // The data object describes the block but does not own it, so it goes first and the block
        // after it. The other way round, it would for a moment refer to freed memory.
        m_Data->Release();
        GlobalFree(m_Block);
    }
    Handle m_Block;
    IDataObject* m_Data = nullptr;
};

// Another application's drop target: takes the file list, answers with the copy effect.
class ForeignTarget : public IDropTarget
{
public:
    // Refuses every interface and nulls the result, so no reference is handed out and none needs
    // counting.
    HResult QueryInterface(const InterfaceId&, void** out) override
    {
        *out = nullptr;
        return kE_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return ++m_Refs; }
    // Reaching zero deletes nothing: the target is a member of ForeignDropWindow and lives exactly
    // as long as that object.
    std::uint32_t Release() override { return --m_Refs; }
    // The effect comes in as what the source allows and goes out as what the target accepts.
    // Masking keeps copy if it was offered and otherwise leaves no effect.
    HResult DragEnter(IDataObject*, std::uint32_t, Point, std::uint32_t* effect) override
    {
        ++m_Enters;
        *effect &= kDropEffectCopy;
        return kS_OK;
    }
    HResult DragOver(std::uint32_t, Point, std::uint32_t* effect) override
    {
        *effect &= kDropEffectCopy;
        return kS_OK;
    }
    HResult DragLeave() override
    {
        ++m_Leaves;
        return kS_OK;
    }
    // Fetches the file list from the data object and records its first path; the walk stops at
    // that path's terminating zero, so later names are not read. The counter goes up only at the
    // end, so m_Drops counts lists that were really read.
    HResult Drop(IDataObject* data, std::uint32_t, Point, std::uint32_t* effect) override
    {
        FormatEtc format{kClipFormatFileList, nullptr, kAspectContent, -1, kTymedHGlobal};
        StgMedium medium;
        if (data->GetData(&format, &medium) != kS_OK)
            return kE_FAIL;
        const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(medium.global));
        PVM::ZSFileListHeader header;
        std::memcpy(&header, bytes, sizeof header);
        m_Wide = header.m_Wide;
        // The names begin where the header says, not at a fixed place. They are walked as 16-bit
        // units whatever the header's flag is, so a test that cares about the flag checks m_Wide
        // itself.
        const char16_t* path = reinterpret_cast<const char16_t*>(bytes + header.m_ListOffset);
        m_Path.clear();
        m_Units.clear();
        for (; *path; ++path)
        {
            m_Path += static_cast<char>(*path);
            m_Units += *path;
        }
        // The path pointer points into the locked block, so the unlock waits until the walk is
        // over. The medium is released after that, because this receiver owns the copy that
        // GetData made.
        GlobalUnlock(medium.global);
        ReleaseStgMedium(&medium);
        *effect = kDropEffectCopy;
        ++m_Drops;
        return kS_OK;
    }

    // Starts at one for the object that holds the target, so references taken and returned by the
    // drag machinery leave it at one.
    std::uint32_t m_Refs = 1;
    // A drag that ends over the window shows up as an enter with a drop, a cancelled one as an
    // enter with a leave.
    int m_Enters = 0, m_Leaves = 0, m_Drops = 0;
    int m_Wide = 0;
    std::string m_Path;      // each unit's low byte, for plain paths
    std::u16string m_Units;  // the path's UTF-16 units as dropped
};

// Another application's window at (1000, 600) on screen with a drop target registered; revoked and
// destroyed with the object, also when a test stops early.
struct ForeignDropWindow
{
    // The window spans 300 by 300 from (1000, 600), so the point (1100, 700) used by the tests
    // lies 100 inside its left and top edges.
    explicit ForeignDropWindow(const char* title = "")
        : m_Window(CreateWindowEx(0, "ViewTestHost", title, kStyleVisible, 1000, 600, 300, 300, kNoHandle, 0, nullptr)),
          m_Registered(RegisterDragDrop(m_Window, &m_Target))
    {}
    ~ForeignDropWindow()
    {
        // Revoked while both window and target still exist: the registration is looked up by
        // window, and the target is destroyed with the members right after this body.
        RevokeDragDrop(m_Window);
        DestroyWindow(m_Window);
    }

    const Handle m_Window;
    ForeignTarget m_Target;  // made before m_Registered, which registers it
    // Kept so that each test can ASSERT on it, which the constructor cannot do for them.
    const HResult m_Registered;
};

// Gives each test a view that is already registered for drag and drop, and checks afterwards that
// unregistering brings the OLE count to zero and that no task memory is left over.
class DragDrop : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        m_View = NewView(m_Events, m_Host, 10, 10, 300, 200);
        ASSERT_NE(m_View, nullptr);
        ASSERT_EQ(PVM::RegisterOsForDragAndDrop(m_View), 0);
        // Taken after registration, so the comparison in TearDown covers only what happens from
        // here on.
        m_Tasks = LiveTaskMemCount();
    }
    void TearDown() override
    {
        // One call must be enough even after a test has registered the view a second time; the OLE
        // count on the next line would show a registration left over.
        EXPECT_EQ(PVM::UnregisterOsForDragAndDrop(m_View), 0);
        EXPECT_EQ(OleInitCount(), 0);
        EXPECT_EQ(LiveTaskMemCount(), m_Tasks);
        // The script is set through a free function and not held by the fixture, so it is emptied
        // here to keep its steps out of the next test.
        SetDragScript({});
        ViewFixture::TearDown();
    }
    Handle ViewWindow() const { return PointerToHandle(m_View->m_pNativeWindow); }
    // Drops and drag steps take screen coordinates, while the tests think in the view's own. Using
    // this keeps them independent of where the host window stands.
    Point Screen(int x, int y) const
    {
        Point p{x, y};
        WindowClientToScreen(ViewWindow(), p);
        return p;
    }

    Recorder m_Events;
    PVM::ZSPluginView* m_View = nullptr;
    std::size_t m_Tasks = 0;
};

}  // namespace

TEST_F(DragDrop, RegistrationMakesTheViewADropTarget)
{
    IDropTarget* target = RegisteredDropTarget(ViewWindow());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(OleInitCount(), 1);
    // A repeated registration reports success but must not initialise OLE again, or the single
    // unregister in TearDown would leave the count at one.
    EXPECT_EQ(PVM::RegisterOsForDragAndDrop(m_View), 0) << "twice is once";
    EXPECT_EQ(OleInitCount(), 1);
}

TEST_F(DragDrop, TheFirstOfSeveralDroppedFilesReachesTheViewAsEvent18)
{
    for (bool wide : {true, false})
    {
        // Without this, the narrow pass could succeed on the event left by the wide pass, since
        // both expect the same path.
        m_Events.events.clear();
        Offer offer(kClipFormatFileList, FileList({"/music/kick drum.wav", "/music/snare.wav"}, wide));
        std::uint32_t effect = kDropEffectCopy;
        ASSERT_EQ(SimulateDrop(ViewWindow(), offer.m_Data, Screen(25, 35), 0, &effect), kS_OK);
        const Recorded* drop = m_Events.Last(PVM::eEventFileDropped);
        ASSERT_NE(drop, nullptr) << (wide ? "wide" : "narrow");
        EXPECT_EQ(drop->customText, "/music/kick drum.wav");
        EXPECT_EQ(drop->data.GetCustomDataType(), PVM::eCustomDataDroppedFile);
        // The size is in bytes and includes the terminator: 20 for the path and 1 for the NUL, so
        // 21.
        EXPECT_EQ(drop->data.GetCustomDataObj().GetPtrSize(), std::strlen("/music/kick drum.wav") + 1)
            << "with its NUL";
        // The drop was made at this client point converted to screen coordinates, so getting 25
        // and 35 back shows that the view converts them to its own again.
        EXPECT_EQ(drop->data.GetMouseLocation().x, 25);
        EXPECT_EQ(drop->data.GetMouseLocation().y, 35);
    }
}

// A dropped file list in wide names is read as UTF-8; a lone surrogate, read as well as it can be,
// becomes U+FFFD.
TEST_F(DragDrop, WideNamesBecomeUtf8)
{
    const struct
    {
        std::u16string name;
        std::string text;
    } cases[] = {
        {u"/m\u00FCsic/\u00E9t\u00E9.wav", "/m\xC3\xBCsic/\xC3\xA9t\xC3\xA9.wav"},
        {u"/a\xD83D.wav", "/a\xEF\xBF\xBD.wav"},
    };
    for (const auto& c : cases)
    {
        // Built by hand because FileList widens byte by byte and would turn the two UTF-8 bytes of
        // one accented letter into two units.
        std::vector<std::uint8_t> bytes(20);
        PVM::ZSFileListHeader header{20, 0, 0, 0, 1};
        std::memcpy(bytes.data(), &header, 20);
        const auto* name = reinterpret_cast<const std::uint8_t*>(c.name.c_str());
        // The added unit is the string's own terminator. For the surrogate case that makes 7 + 1
        // units, 16 bytes; the two zero bytes that follow end the list.
        bytes.insert(bytes.end(), name, name + (c.name.size() + 1) * sizeof(char16_t));
        bytes.insert(bytes.end(), 2, 0);
        Offer offer(kClipFormatFileList, GlobalWith(bytes.data(), bytes.size()));
        ASSERT_EQ(SimulateDrop(ViewWindow(), offer.m_Data, Screen(1, 1), 0, nullptr), kS_OK) << c.text;
        ASSERT_NE(m_Events.Last(PVM::eEventFileDropped), nullptr) << c.text;
        EXPECT_EQ(m_Events.Last(PVM::eEventFileDropped)->customText, c.text);
    }
}

// Pins down which name wins: the root must be filename or filenames, the last region counts, and
// within it the first filename. In the first case the third region holds two.wav and three.wav, so
// two.wav is delivered. A description that yields no name still produces the event, with empty
// text.
TEST_F(DragDrop, AnXmlFileDescriptionDeliversTheLastRegionsFileName)
{
    const struct
    {
        const char* xml;
        const char* path;
    } cases[] = {
        {"<filename><region><filename>/x/one.wav</filename></region><region><name>n</name></region>"
         "<region><filename>/x/two.wav</filename><filename>/x/three.wav</filename></region></filename>",
         "/x/two.wav"},
        {"<filenames><region><filename>/y/a.aif</filename></region></filenames>", "/y/a.aif"},
        {"<filename><region><name>none</name></region></filename>", ""},
        {"<session><region><filename>/z.wav</filename></region></session>", ""},
        {"not xml at all", ""},
    };
    for (const auto& c : cases)
    {
        m_Events.events.clear();
        Offer offer(kClipFormatText, Text(c.xml));
        // Even text that is not XML is accepted as a drop, so the caller sees success and only the
        // empty path tells that nothing was found.
        ASSERT_EQ(SimulateDrop(ViewWindow(), offer.m_Data, Screen(2, 3), 0, nullptr), kS_OK) << c.xml;
        const Recorded* drop = m_Events.Last(PVM::eEventFileDropped);
        ASSERT_NE(drop, nullptr) << c.xml;
        EXPECT_EQ(drop->customText, c.path) << c.xml;
    }
}

TEST_F(DragDrop, ADropWithNeitherAFileListNorTextFailsWithNoEffect)
{
    Offer offer(0x0C, Text("bitmap?"));
    // Starts as copy so that the check for no effect proves the failing drop wrote it.
    std::uint32_t effect = kDropEffectCopy;
    EXPECT_EQ(SimulateDrop(ViewWindow(), offer.m_Data, Screen(1, 1), 0, &effect), kDV_E_FORMATETC);
    EXPECT_EQ(effect, kDropEffectNone);
    EXPECT_EQ(m_Events.Count(PVM::eEventFileDropped), 0);
}

// A dropped path longer than the drop's record holds (1,023 bytes) is cut there in whole characters
// as the user sees them, from a narrow list and from a wide one alike.
TEST_F(DragDrop, ADroppedPathPastItsRoomIsCutInWholeCharacters)
{
    // The accented letter takes 2 bytes. The flag is one visible character made of two code points
    // of 4 bytes each, 8 in all.
    const std::string e = "\xC3\xA9";
    const std::string flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";
    // The sums behind the cases: 1 + 1020 + 2 = 1023 just fits, so only the x goes. 1 + 1021 + 2 =
    // 1024 loses the whole letter. The flag starts after 1017 bytes, so its first half would end
    // at 1021 and fit, but its second ends at 1025 and both go. The plain e would end at 1022, but
    // its accent ends at 1024, so the e goes too.
    const struct
    {
        const char* what;
        std::string path;
        std::string delivered;
    } cases[] = {
        {"a letter that ends at the room", "/" + std::string(1020, 'a') + e + "x", "/" + std::string(1020, 'a') + e},
        {"a letter across the room", "/" + std::string(1021, 'a') + e, "/" + std::string(1021, 'a')},
        {"a flag across the room", "/" + std::string(1016, 'a') + flag, "/" + std::string(1016, 'a')},
        {"a letter whose accent crosses the room", "/" + std::string(1020, 'a') + "e\xCC\x81",
         "/" + std::string(1020, 'a')},
    };
    for (const auto& c : cases)
    {
        // The room is counted in UTF-8 bytes for both kinds of list, so a wide name, though
        // shorter in units, must be cut at the same place.
        for (bool wide : {false, true})
        {
            std::vector<std::uint8_t> bytes(20);
            PVM::ZSFileListHeader header{20, 0, 0, 0, wide ? 1 : 0};
            std::memcpy(bytes.data(), &header, 20);
            if (wide)
            {
                std::u16string units;
                // These paths are all well-formed UTF-8, so the refusing mode converts each of
                // them completely.
                Utf8ToUtf16(c.path.data(), c.path.size(), ZEBadText::eRefuse, units);
                const auto* name = reinterpret_cast<const std::uint8_t*>(units.c_str());
                bytes.insert(bytes.end(), name, name + (units.size() + 1) * sizeof(char16_t));
                bytes.insert(bytes.end(), 2, 0);
            }
            else
            {
                bytes.insert(bytes.end(), c.path.begin(), c.path.end());
                // The first zero ends the name, the second the list.
                bytes.insert(bytes.end(), 2, 0);
            }
            Offer offer(kClipFormatFileList, GlobalWith(bytes.data(), bytes.size()));
            ASSERT_EQ(SimulateDrop(ViewWindow(), offer.m_Data, Screen(1, 1), 0, nullptr), kS_OK) << c.what;
            ASSERT_NE(m_Events.Last(PVM::eEventFileDropped), nullptr) << c.what;
            EXPECT_EQ(m_Events.Last(PVM::eEventFileDropped)->customText, c.delivered)
                << c.what << (wide ? ", wide" : ", narrow");
        }
    }
}

TEST_F(DragDrop, ADragOutToAnotherApplicationCopiesTheFile)
{
    ForeignDropWindow other("other app");
    ASSERT_EQ(other.m_Registered, kS_OK);
    // The test's own process made this window, so it is marked as belonging to another one to
    // stand in for a foreign application.
    SetWindowForeignProcess(other.m_Window, CurrentProcessId() + 1);
    const ForeignTarget& target = other.m_Target;
    const Point over{1100, 700};
    // Each step gives the keys held, whether Escape is down, and the screen point. The drag starts
    // in the view, moves over the other window, and ends there with no button held, which the drop
    // source answers with a drop.
    SetDragScript(
        {DragStep{kMkLButton, false, Screen(5, 5)}, DragStep{kMkLButton, false, over}, DragStep{0, false, over}});
    // The call returns the effect the target chose in Drop, as an int.
    EXPECT_EQ(PVM::DragAsFileSource("/sessions/take 1.qrv", m_View), static_cast<int>(kDropEffectCopy));
    EXPECT_EQ(target.m_Drops, 1);
    EXPECT_EQ(target.m_Path, "/sessions/take 1.qrv");
    EXPECT_EQ(target.m_Wide, 1);
}

// A path dragged out goes as UTF-16 made by the strict reading of its UTF-8: what is not a
// character (an overlong form, a lead byte past U+10FFFF, a surrogate written in UTF-8, a cut
// sequence) goes as U+FFFD, never as another character or a lone surrogate, and a character that
// would not fit the list's room is left out whole.
TEST_F(DragDrop, ADraggedPathIsReadAsStrictUtf8)
{
    ForeignDropWindow other("other app");
    ASSERT_EQ(other.m_Registered, kS_OK);
    SetWindowForeignProcess(other.m_Window, CurrentProcessId() + 1);
    const Point over{1100, 700};
    struct Case
    {
        const char* what;
        std::string path;
        std::u16string units;
    };
    // A byte that cannot continue its sequence is replaced on its own: after E0, 80 is not
    // allowed, so three bytes give three U+FFFD. F0 9F 8E is a valid beginning merely cut short
    // and gives one. The room is 1,022 units: 1021 + 2 is one too many for the emoji, and the flag
    // needs 1019 + 4, so it goes whole although its first half would end at 1021. The slash case
    // is split into two literals so that the b is not read as part of the hex escape.
    const Case cases[] = {
        {"accents and an emoji", "/t\xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xB8.wav", u"/t\u00E9t\u00E9 \U0001F3B8.wav"},
        {"an overlong slash",
         "/a\xC0\xAF"
         "b",
         u"/a\uFFFD\uFFFDb"},
        {"an overlong three-byte form", "/\xE0\x80\xAF", u"/\uFFFD\uFFFD\uFFFD"},
        {"lead F5, past U+10FFFF", "/\xF5\x80\x80\x80", u"/\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"lead F7", "/\xF7\xBF\xBF\xBF", u"/\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"U+110000", "/\xF4\x90\x80\x80", u"/\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"a surrogate written in UTF-8", "/\xED\xA0\x80", u"/\uFFFD\uFFFD\uFFFD"},
        {"a cut sequence at the end", "/a\xF0\x9F\x8E", u"/a\uFFFD"},
        {"an emoji one unit past the room", std::string(1021, 'a') + "\xF0\x9F\x8E\xB8", std::u16string(1021, u'a')},
        {"a flag whose first half would fit", std::string(1019, 'a') + "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA",
         std::u16string(1019, u'a')},
    };
    for (const Case& c : cases)
    {
        // Emptied so that a drag which never reaches Drop cannot pass on the units of the case
        // before.
        other.m_Target.m_Units.clear();
        SetDragScript(
            {DragStep{kMkLButton, false, Screen(5, 5)}, DragStep{kMkLButton, false, over}, DragStep{0, false, over}});
        EXPECT_EQ(PVM::DragAsFileSource(c.path.c_str(), m_View), static_cast<int>(kDropEffectCopy)) << c.what;
        EXPECT_TRUE(other.m_Target.m_Units == c.units) << c.what;
    }
}

TEST_F(DragDrop, EscapeDuringADragCancelsIt)
{
    ForeignDropWindow other;
    ASSERT_EQ(other.m_Registered, kS_OK);
    const ForeignTarget& target = other.m_Target;
    const Point over{1100, 700};
    // The button is still held in the second step, so Escape alone must end the drag. The target
    // has been entered by then and has to be told that the drag left.
    SetDragScript({DragStep{kMkLButton, false, over}, DragStep{kMkLButton, true, over}});
    EXPECT_EQ(PVM::DragAsFileSource("/a.wav", m_View), 0);
    EXPECT_EQ(target.m_Enters, 1);
    EXPECT_EQ(target.m_Leaves, 1);
    EXPECT_EQ(target.m_Drops, 0);
}

TEST_F(DragDrop, AViewNeverRegisteredStartsNoDrag)
{
    Recorder events;
    PVM::ZSPluginView* plain = NewView(events, m_Host, 0, 0, 10, 10);
    ForeignDropWindow other;
    // The single step has no button down over the other target, so a drag that did start would
    // show there as an enter.
    SetDragScript({DragStep{0, false, Point{1100, 700}}});
    EXPECT_EQ(PVM::DragAsFileSource("/a.wav", plain), 0);
    EXPECT_EQ(other.m_Target.m_Enters, 0);
}

TEST_F(DragDrop, DisposingARegisteredViewRevokesItsTarget)
{
    Recorder events;
    PVM::ZSPluginView* extra = NewView(events, m_Host, 0, 0, 10, 10);
    ASSERT_EQ(PVM::RegisterOsForDragAndDrop(extra), 0);
    // Read before Dispose, because the view must not be touched afterwards.
    const Handle window = PointerToHandle(extra->m_pNativeWindow);
    ASSERT_NE(RegisteredDropTarget(window), nullptr);
    Dispose(extra);
    EXPECT_EQ(RegisteredDropTarget(window), nullptr);
    EXPECT_EQ(OleInitCount(), 1) << "only the fixture's view is still registered";
}

// Follows a data object from creation to its last release: which requests match, who owns the
// memory it hands out, and which calls it declines.
TEST(DragDropObjects, DataObjectServesCopiesOfMatchingFormatsOnly)
{
    const std::size_t globals = LiveGlobalCount();
    const Handle block = Text("hello");
    FormatEtc descriptor{kClipFormatText, nullptr, kAspectContent, -1, kTymedHGlobal};
    StgMedium medium;
    medium.tymed = kTymedHGlobal;
    medium.global = block;
    IDataObject* data = nullptr;
    ASSERT_EQ(PVM::CreateDataObject(&descriptor, &medium, 1, &data), kS_OK);
    EXPECT_EQ(PVM::CreateDataObject(&descriptor, &medium, 1, nullptr), kE_INVALIDARG);

    EXPECT_EQ(data->QueryGetData(&descriptor), kS_OK);
    FormatEtc other = descriptor;
    other.format = kClipFormatFileList;
    EXPECT_EQ(data->QueryGetData(&other), kDV_E_FORMATETC);
    other = descriptor;
    // The format still matches here, so the refusal shows that the aspect is compared as well.
    other.aspect = 4;
    EXPECT_EQ(data->QueryGetData(&other), kDV_E_FORMATETC);

    StgMedium got;
    ASSERT_EQ(data->GetData(&descriptor, &got), kS_OK);
    EXPECT_NE(got.global, block) << "a copy in a new block";
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(got.global)), "hello");
    GlobalUnlock(got.global);
    // With no release object set, ReleaseStgMedium frees the block itself, so the copy belongs
    // wholly to the receiver.
    EXPECT_EQ(got.releaseObject, nullptr);
    ReleaseStgMedium(&got);

    EXPECT_EQ(data->GetDataHere(&descriptor, &got), kDV_E_FORMATETC);
    EXPECT_EQ(data->SetData(&descriptor, &got, false), kE_NOTIMPL);
    EXPECT_EQ(data->DAdvise(&descriptor, 0, nullptr, nullptr), kOLE_E_ADVISENOTSUPPORTED);
    IEnumFormatEtc* setEnum = nullptr;
    EXPECT_EQ(data->EnumFormatEtc(kDataDirSet, &setEnum), kE_NOTIMPL);

    void* asUnknown = nullptr;
    EXPECT_EQ(data->QueryInterface(kIidUnknown, &asUnknown), kS_OK);
    // A failed query must null the pointer, which held the object from the query before. That
    // earlier reference still counts, which is why the first Release below returns 1 and only the
    // second 0.
    EXPECT_EQ(data->QueryInterface(kIidDropSource, &asUnknown), kE_NOINTERFACE);
    EXPECT_EQ(asUnknown, nullptr);
    EXPECT_EQ(data->Release(), 1u);
    EXPECT_EQ(data->Release(), 0u);
    // The one block above the starting count is the test's own; the copy from GetData was freed
    // with its medium.
    EXPECT_EQ(LiveGlobalCount(), globals + 1) << "the media's memory stays with its maker";
    GlobalFree(block);
}

// Uses the count of live task memory to show that each copied target device is freed by its owner:
// the caller for those that Next returns, the enumerator for those it keeps.
TEST(DragDropObjects, EnumeratorWalksCopiesOfTheDescriptors)
{
    const std::size_t tasks = LiveTaskMemCount();
    TargetDevice device{};
    device.bytes[0] = 7;
    FormatEtc formats[3] = {{kClipFormatText, nullptr, kAspectContent, -1, kTymedHGlobal},
                            {kClipFormatFileList, &device, kAspectContent, -1, kTymedHGlobal},
                            {0x0C, nullptr, kAspectContent, -1, kTymedHGlobal}};
    IEnumFormatEtc* formatsEnum = nullptr;
    EXPECT_EQ(PVM::CreateEnumFormatEtc(0, formats, &formatsEnum), kE_INVALIDARG);
    ASSERT_EQ(PVM::CreateEnumFormatEtc(3, formats, &formatsEnum), kS_OK);
    FormatEtc out[3];
    std::uint32_t fetched = 0;
    EXPECT_EQ(formatsEnum->Next(0, out, &fetched), kE_INVALIDARG);
    ASSERT_EQ(formatsEnum->Next(2, out, &fetched), kS_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(out[1].format, kClipFormatFileList);
    ASSERT_NE(out[1].targetDevice, nullptr);
    EXPECT_NE(out[1].targetDevice, &device) << "target devices are copied";
    EXPECT_EQ(out[1].targetDevice->bytes[0], 7);
    // Next hands the copied device to the caller, so leaving this out would make the final count
    // come out too high.
    TaskMemFree(out[1].targetDevice);

    IEnumFormatEtc* clone = nullptr;
    ASSERT_EQ(formatsEnum->Clone(&clone), kS_OK);
    // The clone starts where the original stood, after two of three entries. Asking for three
    // therefore gives one, with kS_FALSE for the short result and the true number in fetched.
    EXPECT_EQ(clone->Next(3, out, &fetched), kS_FALSE) << "one left after the cloned position";
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(out[0].format, 0x0C);
    clone->Release();

    // Skipping past the end is also reported as kS_FALSE, and Reset makes the enumerator usable
    // again from the first entry.
    EXPECT_EQ(formatsEnum->Skip(5), kS_FALSE);
    EXPECT_EQ(formatsEnum->Reset(), kS_OK);
    ASSERT_EQ(formatsEnum->Next(1, out, &fetched), kS_OK);
    EXPECT_EQ(out[0].format, kClipFormatText);
    formatsEnum->Release();
    EXPECT_EQ(LiveTaskMemCount(), tasks);
}

TEST(DragDropObjects, DropSourceFollowsTheKeys)
{
    IDropSource* source = nullptr;
    ASSERT_EQ(PVM::CreateDropSource(&source), kS_OK);
    // Escape wins even while the button is held; without it, a released button means drop and a
    // held one means carry on.
    EXPECT_EQ(source->QueryContinueDrag(true, kMkLButton), kDRAGDROP_S_CANCEL);
    EXPECT_EQ(source->QueryContinueDrag(false, 0), kDRAGDROP_S_DROP);
    EXPECT_EQ(source->QueryContinueDrag(false, kMkLButton), kS_OK);
    EXPECT_EQ(source->GiveFeedback(kDropEffectCopy), kDRAGDROP_S_USEDEFAULTCURSORS);
    EXPECT_EQ(source->Release(), 0u);
}

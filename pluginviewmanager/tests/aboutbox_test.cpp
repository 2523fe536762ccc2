// The about box run through the dialog driver: its picture from a bundle made here (PNGs written
// with libpng), its layout, paint, clicks and clipboard copy, and nothing left behind afterwards.
#include "dialogscript.h"
#include "rm/tests/zcresbundlefixture.h"
#include "testpng.h"
#include "viewtestfixture.h"
#include "zcaboutbox.h"

#include "nativegdi.h"

#include <png.h>

using namespace pvmtest;
using namespace tqNative;
namespace Tq = tqTarnoV12_3_0_112;

namespace {

// An 8-bit RGB PNG, as the bundle stores it; rows hold the samples as the file stores them.
std::string MakeRGBPNG(unsigned width, unsigned height, std::vector<std::vector<std::uint8_t>> rows)
{
    // Each row holds width * 3 samples in red, green, blue order, so a 3-pixel row has 9. The
    // result is built from a begin/end pair because PNG data contains zero bytes, at which a C
    // string would be cut off.
    const std::vector<std::uint8_t> png = MakePNG(width, height, PNG_COLOR_TYPE_RGB, 8, std::move(rows));
    return std::string(png.begin(), png.end());
}

// The bundle fixture used as a part of the view fixture: one temporary home and resource manager.
class Bundle : public ZCResBundleTest
{
public:
    // googletest calls SetUp and TearDown only on the fixture it creates itself. This object is a
    // plain member of another fixture, so it must be started and stopped by hand, in pairs.
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    void Write(const std::string& relative, const std::string& bytes)
    {
        WriteText(m_Resources + "/" + relative, bytes);
    }
    Tq::ZTResContainerType* OpenIt() { return Open(); }
    static size_t LoadedIn(Tq::ZTResContainerType* c) { return Loaded(c); }

private:
    // googletest's base class leaves TestBody pure virtual. Without this empty override the class
    // would be abstract and could not be a member.
    void TestBody() override {}
};

// The ids match the files that SetUp writes: 128 is a whole PNG, 129 is the first half of the same
// PNG, and 130 has no file, so looking it up fails before any decoding.
constexpr short kPicture = 128;
constexpr short kDamaged = 129;
constexpr short kMissing = 130;

class AboutBox : public ViewFixture
{
protected:
    // The order matters: the view fixture comes up first, the bundle's files are written before
    // the container is opened, and the baselines are taken last.
    void SetUp() override
    {
        ViewFixture::SetUp();
        m_Bundle.Start();
        // 3 x 2: red, green, blue / white, black, grey.
        m_PNG = MakeRGBPNG(3, 2, {{255, 0, 0, 0, 255, 0, 0, 0, 255}, {255, 255, 255, 0, 0, 0, 128, 128, 128}});
        m_Bundle.Write("extensions.txt", "PNG_ .png");
        m_Bundle.Write("PNG_/128.png", m_PNG);
        // The first half still begins with a valid PNG signature, so this resource is found and
        // recognised and fails only when the image data ends too early.
        m_Bundle.Write("PNG_/129.png", m_PNG.substr(0, m_PNG.size() / 2));
        m_Container = m_Bundle.OpenIt();
        ASSERT_NE(m_Container, nullptr);
        m_View = NewView(m_Events, m_Host, 20, 10, 400, 320);
        ASSERT_NE(m_View, nullptr);
        // Counted after the view exists, so whatever the view itself holds is part of the baseline
        // and TearDown can demand equality instead of zero.
        m_Bitmaps = LiveCount(Kind::Bitmap);
        m_DCs = LiveCount(Kind::DC);
        m_Awareness = GetThreadDpiAwareness();
        // If the thread already started in the mode expected while the box is open, the checks for
        // switching to it and back would prove nothing.
        ASSERT_NE(m_Awareness, kDpiUnawareGdiScaled);
    }

    void TearDown() override
    {
        SetDialogDriver(nullptr);
        // A test presses Ctrl in one step and lets it go in the next. If that next step does not
        // run, this keeps the key from staying down for later tests.
        SetKeyDown(kVkControl, false);
        EXPECT_EQ(LiveCount(Kind::Bitmap), m_Bitmaps) << "bitmaps leaked";
        EXPECT_EQ(LiveCount(Kind::DC), m_DCs) << "drawing contexts leaked";
        // Read while the container is still open. Zero means that the box gave its picture
        // resource back, on the failing paths as well.
        EXPECT_EQ(Bundle::LoadedIn(m_Container), 0u) << "resources left loaded";
        EXPECT_EQ(GetThreadDpiAwareness(), m_Awareness);
        EXPECT_TRUE(IsWindowEnabled(m_Host)) << "the main window stays disabled";
        ViewFixture::TearDown();
        m_Bundle.Stop();
    }

    // Size and title are fixed here so that the tests can work out the layout; the caller chooses
    // the picture, the view and the text lines. A null view asks for a box without an owner.
    PVM::ZCAboutBoxInfo Info(short picture, PVM::ZSPluginView* view)
    {
        PVM::ZCAboutBoxInfo info(m_Container);
        info.m_pView = view;
        info.m_PictureResID = picture;
        info.m_Title = "About Gain";
        info.m_Width = 300;
        info.m_Height = 200;
        return info;
    }

    static Rect ScreenRect(Handle window)
    {
        Rect rect;
        EXPECT_TRUE(GetWindowRect(window, rect));
        return rect;
    }

    Bundle m_Bundle;
    std::string m_PNG;
    Tq::ZTResContainerType* m_Container = nullptr;
    Recorder m_Events;
    PVM::ZSPluginView* m_View = nullptr;
    std::size_t m_Bitmaps = 0;
    std::size_t m_DCs = 0;
    DpiAwareness m_Awareness = kDpiUnaware;
    PVM::ZCPluginViewCreateOptions m_Unused;
};

}  // namespace

// The first step looks at the open box and ends with a Ctrl+click, the second looks at the
// clipboard and closes the box with a plain click. The steps capture info by reference because the
// bitmap pointer is set only while the box is open.
TEST_F(AboutBox, ShowsPictureAndTextOverItsViewAndClosesOnAClick)
{
    PVM::ZCAboutBoxInfo info = Info(kPicture, m_View);
    info.m_Lines = {"Gain 1.2", "", "Tarno test build"};
    const Handle view = WindowOf(m_View);
    const Rect viewRect = ScreenRect(view);
    ASSERT_TRUE(ClipboardOpen());
    ClipboardEmpty();
    // Known text goes in first, so a copy that did nothing would show up as "before" in the second
    // step.
    ClipboardSetText("before");
    ClipboardClose();

    Handle box = kNoHandle;
    int copiedSteps = 0;  // reached only when the Ctrl+click left the box open
    DialogScript script({
        [&](Handle d) {
            box = d;
            EXPECT_EQ(GetWindowText(d), "About Gain");
            EXPECT_FALSE(IsWindowEnabled(m_Host)) << "the main window is disabled while the box is open";
            EXPECT_EQ(GetThreadDpiAwareness(), kDpiUnawareGdiScaled);

            // The picture: a native bitmap of the PNG's pixels, held in the info.
            const Handle bitmap = PointerToHandle(info.m_pPictureBitmap);
            // A failed ASSERT returns from this step only. The box stays open, and the plain click
            // in the next step still closes it, so the test does not hang.
            ASSERT_EQ(HandleKind(bitmap), Kind::Bitmap);
            Size size;
            ASSERT_TRUE(BitmapGetSize(bitmap, size));
            EXPECT_EQ(size.cx, 3);
            EXPECT_EQ(size.cy, 2);
            std::vector<std::uint8_t> bgra;
            ASSERT_TRUE(BitmapGetPixels(bitmap, bgra));
            // Four bytes per pixel in blue, green, red order with a zero fourth byte, top row
            // first: the PNG's red 255, 0, 0 becomes 0, 0, 255, 0. A row is 3 * 4 = 12 bytes.
            EXPECT_EQ(bgra, (std::vector<std::uint8_t>{0,   0,   255, 0, 0, 255, 0, 0, 255, 0,   0,   0,  //
                                                       255, 255, 255, 0, 0, 0,   0, 0, 128, 128, 128, 0}));

            // The box: the info's size, centred over the view, a quarter of the view's height down.
            const Rect rect = ScreenRect(d);
            EXPECT_EQ(rect.right - rect.left, 300);
            EXPECT_EQ(rect.bottom - rect.top, 200);
            // With these sizes the box is 50 to the right of the view's left edge and, on the next
            // line, 80 below its top.
            EXPECT_EQ(rect.left, viewRect.left + (400 - 300) / 2);
            EXPECT_EQ(rect.top, viewRect.top + 320 / 4);

            // The text below the picture: the non-empty lines, each ended by a line break.
            const Handle text = GetDlgItem(d, 1021);
            EXPECT_EQ(GetWindowText(text), "Gain 1.2\nTarno test build\n");
            Point client{0, 0};
            WindowClientToScreen(d, client);
            const Rect textRect = ScreenRect(text);
            EXPECT_EQ(textRect.left - client.x, 4);
            // The picture's height of 2 plus a gap of 8 puts the text at 10, and its height is the
            // remaining 200 - 10 = 190.
            EXPECT_EQ(textRect.top - client.y, 2 + 8);
            EXPECT_EQ(textRect.right - textRect.left, 300);
            EXPECT_EQ(textRect.bottom - textRect.top, 200 - 10);

            // Painting copies the picture at its own size to the top-left corner.
            const Handle dc = DcCreate();
            // The message carries a drawing context of the test's own, whose recorded operations
            // can be read back. They are copied out before the context is destroyed, which also
            // keeps the count in TearDown level.
            SendMessage(d, kMsgPaint, dc, 0);
            const std::vector<DcOp> ops = DcOps(dc);
            DcDestroy(dc);
            ASSERT_EQ(ops.size(), 1u);
            EXPECT_EQ(ops[0].type, DcOp::Type::Blit);
            EXPECT_EQ(ops[0].from.x, 0);
            EXPECT_EQ(ops[0].from.y, 0);
            EXPECT_EQ(ops[0].bitmap, bitmap);
            EXPECT_EQ(ops[0].bitmapSize.cx, 3);
            EXPECT_EQ(ops[0].bitmapSize.cy, 2);

            // Ctrl + left click copies the text and keeps the box open.
            SetKeyDown(kVkControl, true);
            InjectMouse(d, kMsgLButtonDown, Point{150, 100});
        },
        [&](Handle d) {
            ++copiedSteps;
            SetKeyDown(kVkControl, false);
            std::string copied;
            EXPECT_TRUE(ClipboardGetText(copied));
            EXPECT_EQ(copied, "Gain 1.2\nTarno test build\n");
            EXPECT_TRUE(IsWindow(d));
            InjectMouse(d, kMsgLButtonDown, Point{150, 100});
        },
    });
    // The call returns only after the box has closed, so both steps have run by the time the
    // checks below are made.
    EXPECT_EQ(PVM::ActivateAboutBox(info, m_Unused), 0);
    EXPECT_EQ(copiedSteps, 1);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_EQ(info.m_pPictureBitmap, nullptr) << "the bitmap went with the box";
    EXPECT_EQ(GetFocus(), view) << "the focus goes back to the view";
    EXPECT_TRUE(IsWindowEnabled(view));
}

TEST_F(AboutBox, WithoutAViewSitsOnTheScreenAndCopiesAtMostAKilobyte)
{
    PVM::ZCAboutBoxInfo info = Info(kPicture, nullptr);
    // Five lines of 250 characters, each with a line break, make 5 * 251 = 1255 characters, more
    // than the copy may hold.
    for (char c : std::string("abcde"))
        info.m_Lines.emplace_back(std::string(250, c).c_str());
    std::string expected;
    for (const auto& line : info.m_Lines)
        expected.append(line.c_str()).append("\n");
    // The limit falls inside the last line: four full lines take 1004 characters, leaving 20 of
    // the letter e and no final line break.
    expected.resize(1024);

    int copiedSteps = 0;  // reached only when the Ctrl+click left the box open
    DialogScript script({
        [&](Handle d) {
            EXPECT_EQ(GetOwnerWindow(d), kNoHandle);
            EXPECT_EQ(HandleKind(PointerToHandle(info.m_pPictureBitmap)), Kind::Bitmap)
                << "the picture is made for the box's own window";
            const Rect rect = ScreenRect(d);
            const Rect screen = Monitors().front().bounds;
            EXPECT_EQ(rect.left, (screen.right - screen.left - 300) / 2);
            EXPECT_EQ(rect.top, (screen.bottom - screen.top) / 4);
            SetKeyDown(kVkControl, true);
            // The right button follows the same rules as the left one: with Ctrl it copies,
            // without it closes. The point at the very corner shows that the place of the click
            // does not matter.
            InjectMouse(d, kMsgRButtonDown, Point{1, 1});
        },
        [&](Handle d) {
            ++copiedSteps;
            SetKeyDown(kVkControl, false);
            std::string copied;
            EXPECT_TRUE(ClipboardGetText(copied));
            EXPECT_EQ(copied, expected);
            InjectMouse(d, kMsgRButtonDown, Point{1, 1});
        },
    });
    EXPECT_EQ(PVM::ActivateAboutBox(info, m_Unused), 0);
    EXPECT_EQ(copiedSteps, 1);
    EXPECT_EQ(info.m_pPictureBitmap, nullptr);
}

// A missing and a damaged picture must end alike: the call returns the picture error, no bitmap is
// left in the info and the main window is usable again.
TEST_F(AboutBox, APictureThatCannotBeShownEndsTheBoxAtItsFirstPaint)
{
    const short pictures[] = {kMissing, kDamaged};
    for (short picture : pictures)
    {
        SCOPED_TRACE(picture);
        PVM::ZCAboutBoxInfo info = Info(picture, m_View);
        info.m_Lines = {"Gain 1.2"};
        int steps = 0;
        DialogScript script({[&](Handle) { ++steps; }});  // never reached: the paint comes first
        EXPECT_EQ(PVM::ActivateAboutBox(info, m_Unused), PVM::eAboutBoxNoPicture);
        EXPECT_EQ(steps, 0);
        EXPECT_EQ(info.m_pPictureBitmap, nullptr);
        EXPECT_TRUE(IsWindowEnabled(m_Host));
        // Checked in each round, since TearDown would see only the state after the last picture.
        EXPECT_EQ(GetThreadDpiAwareness(), m_Awareness);
    }
}

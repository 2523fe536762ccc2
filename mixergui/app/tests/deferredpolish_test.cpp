// Pages held hidden at the start are styled on their first show: nothing in them is polished when
// the window shows, everything is polished once (parent before child) when they show, their style
// sheet's rules hold before they first paint, and windows of their own inside them are styled as
// usual.
#include "zcdeferredpolish.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace {

// Upper limit in milliseconds for each wait. The waits return as soon as their condition holds, so
// a passing run does not spend it.
constexpr int kBoundMs = 5000;
// Differs from the 19, 17 and 13 pixels the tests' other sheets set, so the size a label paints
// with tells which sheet reached it.
constexpr int kStyledPixels = 31;

// Says each Polish it receives, and the font it paints with the first time.
class ZCRecordingLabel : public QLabel
{
public:
    // The name serves as both text and object name; the object name is what the log stores and
    // what PolishedIn() matches.
    ZCRecordingLabel(const char* name, QWidget* parent, std::vector<std::string>* polished)
        : QLabel(QString::fromLatin1(name), parent),
          m_pPolished(polished)
    {
        setObjectName(QString::fromLatin1(name));
    }

    // Stays -1 until the first paint, so the waits read a value of 0 or more as "has painted".
    int m_FirstPaintPixels = -1;

protected:
    // The event still goes on to QLabel, so logging leaves the styling itself as it is.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Polish)
            m_pPolished->push_back(objectName().toStdString());
        return QLabel::event(event);
    }

    // Only the first paint counts: a label painted unstyled and corrected later would still fail.
    // QFont::pixelSize() gives -1 for a font sized in points, so such a paint also leaves the
    // label waiting as unpainted.
    void paintEvent(QPaintEvent* event) override
    {
        if (m_FirstPaintPixels < 0)
            m_FirstPaintPixels = font().pixelSize();
        QLabel::paintEvent(event);
    }

private:
    // Not owned; points to the fixture's m_Polished, which has to outlive the label.
    std::vector<std::string>* m_pPolished;
};

// A window with a visible page and a hidden one that waits; the window's style sheet sizes the
// labels' text, so a label's font tells whether it was styled.
class DeferredPolishTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pWindow = std::make_unique<QWidget>();
        m_pWindow->resize(300, 200);
        m_pWindow->setStyleSheet(QStringLiteral("QLabel { font-size: %1px; }").arg(kStyledPixels));
        auto* layout = new QVBoxLayout(m_pWindow.get());
        m_pVisiblePage = new QWidget(m_pWindow.get());
        m_pVisibleLabel = new ZCRecordingLabel("visible", m_pVisiblePage, &m_Polished);
        layout->addWidget(m_pVisiblePage);

        m_pHiddenPage = new QWidget(m_pWindow.get());
        m_pHiddenPage->setObjectName(QStringLiteral("page"));
        // Deferred while the window has yet to show, so the page is neither visible nor polished,
        // and before its labels exist: children added later have to wait with it too.
        ZCDeferredPolish::Instance().Defer(m_pHiddenPage);
        auto* pageLayout = new QVBoxLayout(m_pHiddenPage);
        m_pOuter = new ZCRecordingLabel("outer", m_pHiddenPage, &m_Polished);
        m_pInner = new ZCRecordingLabel("inner", m_pOuter, &m_Polished);
        m_pLast = new ZCRecordingLabel("last", m_pHiddenPage, &m_Polished);
        pageLayout->addWidget(m_pOuter);
        pageLayout->addWidget(m_pLast);
        // An explicit hide keeps the page out of the window's own show(), which would otherwise
        // show every child not hidden by hand.
        m_pHiddenPage->hide();
        layout->addWidget(m_pHiddenPage);
    }

    // Destroys the labels while m_Polished still exists. Members go in reverse order of
    // declaration, so left to the destructor the log would go before the labels that point to it.
    void TearDown() override { m_pWindow.reset(); }

    // An exposed window need not have painted yet, so this also waits for the visible label's
    // first paint before a test reads its pixels.
    void ShowWindow()
    {
        m_pWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get(), kBoundMs));
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_pVisibleLabel->m_FirstPaintPixels >= 0; }, kBoundMs));
    }

    // Keeps the log's order and its repeats, so one result can prove both the order and that
    // nothing was polished twice. With a log of visible, outer, inner, last, asking for outer and
    // last gives outer, last.
    std::vector<std::string> PolishedIn(const std::vector<std::string>& names) const
    {
        std::vector<std::string> seen;
        for (const std::string& name : m_Polished)
            for (const std::string& wanted : names)
                if (name == wanted)
                    seen.push_back(name);
        return seen;
    }

    std::unique_ptr<QWidget> m_pWindow;
    std::vector<std::string> m_Polished;
    QWidget* m_pVisiblePage = nullptr;
    ZCRecordingLabel* m_pVisibleLabel = nullptr;
    QWidget* m_pHiddenPage = nullptr;
    ZCRecordingLabel* m_pOuter = nullptr;
    ZCRecordingLabel* m_pInner = nullptr;
    ZCRecordingLabel* m_pLast = nullptr;
};

TEST_F(DeferredPolishTest, ShowingTheWindowLeavesTheWaitingPageUnstyled)
{
    ShowWindow();
    EXPECT_TRUE(m_pVisibleLabel->testAttribute(Qt::WA_WState_Polished));
    EXPECT_EQ(m_pVisibleLabel->m_FirstPaintPixels, kStyledPixels);
    EXPECT_TRUE(ZCDeferredPolish::Instance().IsWaiting(m_pHiddenPage));
    // The page is a plain QWidget that writes nothing to the log, so Qt's own polished attribute
    // is checked as well as the log.
    for (QWidget* w : {m_pHiddenPage, static_cast<QWidget*>(m_pOuter), static_cast<QWidget*>(m_pInner),
                       static_cast<QWidget*>(m_pLast)})
        EXPECT_FALSE(w->testAttribute(Qt::WA_WState_Polished)) << w->objectName().toStdString();
    EXPECT_TRUE(PolishedIn({"outer", "inner", "last"}).empty());
}

TEST_F(DeferredPolishTest, FirstShowStylesTheWholePageOnceInOrderBeforeItPaints)
{
    ShowWindow();
    m_pHiddenPage->show();
    // No event loop runs between show() and these checks, so the styling has to be finished by the
    // time show() returns.
    EXPECT_FALSE(ZCDeferredPolish::Instance().IsWaiting(m_pHiddenPage));
    for (QWidget* w : {m_pHiddenPage, static_cast<QWidget*>(m_pOuter), static_cast<QWidget*>(m_pInner),
                       static_cast<QWidget*>(m_pLast)})
        EXPECT_TRUE(w->testAttribute(Qt::WA_WState_Polished)) << w->objectName().toStdString();
    // Depth first: inner is a child of outer, so it comes before outer's sibling last.
    EXPECT_EQ(PolishedIn({"outer", "inner", "last"}), (std::vector<std::string>{"outer", "inner", "last"}));

    ASSERT_TRUE(QTest::qWaitFor([this] { return m_pLast->m_FirstPaintPixels >= 0; }, kBoundMs));
    EXPECT_EQ(m_pOuter->m_FirstPaintPixels, kStyledPixels);
    EXPECT_EQ(m_pLast->m_FirstPaintPixels, kStyledPixels);
    // Hidden again and shown again: no second polish.
    m_pHiddenPage->hide();
    m_pHiddenPage->show();
    // The log is not cleared in between, so a second polish would raise the count above 3.
    EXPECT_EQ(PolishedIn({"outer", "inner", "last"}).size(), 3u);
}

TEST_F(DeferredPolishTest, AWindowOfItsOwnInsideAWaitingPageIsStyledWhenItShows)
{
    ShowWindow();
    // A dialog is a window even with a parent, so it can show while the page around it stays
    // hidden.
    auto* dialog = new QDialog(m_pOuter);
    auto* label = new ZCRecordingLabel("dialog", dialog, &m_Polished);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, kBoundMs));
    EXPECT_TRUE(label->testAttribute(Qt::WA_WState_Polished));
    EXPECT_EQ(PolishedIn({"dialog"}).size(), 1u);
    // Styling the dialog inside must not end the wait of the page that holds it.
    EXPECT_TRUE(ZCDeferredPolish::Instance().IsWaiting(m_pHiddenPage));
    dialog->hide();
}

TEST_F(DeferredPolishTest, APageDestroyedWhileWaitingIsForgotten)
{
    QPointer<QWidget> page = m_pHiddenPage;
    // Takes the page's labels with it, so m_pOuter, m_pInner and m_pLast must not be used in the
    // rest of this test.
    delete m_pHiddenPage;
    m_pHiddenPage = nullptr;
    EXPECT_TRUE(page.isNull());
    ShowWindow();
    // A new widget where the page was is styled as usual.
    auto* late = new ZCRecordingLabel("late", m_pWindow.get(), &m_Polished);
    // The window is already visible, so a child added now stays hidden until it is shown
    // explicitly.
    late->show();
    EXPECT_TRUE(late->testAttribute(Qt::WA_WState_Polished));
}

TEST_F(DeferredPolishTest, APageInsideAWaitingPageWaitsForItsOwnFirstShow)
{
    auto* nested = new QWidget(m_pHiddenPage);
    nested->setObjectName(QStringLiteral("nested"));
    auto* label = new ZCRecordingLabel("nestedLabel", nested, &m_Polished);
    nested->hide();
    // Deferred on its own inside a page that already waits, so the outer page's first show has to
    // pass it over.
    ZCDeferredPolish::Instance().Defer(nested);
    const QString sheet = QStringLiteral("QLabel { font-size: 19px; }");
    ZCDeferredPolish::Instance().SetStyleSheet(nested, sheet);
    ShowWindow();
    m_pHiddenPage->show();
    // Once last has painted, the outer page has been through its whole first show, so the checks
    // on nested below do not merely run too early.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_pLast->m_FirstPaintPixels >= 0; }, kBoundMs));
    EXPECT_TRUE(ZCDeferredPolish::Instance().IsWaiting(nested));
    EXPECT_FALSE(nested->testAttribute(Qt::WA_WState_Polished));
    EXPECT_FALSE(label->testAttribute(Qt::WA_WState_Polished));
    EXPECT_TRUE(nested->styleSheet().isEmpty()) << "its sheet waits with it";
    EXPECT_TRUE(PolishedIn({"nestedLabel"}).empty());

    nested->show();
    EXPECT_FALSE(ZCDeferredPolish::Instance().IsWaiting(nested));
    EXPECT_EQ(nested->styleSheet(), sheet);
    EXPECT_EQ(PolishedIn({"nestedLabel"}).size(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([label] { return label->m_FirstPaintPixels >= 0; }, kBoundMs));
    // The held sheet went on before the first paint, and being nearer to the label it wins over
    // the window's 31 pixels.
    EXPECT_EQ(label->m_FirstPaintPixels, 19);
}

TEST(DeferredPolish, OnlyAHiddenUnpolishedPageWaits)
{
    QWidget window;
    // Not hidden explicitly, so it shows with the window and is already visible when Defer() is
    // called.
    auto* shown = new QWidget(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kBoundMs));
    ZCDeferredPolish::Instance().Defer(shown);
    EXPECT_FALSE(ZCDeferredPolish::Instance().IsWaiting(shown));

    auto* polished = new QWidget(&window);
    polished->hide();
    // Polishes the widget without showing it, which separates "already polished" from "already
    // visible" as a ground for not waiting.
    polished->ensurePolished();
    ZCDeferredPolish::Instance().Defer(polished);
    EXPECT_FALSE(ZCDeferredPolish::Instance().IsWaiting(polished));

    // Null is accepted by both calls and never counts as waiting.
    ZCDeferredPolish::Instance().Defer(nullptr);
    EXPECT_FALSE(ZCDeferredPolish::Instance().IsWaiting(nullptr));
}

}  // namespace

TEST_F(DeferredPolishTest, AWidgetsOwnSheetInAWaitingPageGoesOnWhenThePageShowsAndANewerOneWins)
{
    const QString sheet = QStringLiteral("QLabel { font-size: 17px; }");
    const QString newer = QStringLiteral("QLabel { font-size: 13px; }");
    // Each row gives a label, whether a direct setStyleSheet() follows the held one, and the
    // pixels its first paint must have.
    const struct
    {
        const char* what;
        ZCRecordingLabel* label;
        bool setDirectlyAfter;
        int pixels;
    } cases[] = {
        {"held for the page", m_pOuter, false, 17},
        {"replaced by a sheet set on the label afterwards", m_pLast, true, 13},
        {"outside the waiting page: at once", m_pVisibleLabel, false, 17},
    };
    for (const auto& c : cases)
    {
        // For last, the 17 pixel sheet is held and then 13 is set directly; when the page shows,
        // the held sheet must not overwrite the newer one.
        ZCDeferredPolish::Instance().SetStyleSheet(c.label, sheet);
        if (c.setDirectlyAfter)
            c.label->setStyleSheet(newer);
    }
    EXPECT_TRUE(m_pOuter->styleSheet().isEmpty()) << "nothing restyled while the page waits";
    // This label's page does not wait, so its sheet is in place at once, even before the window
    // has shown.
    EXPECT_EQ(m_pVisibleLabel->styleSheet(), sheet);
    ShowWindow();
    EXPECT_TRUE(m_pOuter->styleSheet().isEmpty());
    m_pHiddenPage->show();
    for (const auto& c : cases)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.label->m_FirstPaintPixels >= 0; }, kBoundMs)) << c.what;
        // The first paint is compared, so a held sheet that arrived after it would show up as the
        // window's 31 instead of 17.
        EXPECT_EQ(c.label->m_FirstPaintPixels, c.pixels) << c.what;
        EXPECT_EQ(c.label->styleSheet(), c.setDirectlyAfter ? newer : sheet) << c.what;
    }
    // A sheet set once the page is styled goes on at once.
    ZCDeferredPolish::Instance().SetStyleSheet(m_pInner, newer);
    // The page no longer waits, so nothing is held and the sheet can be read back straight after
    // the call.
    EXPECT_EQ(m_pInner->styleSheet(), newer);
}

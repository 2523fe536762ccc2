// What the SHOW tab's tests share: how a page's notes panel and its caption must look, the scroll
// bar every list and text of the pages wears, and a click as the window system brings it.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "zcimagecontrast.h"
#include "zcscrollbarparts.h"

// A page's notes as the look has them: a framed panel (its edge drawn apart from its inside) right
// under a readable NOTES caption that names it.
inline void ExpectNotesPanelUnderItsCaption(QWidget* notes, QLabel* caption)
{
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->text(), QStringLiteral("NOTES"));
    EXPECT_EQ(caption->buddy(), notes);
    EXPECT_LE(caption->geometry().bottom(), notes->geometry().top());
    EXPECT_LT(std::abs(caption->geometry().left() - notes->geometry().left()), 8);
    const QImage panel = notes->grab().toImage();
    const QColor edge = panel.pixelColor(panel.width() / 2, 0);
    const QColor inside = panel.pixelColor(panel.width() / 2, panel.height() / 2);
    EXPECT_GT(tqMixerTest::ContrastRatio(edge, inside), 1.2);
    caption->ensurePolished();
    EXPECT_GE(tqMixerTest::ContrastRatio(caption->palette().color(caption->foregroundRole()), QColor(0x1b, 0x1d, 0x1f)),
              4.5);
}

// A shown area of a SHOW page with more in it than it shows at once wears the pages' own bar, not
// the window's plain one: 18 px wide, no arrow buttons, a black handle.
inline void ExpectTheShowPagesScrollBar(QAbstractScrollArea* area)
{
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible() && bar->maximum() > 0; }, 5000))
        << "the area does not scroll";
    EXPECT_EQ(bar->width(), 18);
    const ZSScrollBarParts parts = ScrollBarPartsOf(*bar);
    EXPECT_TRUE(parts.m_Up.isEmpty());
    EXPECT_TRUE(parts.m_Down.isEmpty());
    ASSERT_FALSE(parts.m_Handle.isEmpty());
    EXPECT_EQ(bar->grab().toImage().pixelColor(parts.m_Handle.center()).name(), QStringLiteral("#000000"));
}

// A click as the window system brings it to a widget of the program: the release comes in behind
// the press, and whatever serves the window's events while the press is handled (a field that the
// press leaves writing what it holds, a box it puts up) delivers the release. Answers once the
// release has come, within the bound.
inline ::testing::AssertionResult ClickWithItsReleaseQueued(QWidget* widget, QPoint at = QPoint())
{
    if (at.isNull())
        at = widget->rect().center();
    const auto released = std::make_shared<bool>(false);
    QTimer::singleShot(0, widget, [widget, at, released] {
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
        *released = true;
    });
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
    if (!QTest::qWaitFor([released] { return *released; }, 5000))
        return ::testing::AssertionFailure() << "the release did not come";
    return ::testing::AssertionSuccess();
}

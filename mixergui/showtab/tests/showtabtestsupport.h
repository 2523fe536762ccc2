// What the SHOW tab's tests share: how a page's notes panel and its caption must look.
#pragma once

#include <QImage>
#include <QLabel>

#include <cstdlib>

#include <gtest/gtest.h>

#include "zcimagecontrast.h"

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

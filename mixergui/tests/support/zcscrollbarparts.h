// Where a vertical scroll bar's style lays out its arrow buttons and its handle, for tests that
// check which look (a sheet's, the style's own) a bar wears. Qt alone: the tests of every layer and
// the end-to-end drivers use it.
#pragma once

#include <QRect>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

// A vertical scroll bar's arrow buttons and handle, in the bar's coordinates (empty: none).
struct ZSScrollBarParts
{
    QRect m_Up;
    QRect m_Down;
    QRect m_Handle;
};

// The parts as the bar's style lays them out for the bar as it stands (range, position, steps).
inline ZSScrollBarParts ScrollBarPartsOf(const QScrollBar& bar)
{
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = Qt::Vertical;
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    const auto rect = [&](QStyle::SubControl part) {
        return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
    };
    return {rect(QStyle::SC_ScrollBarSubLine), rect(QStyle::SC_ScrollBarAddLine), rect(QStyle::SC_ScrollBarSlider)};
}

// The look of Qt's own dialogs under the program's stock style: the step arrows of a number
// field (the Recall Scene dialog's) show on their buttons.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QInputDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

#include "zccombolistplacement.h"
#include "zcimagecontrast.h"
#include "zcstockdialogstyle.h"

namespace {

// Qt's number dialog under the stock style, shown with both arrows usable, its number field drawn
// on black, and the rectangles of the field's two step buttons.
struct ZSStyledNumberDialog
{
    QInputDialog m_Dialog;
    QSpinBox* m_pSpin = nullptr;
    QImage m_Image;

    ZSStyledNumberDialog()
    {
        m_Dialog.setInputMode(QInputDialog::IntInput);
        m_Dialog.setIntRange(1, 12);
        m_Dialog.setIntValue(4);  // both arrows usable
        m_Dialog.setStyleSheet(ZCStockDialogStyle::StyleSheet());
        m_Dialog.show();
        QApplication::processEvents();
        m_pSpin = m_Dialog.findChild<QSpinBox*>();
        if (!m_pSpin)
            return;
        m_Image = QImage(m_pSpin->size(), QImage::Format_ARGB32);
        m_Image.fill(Qt::black);
        m_pSpin->render(&m_Image);
    }
    QRect ButtonArea(QStyle::SubControl button) const
    {
        QStyleOptionSpinBox option;
        option.initFrom(m_pSpin);
        option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        option.frame = true;
        return m_pSpin->style()->subControlRect(QStyle::CC_SpinBox, &option, button, m_pSpin);
    }
};

}  // namespace

TEST(StockDialogStyle, TheNumberFieldsStepArrowsStandOutOnTheirButtons)
{
    ZSStyledNumberDialog styled;
    ASSERT_NE(styled.m_pSpin, nullptr);
    for (QStyle::SubControl button : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown})
    {
        const QRect area = styled.ButtonArea(button);
        ASSERT_FALSE(area.isEmpty()) << button;
        // The arrow against its button's face, as a user has to tell it apart.
        EXPECT_GE(tqMixerTest::TextContrast(styled.m_Image, area.adjusted(1, 1, -1, -1)), 4.5) << button;
    }
}

// The arrows are arrows a user can hit and read: each at least 8 px wide, the up arrow narrowing
// upwards and the down arrow downwards; and the dialog's buttons carry their captions alone, as
// the program's own dialogs do.
TEST(StockDialogStyle, TheStepArrowsPointTheirWayAndTheButtonsHaveNoStockIcons)
{
    ZSStyledNumberDialog styled;
    ASSERT_NE(styled.m_pSpin, nullptr);
    const QImage& image = styled.m_Image;
    for (QStyle::SubControl button : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown})
    {
        const QRect area = styled.ButtonArea(button).adjusted(1, 1, -1, -1);
        // The arrow's ink: the light pixels on the dark button, row by row.
        std::vector<int> widths;
        int left = area.right(), right = area.left();
        for (int y = area.top(); y <= area.bottom(); ++y)
        {
            int row = 0;
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(image.pixel(x, y)) > 110)
                {
                    ++row;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            if (row > 0)
                widths.push_back(row);
        }
        ASSERT_GE(widths.size(), 3u) << button;
        EXPECT_GE(right - left + 1, 8) << button;
        if (button == QStyle::SC_SpinBoxUp)
            EXPECT_LT(widths.front(), widths.back()) << "the up arrow narrows upwards";
        else
            EXPECT_GT(widths.front(), widths.back()) << "the down arrow narrows downwards";
    }
    for (QPushButton* b : styled.m_Dialog.findChildren<QPushButton*>())
        EXPECT_TRUE(b->icon().isNull()) << b->text().toStdString();
}

// A choice box near the bottom of its window opens its list inside the window: above the box where
// the room below is too small, and never past the window's sides.
TEST(ComboListPlacement, AListOpensInsideTheWindowThatHoldsItsBox)
{
    ZCComboListPlacement::Install(QCoreApplication::instance());
    QWidget window;
    window.setGeometry(40, 40, 400, 300);
    auto* box = new QComboBox(&window);
    box->setGeometry(300, 270, 90, 22);
    for (int n = 0; n <= 8; ++n)
        box->addItem(QStringLiteral("Hot scene %1").arg(n));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    box->showPopup();
    QWidget* list = box->view()->window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 2000));
    const QRect frame = list->frameGeometry();
    EXPECT_TRUE(window.frameGeometry().contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_LE(frame.bottom(), box->mapToGlobal(QPoint(0, 0)).y()) << "above its box";
    box->hidePopup();
}

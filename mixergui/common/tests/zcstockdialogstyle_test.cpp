// The look of Qt's own dialogs under the program's stock style: the step arrows of a number
// field (the Recall Scene dialog's) show on their buttons.
#include <QApplication>
#include <QImage>
#include <QInputDialog>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <gtest/gtest.h>

#include "zcimagecontrast.h"
#include "zcstockdialogstyle.h"

TEST(StockDialogStyle, TheNumberFieldsStepArrowsStandOutOnTheirButtons)
{
    QInputDialog dialog;
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setIntRange(1, 12);
    dialog.setIntValue(4);  // both arrows usable
    dialog.setStyleSheet(ZCStockDialogStyle::StyleSheet());
    dialog.show();
    QApplication::processEvents();
    auto* spin = dialog.findChild<QSpinBox*>();
    ASSERT_NE(spin, nullptr);
    QImage image(spin->size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    spin->render(&image);

    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    option.frame = true;
    for (QStyle::SubControl button : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown})
    {
        const QRect area = spin->style()->subControlRect(QStyle::CC_SpinBox, &option, button, spin);
        ASSERT_FALSE(area.isEmpty()) << button;
        // The arrow against its button's face, as a user has to tell it apart.
        EXPECT_GE(tqMixerTest::TextContrast(image, area.adjusted(1, 1, -1, -1)), 4.5) << button;
    }
}

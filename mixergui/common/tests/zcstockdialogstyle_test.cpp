// The look of Qt's own dialogs under the program's stock style: the step arrows of a number
// field (the Recall Scene dialog's) show on their buttons.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <vector>

#include "zccombolistplacement.h"
#include "zcimagecontrast.h"
#include "zcstockdialogstyle.h"

namespace {

// A style that gives dialog buttons their icons, as a desktop's platform theme may.
class ZCIconButtonsStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// The application's style with icons on dialog buttons while it lives; the style it had before
// comes back afterwards.
struct ZSAppStyleSwap
{
    const QString m_Name = QApplication::style()->objectName();
    ZSAppStyleSwap() { QApplication::setStyle(new ZCIconButtonsStyle(QStyleFactory::create(m_Name))); }
    ~ZSAppStyleSwap() { QApplication::setStyle(QStyleFactory::create(m_Name)); }
};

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

// The stock input dialogs (the Recall Scene dialog's number, a name) open at the size their field
// and buttons need and keep it, so the window manager draws no resize handle along their bottom;
// and, made as the program makes them (their buttons built before the dialog is styled), their
// buttons carry their captions alone.
TEST(StockDialogStyle, InputDialogsKeepTheirSizeAndPlainButtons)
{
    ZCStockDialogStyle::Install(QCoreApplication::instance());
    // A desktop whose dialog buttons carry icons, as an X11 session's platform theme has them; the
    // application's own style comes back afterwards.
    const ZSAppStyleSwap withIcons;
    for (QInputDialog::InputMode mode : {QInputDialog::IntInput, QInputDialog::TextInput})
    {
        QInputDialog dialog;
        dialog.setInputMode(mode);
        dialog.setLabelText(QStringLiteral("Enter Scene index to be recalled (1-3):"));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog)) << mode;
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << mode;
        EXPECT_EQ(dialog.size(), dialog.minimumSize()) << mode;
        // Nothing of it is cut: the label's text fits its width.
        const QLabel* label = dialog.findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << mode;
        const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
        EXPECT_EQ(buttons.size(), 2) << mode;
        for (QPushButton* b : buttons)
            EXPECT_TRUE(b->icon().isNull()) << mode << " " << b->text().toStdString();
    }
}

// The file dialogs' list shows every size, type and date whole at the dialog's font: each column
// at least as wide as its widest entry ("175 bytes", "1.18 MiB", "16 Dec 2026 09:15:39").
TEST(StockDialogStyle, TheFileListsColumnsShowTheirEntriesWhole)
{
    ZCStockDialogStyle::Install(QCoreApplication::instance());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct
    {
        const char* m_Name;
        int m_Bytes;
    } files[] = {{"a.xps", 175}, {"Big Show Preset.xps", 1234567}, {"c.xps", 20000}};
    for (const auto& f : files)
    {
        QFile file(folder.filePath(QString::fromLatin1(f.m_Name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(QByteArray(f.m_Bytes, 'x')), f.m_Bytes);
    }
    QFileDialog dialog(nullptr, QStringLiteral("Save Preset to File"), folder.path(),
                       QStringLiteral("XPS Files (*.xps)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) == 3; }, 5000))
        << "the folder's files were not listed";
    QHeaderView* header = list->header();
    const QAbstractItemView* view = list;  // its widest entry per column, as the view measures it
    const auto fits = [&] {
        for (int column = 1; column < header->count(); ++column)
            if (!header->isSectionHidden(column) && header->sectionSize(column) < view->sizeHintForColumn(column))
                return false;
        return true;
    };
    // The list lays its columns out once the entries are in; the loop below names the column that
    // still cuts its entries when the wait ran out.
    if (!QTest::qWaitFor(fits, 2000))
    {
        for (int column = 1; column < header->count(); ++column)
            EXPECT_GE(header->sectionSize(column), view->sizeHintForColumn(column))
                << "column " << column << " ("
                << qPrintable(list->model()->headerData(column, Qt::Horizontal).toString()) << ") cuts its entries";
    }
    // The names keep a useful width beside them.
    EXPECT_GE(header->sectionSize(0), list->fontMetrics().horizontalAdvance(QStringLiteral("Big Show")));
}

// The look check's own measuring: each kind of fault it must find, shown by a small dialog that
// holds just that fault, next to the same dialog without it; and the contrast it measures on
// painted text against the contrast of the two colours.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include "zclookcheck.h"

namespace {

const char kDarkStyle[] =
    "QDialog { background-color: #1b1d1f; }"
    "QLabel, QPushButton, QRadioButton { color: #e8e8e8; font: 13px \"Liberation Sans\"; }"
    "QPushButton { background-color: #2f3236; border: 1px solid #3c4045; }"
    "QFrame#Backdrop { background-color: #24272a; }"
    "QTableWidget, QHeaderView, QHeaderView::section { color: #e8e8e8; background-color: #24272a; "
    "font: 12px \"Liberation Sans\"; }";

// A dark, titled dialog of 320x160 with no fault until a case adds one.
std::unique_ptr<QDialog> MakeDialog()
{
    auto dialog = std::make_unique<QDialog>();
    dialog->setWindowTitle(QStringLiteral("Case"));
    dialog->setStyleSheet(QString::fromLatin1(kDarkStyle));
    dialog->setFixedSize(320, 160);
    return dialog;
}

QLabel* AddLabel(QWidget& parent, const QString& text, const QRect& where)
{
    auto* label = new QLabel(text, &parent);
    label->setObjectName(QStringLiteral("Caption"));
    label->setGeometry(where);
    return label;
}

// A radio button without a text, 60 x 36, at `x` on a panel 100 px wide.
void AddRadioOnAPanel(QDialog& dialog, int x)
{
    auto* panel = new QFrame(&dialog);
    panel->setObjectName(QStringLiteral("Backdrop"));
    panel->setGeometry(10, 10, 100, 40);
    (new QRadioButton(panel))->setGeometry(x, 0, 60, 36);
}

// A button, and below it a layout holder reaching 2 px up under the button, as a generated form
// places a list's holder below its buttons; the holder's one row `rowTop` px down in it.
void AddHolderUnderAButton(QDialog& dialog, int rowTop)
{
    (new QPushButton(QStringLiteral("Prev"), &dialog))->setGeometry(10, 10, 77, 28);
    auto* holder = new QWidget(&dialog);
    holder->setGeometry(10, 36, 200, 100);
    auto* rows = new QVBoxLayout(holder);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addSpacing(rowTop);
    QLabel* row = AddLabel(*holder, QStringLiteral("1:Soundcheck"), QRect());
    row->setFixedHeight(30);
    rows->addWidget(row);
    rows->addStretch();
}

std::vector<look::ZSLookFault> Look(QDialog& dialog)
{
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    look::ZCLookCheck check;
    check.Check(&dialog, QStringLiteral("case"));
    return check.Faults();
}

struct ZSFaultCase
{
    const char* m_Name;
    std::function<void(QDialog&)> m_Make;
    const char* m_Fault;  // the start of the one fault kind the dialog must show; "" for none
};

void PrintTo(const ZSFaultCase& c, std::ostream* os)
{
    *os << c.m_Name;
}

class LookCheckFaults : public ::testing::TestWithParam<ZSFaultCase>
{};

TEST_P(LookCheckFaults, FindsTheFaultAndOnlyIt)
{
    std::unique_ptr<QDialog> dialog = MakeDialog();
    GetParam().m_Make(*dialog);
    const std::vector<look::ZSLookFault> faults = Look(*dialog);
    const QString expected = QString::fromLatin1(GetParam().m_Fault);
    QString seen;
    for (const look::ZSLookFault& f : faults)
        seen += f.m_Widget + QStringLiteral(" | ") + f.m_What + QStringLiteral(" | ") + f.m_Value + QLatin1Char('\n');
    if (expected.isEmpty())
    {
        EXPECT_TRUE(faults.empty()) << qPrintable(seen);
        return;
    }
    ASSERT_FALSE(faults.empty()) << "no fault found, expected " << GetParam().m_Fault;
    for (const look::ZSLookFault& f : faults)
        EXPECT_TRUE(f.m_What.startsWith(expected)) << qPrintable(seen);
    EXPECT_EQ(faults.front().m_Page, QStringLiteral("case"));
}

const ZSFaultCase kFaultCases[] = {
    {"clean", [](QDialog& d) { AddLabel(d, QStringLiteral("INPUT METER"), QRect(10, 10, 200, 24)); }, ""},
    {"dark_text_on_dark",
     [](QDialog& d) {
         AddLabel(d, QStringLiteral("PRESET"), QRect(10, 10, 200, 24))
             ->setStyleSheet(QStringLiteral("color: #303336;"));
     },
     "text contrast below 4.5"},
    {"grey_small_text",
     [](QDialog& d) {
         AddLabel(d, QStringLiteral("MINUTES"), QRect(10, 10, 200, 24))
             ->setStyleSheet(QStringLiteral("color: #6a6f75;"));
     },
     "text contrast below 4.5"},
    {"grey_large_text_passes",
     [](QDialog& d) {
         AddLabel(d, QStringLiteral("SCENES"), QRect(10, 10, 200, 40))
             ->setStyleSheet(QStringLiteral("color: #7a7f85; font: 22px \"Liberation Sans\";"));
     },
     ""},
    {"light_text_over_a_light_bar",
     [](QDialog& d) {
         // The right half of the label's backdrop is a light bar, as on a key's picture.
         auto* key = new QFrame(&d);
         key->setGeometry(10, 10, 200, 24);
         key->setStyleSheet(QStringLiteral("background-color: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #24272a, "
                                           "stop:0.5 #24272a, stop:0.51 #f0f0f0, stop:1 #f0f0f0);"));
         AddLabel(d, QStringLiteral("NextCh NextCh"), QRect(10, 10, 200, 24))
             ->setStyleSheet(QStringLiteral("color: #f0f0f0; qproperty-alignment: AlignCenter;"));
     },
     "text contrast below 4.5"},
    {"clipped_text", [](QDialog& d) { AddLabel(d, QStringLiteral("OUTPUT LATENCY ALIGNMENT"), QRect(10, 10, 60, 24)); },
     "text does not fit"},
    {"elided_without_tooltip", [](QDialog& d) { AddLabel(d, QStringLiteral("Stage B\u2026"), QRect(10, 10, 200, 24)); },
     "elided text without its full text"},
    {"elided_with_tooltip",
     [](QDialog& d) {
         AddLabel(d, QStringLiteral("Stage B\u2026"), QRect(10, 10, 200, 24))
             ->setToolTip(QStringLiteral("Stage B rack"));
     },
     ""},
    {"overlapping_siblings",
     [](QDialog& d) {
         (new QPushButton(QStringLiteral("NO"), &d))->setGeometry(10, 10, 60, 24);
         (new QPushButton(QStringLiteral("YES"), &d))->setGeometry(60, 10, 60, 24);
     },
     "overlaps"},
    {"touching_siblings_pass",
     [](QDialog& d) {
         (new QPushButton(QStringLiteral("NO"), &d))->setGeometry(10, 10, 60, 24);
         (new QPushButton(QStringLiteral("YES"), &d))->setGeometry(70, 10, 60, 24);
     },
     ""},
    {"text_on_a_backdrop_passes",
     [](QDialog& d) {
         auto* backdrop = new QFrame(&d);
         backdrop->setObjectName(QStringLiteral("Backdrop"));
         backdrop->setGeometry(0, 0, 320, 60);
         AddLabel(d, QStringLiteral("DSP-A"), QRect(10, 10, 200, 24));
     },
     ""},
    {"child_sticking_out",
     [](QDialog& d) {
         auto* panel = new QFrame(&d);
         panel->setObjectName(QStringLiteral("Backdrop"));
         panel->setGeometry(10, 10, 100, 40);
         auto* button = new QPushButton(QStringLiteral("Ok"), panel);
         button->setGeometry(60, 10, 60, 24);
     },
     "sticks out of its parent"},
    // A radio button without a text paints only its indicator; the rest of its rectangle is room to
    // click, where its caption or the next row may lie.
    {"captioned_radio_rows_pass",
     [](QDialog& d) {
         for (int y : {10, 45})
         {
             (new QRadioButton(&d))->setGeometry(10, y, 60, 36);
             AddLabel(d, QStringLiteral("FEET"), QRect(39, y, 100, 35));
         }
     },
     ""},
    {"radio_with_text_over_a_caption",
     [](QDialog& d) {
         (new QRadioButton(QStringLiteral("METERS"), &d))->setGeometry(10, 10, 100, 36);
         AddLabel(d, QStringLiteral("FEET"), QRect(60, 10, 100, 36));
     },
     "overlaps"},
    {"empty_radio_reaching_past_its_panel_passes", [](QDialog& d) { AddRadioOnAPanel(d, 60); }, ""},
    {"radio_indicator_sticking_out", [](QDialog& d) { AddRadioOnAPanel(d, 95); }, "sticks out of its parent"},
    // A bare layout holder paints nothing itself: only what it holds can lie on a sibling.
    {"layout_holder_reaching_under_a_button_passes", [](QDialog& d) { AddHolderUnderAButton(d, 16); }, ""},
    {"layout_holder_whose_child_lies_on_a_button", [](QDialog& d) { AddHolderUnderAButton(d, 0); }, "overlaps"},
    // A plain widget that paints a picture of its own is no holder.
    {"picture_widget_sticking_out",
     [](QDialog& d) {
         auto* panel = new QFrame(&d);
         panel->setObjectName(QStringLiteral("Backdrop"));
         panel->setGeometry(10, 10, 120, 130);
         auto* picture = new QWidget(panel);
         picture->setGeometry(0, 0, 128, 135);
         picture->setStyleSheet(QStringLiteral("background-color: #2f3236;"));
     },
     "sticks out of its parent"},
    {"fixed_width_font",
     [](QDialog& d) {
         AddLabel(d, QStringLiteral("All"), QRect(10, 10, 200, 24))
             ->setStyleSheet(QStringLiteral("font: 13px \"Liberation Mono\";"));
     },
     "f"},
    {"untitled_dialog", [](QDialog& d) { d.setWindowTitle(QString()); }, "dialog without a title"},
    {"frameless_dialog", [](QDialog& d) { d.setWindowFlags(d.windowFlags() | Qt::FramelessWindowHint); },
     "frameless dialog that does not show its title"},
    {"frameless_dialog_with_its_title_in_its_face",
     [](QDialog& d) {
         d.setWindowFlags(d.windowFlags() | Qt::FramelessWindowHint);
         AddLabel(d, QStringLiteral("Case"), QRect(10, 10, 200, 24));
     },
     ""},
    {"light_dialog",
     [](QDialog& d) {
         d.setStyleSheet(QStringLiteral("QDialog { background-color: #f0f0f0; } QLabel { color: #000000; font: 13px "
                                        "\"Liberation Sans\"; }"));
         AddLabel(d, QStringLiteral("Open"), QRect(10, 10, 200, 24));
     },
     "light dialog"},
    {"disabled_button_without_outline",
     [](QDialog& d) {
         auto* button = new QPushButton(QStringLiteral("APPLY"), &d);
         button->setGeometry(10, 10, 80, 24);
         button->setStyleSheet(QStringLiteral("QPushButton:disabled { background-color: #1d1f21; border: none; }"));
         button->setEnabled(false);
     },
     "disabled control's outline contrast below 3:1"},
    {"disabled_button_with_an_outline_passes",
     [](QDialog& d) {
         auto* button = new QPushButton(QStringLiteral("APPLY"), &d);
         button->setGeometry(10, 10, 80, 24);
         button->setStyleSheet(
             QStringLiteral("QPushButton:disabled { background-color: #1d1f21; border: 1px solid #6e737a; }"));
         button->setEnabled(false);
     },
     ""},
    {"header_cut",
     [](QDialog& d) {
         auto* table = new QTableWidget(2, 3, &d);
         table->setGeometry(0, 0, 320, 160);
         table->setHorizontalHeaderLabels(
             {QStringLiteral("In 9"), QStringLiteral("In 10 Kick"), QStringLiteral("In 11")});
         table->horizontalHeader()->setDefaultSectionSize(24);
         table->verticalHeader()->hide();
     },
     "header text does not fit"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LookCheckFaults, ::testing::ValuesIn(kFaultCases),
                         [](const ::testing::TestParamInfo<ZSFaultCase>& info) { return info.param.m_Name; });

// The fixed-width case above shows two faults of the font (its family and its width); both start
// with "f". Here each is named.
TEST(LookCheck, NamesAFixedWidthFontAndItsFamily)
{
    std::unique_ptr<QDialog> dialog = MakeDialog();
    AddLabel(*dialog, QStringLiteral("All"), QRect(10, 10, 200, 24))
        ->setStyleSheet(QStringLiteral("font: 13px \"Liberation Mono\";"));
    QStringList what;
    for (const look::ZSLookFault& f : Look(*dialog))
        what << f.m_What;
    EXPECT_TRUE(what.contains(QStringLiteral("fixed-width font"))) << qPrintable(what.join(QLatin1Char(',')));
    EXPECT_TRUE(what.contains(QStringLiteral("font family"))) << qPrintable(what.join(QLatin1Char(',')));
}

// The contrast measured on painted text is the contrast of its two colours.
TEST(LookCheck, MeasuresTheContrastOfPaintedText)
{
    struct ZSPair
    {
        QColor m_Text;
        QColor m_Back;
    };
    const ZSPair pairs[] = {
        {QColor(0xe8, 0xe8, 0xe8), QColor(0x24, 0x27, 0x2a)},  // primary text on a panel
        {QColor(0xa2, 0xa7, 0xad), QColor(0x1b, 0x1d, 0x1f)},  // secondary text on the page
        {QColor(0x30, 0x33, 0x36), QColor(0x24, 0x27, 0x2a)},  // black-ish on dark
        {QColor(0xff, 0xff, 0xff), QColor(0x3c, 0xba, 0x6e)},  // white on a green band
        {QColor(0x1b, 0x1d, 0x1f), QColor(0xf0, 0xa0, 0x30)},  // dark on amber
    };
    QFont font(look::ExpectedFamily());
    font.setPixelSize(14);
    font.setBold(true);
    for (const ZSPair& pair : pairs)
    {
        QImage image(160, 24, QImage::Format_RGB32);
        image.fill(pair.m_Back);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(pair.m_Text);
        painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Ch 12 MUTE"));
        painter.end();
        const double expected = look::ContrastRatio(pair.m_Text, pair.m_Back);
        EXPECT_NEAR(look::MeasuredTextContrast(image, image.rect(), 16), expected, expected * 0.1)
            << qPrintable(pair.m_Text.name()) << " on " << qPrintable(pair.m_Back.name());
    }
    EXPECT_NEAR(look::ContrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(look::ContrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
}

// A menu's items are measured as the menu shows them.
TEST(LookCheck, FindsAMenuItemTooDarkToRead)
{
    QMenu menu;
    menu.setStyleSheet(
        QStringLiteral("QMenu { background-color: #24272a; color: #2a2d30; font: 13px \"Liberation Sans\"; }"));
    menu.addAction(QStringLiteral("Store New"));
    menu.addAction(QStringLiteral("Recall #"));
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    look::ZCLookCheck check;
    check.Check(&menu, QStringLiteral("menu"));
    ASSERT_EQ(check.Faults().size(), 2u) << qPrintable(check.Report());
    EXPECT_TRUE(check.Faults()[0].m_What.startsWith(QStringLiteral("menu item contrast")))
        << qPrintable(check.Report());
    menu.close();
}

// A menu made taller than its entries (a separator counted as a full row) shows an empty band
// below its last entry; one as tall as its entries shows none.
TEST(LookCheck, FindsAMenuTallerThanItsEntries)
{
    for (const int extra : {0, 20})
    {
        QMenu menu;
        menu.setStyleSheet(QStringLiteral("QMenu { background-color: #24272a; color: #e8e8e8; font: 15px "
                                          "\"Liberation Sans\"; } QMenu::separator { height: 1px; }"));
        menu.addAction(QStringLiteral("Store New"));
        menu.addSeparator();
        menu.addAction(QStringLiteral("Recall Scene..."));
        menu.setFixedSize(250, menu.sizeHint().height() + extra);
        menu.popup(QPoint(10, 10));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        look::ZCLookCheck check;
        check.Check(&menu, QStringLiteral("menu"));
        if (extra == 0)
        {
            EXPECT_TRUE(check.Faults().empty()) << qPrintable(check.Report());
        }
        else
        {
            ASSERT_EQ(check.Faults().size(), 1u) << qPrintable(check.Report());
            EXPECT_EQ(check.Faults()[0].m_What, QStringLiteral("menu taller than its entries"));
            EXPECT_EQ(check.Faults()[0].m_Value, QStringLiteral("20 px empty below the last entry"));
        }
        menu.close();
    }
}

}  // namespace

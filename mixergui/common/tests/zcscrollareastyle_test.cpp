// The own style sheet of every kind of scroll area the program styles, set through the shared
// helper under a window that has a sheet of its own: the area's scroll bars wear it.
#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "zcscrollareastyle.h"
#include "zcscrollbarparts.h"

namespace {

// A bar as a sheet draws it, unlike any style's own: 18 px wide, a black handle, no arrow buttons.
const char kBarSheet[] = "QScrollBar:vertical { width: 18px; background: #1b1d1f; margin: 0px; }"
                         "QScrollBar::handle:vertical { background: #000000; min-height: 12px; }"
                         "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { width: 0px; height: 0px; }";

QString LongText()
{
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    return text;
}

struct ZSScrollAreaKind
{
    const char* m_Name;
    // Makes the area under `parent`, with more in it than it shows at once.
    std::function<QAbstractScrollArea*(QWidget* parent)> m_Make;
};

const ZSScrollAreaKind kScrollAreaKinds[] = {
    {"list",
     [](QWidget* parent) {
         auto* list = new QListWidget(parent);
         for (int i = 0; i < 100; ++i)
             list->addItem(QStringLiteral("Item %1").arg(i));
         return list;
     }},
    {"table",
     [](QWidget* parent) {
         auto* table = new QTableView(parent);
         auto* model = new QStandardItemModel(100, 2, table);
         table->setModel(model);
         return table;
     }},
    {"tree",
     [](QWidget* parent) {
         auto* tree = new QTreeWidget(parent);
         for (int i = 0; i < 100; ++i)
             new QTreeWidgetItem(tree, {QStringLiteral("Item %1").arg(i)});
         return tree;
     }},
    {"text edit",
     [](QWidget* parent) {
         auto* edit = new QTextEdit(parent);
         edit->setPlainText(LongText());
         return edit;
     }},
    {"text browser",
     [](QWidget* parent) {
         auto* browser = new QTextBrowser(parent);
         browser->setPlainText(LongText());
         return browser;
     }},
    {"plain text edit",
     [](QWidget* parent) {
         auto* edit = new QPlainTextEdit(parent);
         edit->setPlainText(LongText());
         return edit;
     }},
    {"scroll area",
     [](QWidget* parent) {
         auto* area = new QScrollArea(parent);
         auto* content = new QLabel(QStringLiteral("tall"));
         content->setFixedSize(100, 2000);
         area->setWidget(content);
         return area;
     }},
    {"graphics view",
     [](QWidget* parent) {
         auto* view = new QGraphicsView(parent);
         auto* scene = new QGraphicsScene(0, 0, 100, 2000, view);
         view->setScene(scene);
         return view;
     }},
};

// The area's bar wears kBarSheet; `where` names the case in the failures.
void ExpectTheSheetsBar(QAbstractScrollArea& area, const std::string& where)
{
    QScrollBar* bar = area.verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible() && bar->maximum() > 0; }, 5000))
        << where << ": the area does not scroll";
    // A sheet set on a shown area lays its bars out again once the bars have taken it.
    EXPECT_TRUE(QTest::qWaitFor([bar] { return bar->width() == 18; }, 2000))
        << where << ": the bar is " << bar->width() << " px wide";
    const ZSScrollBarParts parts = ScrollBarPartsOf(*bar);
    EXPECT_TRUE(parts.m_Up.isEmpty()) << where;
    EXPECT_TRUE(parts.m_Down.isEmpty()) << where;
    ASSERT_FALSE(parts.m_Handle.isEmpty()) << where;
    EXPECT_EQ(bar->grab().toImage().pixelColor(parts.m_Handle.center()).name().toStdString(), "#000000") << where;
}

// Under a window with a sheet of its own (as the main window and the program's dialogs have), the
// area's sheet reaches its bars whether it is set as the area is made or once it shows.
TEST(ScrollAreaStyle, EveryKindOfAreaUnderAStyledWindowWearsItsOwnScrollBars)
{
    for (const ZSScrollAreaKind& kind : kScrollAreaKinds)
        for (const bool once_shown : {false, true})
        {
            const std::string where =
                std::string(kind.m_Name) + (once_shown ? ", sheet set once shown" : ", sheet set as made");
            QWidget window;
            window.setObjectName(QStringLiteral("StyledWindow"));
            window.setStyleSheet(QStringLiteral("#StyledWindow { background-color: #24272a; }"));
            window.resize(300, 300);
            QAbstractScrollArea* area = kind.m_Make(&window);
            area->setGeometry(10, 10, 200, 200);
            if (!once_shown)
                ZCScrollAreaStyle::SetStyleSheet(area, QString::fromLatin1(kBarSheet));
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << where;
            if (once_shown)
                ZCScrollAreaStyle::SetStyleSheet(area, QString::fromLatin1(kBarSheet));
            ExpectTheSheetsBar(*area, where);
        }
}

}  // namespace

// What the user types or pastes into a notes field past its room, as a table shared by the widget
// kit's tests and the ones on an X display: of the change its longest start in whole characters is
// taken, the note around it stays as it was, and the cursor stands after what was taken; a change of
// which nothing fits is refused whole (the note, its cursor and its selection stay as they were, and
// leaving the field writes nothing); an undo takes back what was taken and never brings back what
// was left out. A paste is made on each road a user has: Ctrl+V, the field's context menu, a drop,
// and a middle-click's paste of the selection where the window system keeps one. The key handler
// holds what a key pastes to the room a second time; the other roads reach the field's paste alone.
#pragma once

#include "zccustommultilinetextedit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

// How a case changes the note.
enum class ZENotesWay
{
    eTyped,   // a key a character
    eOneKey,  // one key's text, as an input method or a keyboard with an emoji sends it
    ePasted,  // pasted, on each road of a paste
};

// The roads of a paste.
enum class ZENotesPasteRoad
{
    eCtrlV,        // the clipboard, with the keys
    eContextMenu,  // the clipboard, with the field's context menu's Paste
    eDrop,         // dragged text dropped where the cursor stands
    eMiddleClick,  // the window system's selection, pasted by a middle-click where the cursor stands
};

// A drop and a middle-click paste where the mouse points; the others over the field's selection.
inline bool PastesOverTheSelection(ZENotesPasteRoad road)
{
    return road == ZENotesPasteRoad::eCtrlV || road == ZENotesPasteRoad::eContextMenu;
}

inline const char* NameOf(ZENotesPasteRoad road)
{
    switch (road)
    {
    case ZENotesPasteRoad::eCtrlV:
        return "Ctrl+V";
    case ZENotesPasteRoad::eContextMenu:
        return "the context menu's Paste";
    case ZENotesPasteRoad::eDrop:
        return "a drop";
    case ZENotesPasteRoad::eMiddleClick:
        return "a middle-click";
    }
    return "?";
}

struct ZSNotesChangeCase
{
    const char* what;
    int maxBytes;
    QString before;
    int anchor;  // the selection before the change, from anchor to at
    int at;
    ZENotesWay way;
    QString text;
    QString expected;
    int cursor;            // after the change
    int anchorAfter;       // the selection's anchor after it; the cursor when nothing is selected
    bool reportedOnLeave;  // the field counts as changed: leaving it reports the note
};

// The rooms of the two notes fields: a scene's (1,024 units and 1,023 bytes of UTF-8) and a
// session's (1,024 units).
inline std::vector<ZSNotesChangeCase> NotesChangeCases()
{
    const int sceneBytes = 1023;
    const int noBytes = 0;
    const QString band = QStringLiteral("Band arrives 17:30");
    const QString flag = QString::fromUcs4(U"\U0001F1E9\U0001F1EA");     // four units, eight bytes
    const QString thumb = QString::fromUcs4(U"\U0001F44D");              // four bytes
    const QString thumbTone = thumb + QString::fromUcs4(U"\U0001F3FD");  // one character of eight bytes
    const QString accents = "a" + QString(10000, QChar(0x0301));         // one character of 10,001 units
    // Letters of three bytes each, and flags' halves (whole flags from the start, one half over).
    QString accentedLetters;
    QString halves;
    for (int i = 0; i < 10000; ++i)
        accentedLetters += QStringLiteral("e\u0301");
    for (int i = 0; i < 16383; ++i)
        halves += QString::fromUcs4(U"\U0001F1E9");
    const QString dots = QString(1000, QLatin1Char('.'));
    const QString full = QString(1023, QLatin1Char('n'));  // a scene's note at its room in bytes
    const ZENotesWay ePasted = ZENotesWay::ePasted;
    const ZENotesWay eTyped = ZENotesWay::eTyped;
    return {
        {"1,100 x pasted before a scene's note", sceneBytes, band, 0, 0, ePasted, QString(1100, 'x'),
         QString(1005, 'x') + band, 1005, 1005, true},
        {"1,100 x pasted before a session's note", noBytes, band, 0, 0, ePasted, QString(1100, 'x'),
         QString(1006, 'x') + band, 1006, 1006, true},
        {"a letter with 10,000 accents pasted before the note", sceneBytes, QStringLiteral("Bring spare DI boxes"), 0,
         0, ePasted, accents, QStringLiteral("Bring spare DI boxes"), 0, 0, false},
        {"10,000 accented letters pasted before the note", sceneBytes, band, 0, 0, ePasted, accentedLetters,
         accentedLetters.left(670) + band, 670, 670, true},
        {"16,383 flags' halves pasted before the note", sceneBytes, band, 0, 0, ePasted, halves,
         halves.left(500) + band, 500, 500, true},
        {"a flag across the bytes", sceneBytes, band + dots.left(997), 0, 0, ePasted, "ab" + flag + "cd",
         "ab" + band + dots.left(997), 2, 2, true},
        {"a flag across the units", noBytes, band + dots + ".", 0, 0, ePasted, "ab" + flag, "ab" + band + dots + ".", 2,
         2, true},
        {"a skin tone across the bytes", sceneBytes, band + dots.left(997), 0, 0, ePasted, "ok" + thumbTone,
         "ok" + band + dots.left(997), 2, 2, true},
        {"a skin tone that fits", sceneBytes, band + dots.left(980), 0, 0, ePasted, "ok" + thumbTone,
         "ok" + thumbTone + band + dots.left(980), 6, 6, true},
        {"a key typed at the end of a full note", sceneBytes, full, 1023, 1023, eTyped, QStringLiteral("x"), full, 1023,
         1023, false},
        {"a key typed before a full note", sceneBytes, full, 0, 0, eTyped, QStringLiteral("x"), full, 0, 0, false},
        {"keys typed at the end of a nearly full note", noBytes, QString(1022, 'n'), 1022, 1022, eTyped,
         QStringLiteral("xyz"), QString(1022, 'n') + "xy", 1024, 1024, true},
        {"a skin tone in one key's text across the bytes", sceneBytes, band + dots.left(997), 0, 0, ZENotesWay::eOneKey,
         "ok" + thumbTone, "ok" + band + dots.left(997), 2, 2, true},
        {"a key typed inside a note full in units", noBytes, QString(1024, 'n'), 5, 5, eTyped, QStringLiteral("x"),
         QString(1024, 'n'), 5, 5, false},
        {"a line break typed at the end of a full note", noBytes, QString(1024, 'n'), 1024, 1024, eTyped,
         QStringLiteral("\n"), QString(1024, 'n'), 1024, 1024, false},
        {"a paste's line ends counted as the note holds them", noBytes, QString(1019, 'n'), 0, 0, ePasted,
         QStringLiteral("a\r\nb\rc"), "a\nb\nc" + QString(1019, 'n'), 5, 5, true},
        {"a paste over a selection takes the selection's room", sceneBytes, band + dots.left(1000), 5, 12, ePasted,
         QStringLiteral("comes in at the side door"), "Band comes in at " + band.mid(12) + dots.left(1000), 17, 17,
         true},
        {"a paste over a selection of which nothing fits", sceneBytes, band + dots.left(1005), 12, 5, ePasted, accents,
         band + dots.left(1005), 5, 12, false},
    };
}

// Where the cursor at `position` stands in the field's viewport.
inline QPoint ViewportPointOf(ZCCustomMultiLineTextEdit& notes, int position)
{
    QTextCursor at(notes.document());
    at.setPosition(position);
    return notes.cursorRect(at).center();
}

// The change of `c` made in a notes field of the case's room, shown as the pages show it, a paste
// on `road`, and everything the case expects of it checked.
inline void CheckNotesChange(const ZSNotesChangeCase& c, ZENotesPasteRoad road)
{
    SCOPED_TRACE(c.what);
    SCOPED_TRACE(c.way == ZENotesWay::ePasted ? NameOf(road) : "not pasted");
    ZCCustomMultiLineTextEdit notes;
    notes.SetMaxLength(ZCCustomMultiLineTextEdit::kNotesMaxLength);
    notes.SetMaxUtf8Bytes(c.maxBytes);
    // As both pages have it: Return ends the note, Shift+Return breaks its line.
    notes.SetReturnCommits(true);
    notes.resize(400, 300);
    notes.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&notes));
    notes.setPlainText(c.before);
    ASSERT_EQ(notes.toPlainText(), c.before);
    QTextCursor cursor = notes.textCursor();
    cursor.setPosition(c.anchor);
    cursor.setPosition(c.at, QTextCursor::KeepAnchor);
    notes.setTextCursor(cursor);
    QSignalSpy reported(&notes, &ZCCustomMultiLineTextEdit::returnPressed);
    QWidget* viewport = notes.viewport();
    if (c.way == ZENotesWay::eTyped && c.text == QStringLiteral("\n"))
        QTest::keyClick(&notes, Qt::Key_Return, Qt::ShiftModifier);
    else if (c.way == ZENotesWay::eTyped)
        QTest::keyClicks(&notes, c.text);
    else if (c.way == ZENotesWay::eOneKey)
        QTest::sendKeyEvent(QTest::Click, &notes, Qt::Key_unknown, c.text, Qt::NoModifier);
    else if (road == ZENotesPasteRoad::eCtrlV)
    {
        QApplication::clipboard()->setText(c.text);
        QTest::keyClick(&notes, Qt::Key_V, Qt::ControlModifier);
    }
    else if (road == ZENotesPasteRoad::eContextMenu)
    {
        // The field's own menu opens at the right-click, and its Paste is clicked.
        QApplication::clipboard()->setText(c.text);
        const QPoint point = ViewportPointOf(notes, c.at);
        QContextMenuEvent menuAt(QContextMenuEvent::Mouse, point, viewport->mapToGlobal(point));
        QApplication::sendEvent(viewport, &menuAt);
        QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_FALSE(menu.isNull()) << "no context menu opened";
        auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
        ASSERT_NE(paste, nullptr);
        ASSERT_TRUE(paste->isEnabled());
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(paste).center());
        EXPECT_TRUE(menu.isNull() || !menu->isVisible()) << "the menu stayed open";
        delete menu;
    }
    else if (road == ZENotesPasteRoad::eDrop)
    {
        // Dragged in from elsewhere (another program) and dropped where the cursor stands.
        QMimeData dragged;
        dragged.setText(c.text);
        const QPoint point = ViewportPointOf(notes, c.at);
        QDragEnterEvent enter(point, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        ASSERT_TRUE(enter.isAccepted()) << "the field refused the drag";
        QDragMoveEvent move(point, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QDropEvent drop(point, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
    }
    else
    {
        ASSERT_TRUE(QApplication::clipboard()->supportsSelection()) << "the window system keeps no selection";
        QApplication::clipboard()->setText(c.text, QClipboard::Selection);
        QTest::mouseClick(viewport, Qt::MiddleButton, Qt::NoModifier, ViewportPointOf(notes, c.at));
    }
    EXPECT_EQ(notes.toPlainText(), c.expected);
    EXPECT_EQ(notes.textCursor().position(), c.cursor);
    EXPECT_EQ(notes.textCursor().anchor(), c.anchorAfter);
    QFocusEvent leave(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(&notes, &leave);
    EXPECT_EQ(reported.count(), c.reportedOnLeave ? 1 : 0);
    // An undo takes the change back whole and brings back nothing the limit left out.
    QTest::keyClick(&notes, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(notes.toPlainText(), c.before);
}

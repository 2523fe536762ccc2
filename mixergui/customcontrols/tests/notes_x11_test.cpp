// A note's paste by a middle-click, on an X display (kq4-xvfb-run): the window system's selection,
// which the offscreen platform of the other widget tests does not keep, pasted where the mouse
// points, held to the note's room as every other paste is (noteschangetable.h).
#include "noteschangetable.h"

#include <gtest/gtest.h>

TEST(NotesOnAnXDisplay, AMiddleClickPastesWhatFitsOfTheSelectionAndKeepsTheNoteAroundIt)
{
    for (const ZSNotesChangeCase& c : NotesChangeCases())
        if (c.way == ZENotesWay::ePasted && c.anchor == c.at)
            CheckNotesChange(c, ZENotesPasteRoad::eMiddleClick);
}

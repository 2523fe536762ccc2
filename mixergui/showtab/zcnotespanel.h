// The look of a page's note editor: a framed panel of the look's panel colour with light text under
// a NOTES caption, so the page shows where a note is written and the note reads on the dark page.
#pragma once

#include <QFont>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QWidget>

namespace showtab {

// The editor's style sheet rules (object name "NotesArea"). With no scene to write to, the editor
// is disabled and looks it: no panel, only a dashed outline in the look's disabled grey on the
// page's own background, so it never reads as a field waiting for typing and still shows where the
// notes are.
inline QString NotesPanelStyle()
{
    return QStringLiteral("#NotesArea\n{\n\tbackground: rgb(36,39,42);\n\tborder: 1px solid rgb(60,64,69);"
                          "\n\tborder-radius: 3px;\n\tcolor: rgb(232,232,232)\n}\n"
                          "#NotesArea:disabled\n{\n\tbackground: rgb(27,29,31);\n\tborder: 1px dashed rgb(98,103,109);"
                          "\n\tcolor: rgb(98,103,109)\n}\n");
}

// The caption above the editor, in secondary text, as the editor's buddy.
inline QLabel* MakeNotesCaption(QWidget* parent, QWidget* notes, const QRect& geometry)
{
    auto* caption = new QLabel(QStringLiteral("NOTES"), parent);
    caption->setObjectName(QStringLiteral("NotesCaption"));
    caption->setGeometry(geometry);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    font.setBold(true);
    caption->setFont(font);
    // Dimmed with a disabled editor, as the editor is.
    caption->setStyleSheet(
        QStringLiteral("QLabel{color: rgb(162,167,173);}\nQLabel:disabled{color: rgb(98,103,109);}"));
    caption->setBuddy(notes);
    return caption;
}

}  // namespace showtab

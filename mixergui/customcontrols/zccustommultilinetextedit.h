// A multi-line text field for scene and session notes: it reports when the user is done (Return,
// Enter, or leaving the field after typing) and keeps the text within a length limit in whole
// characters, as the line fields do.
#pragma once

#include <QTextEdit>

#include "zcwholecharacterlimit.h"

class ZCCustomMultiLineTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    // The limit of the scene-notes and session-notes fields.
    static constexpr int kNotesMaxLength = 1024;

    explicit ZCCustomMultiLineTextEdit(QWidget* parent = nullptr);
    ~ZCCustomMultiLineTextEdit() override;

    // 0 or below: no limit. Of what the user types or pastes past the limit the longest start in
    // whole characters is taken and the note around it stays; a change of which nothing fits is
    // refused whole. A text set from the program is cut from its end.
    void SetMaxLength(int maxLength);
    int GetMaxLength() const { return m_nMaxLength; }
    // A limit on the text's UTF-8 bytes as well, for a text the console keeps in a field of that
    // room; 0 or below: none. Held as the length limit is.
    void SetMaxUtf8Bytes(int maxBytes);
    int GetMaxUtf8Bytes() const { return m_nMaxUtf8Bytes; }
    // On: Return or Enter ends the edit (reported once, no line break) and Shift with it breaks
    // the line. Off (at first): Return is reported and still breaks the line.
    void SetReturnCommits(bool commits) { m_bReturnCommits = commits; }
    // Ends an edit the user has typed and not ended yet (reported as Return reports it); nothing
    // when there is none.
    void CommitEdit();

signals:
    void returnPressed();

public slots:
    void OnTextChanged();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    // A paste, a drop or a middle-button paste: what fits of it is taken before it reaches the
    // document, so a paste far past the limit is never laid out.
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Runs a change of the user's that the field makes itself (a key, an input method's text) and
    // holds what it typed to the limit after it; true when the note changed. undoable: the change
    // leaves an undo step of its own.
    template <typename Change>
    bool TakeUsersChange(bool undoable, Change change);
    void SetRoom();

    bool m_bEdited = false;
    bool m_bUsersChange = false;  // a change of the user's runs: the limit is kept where it is made
    int m_nMaxLength = -1;
    int m_nMaxUtf8Bytes = -1;
    ZCWholeCharacterRoom m_Room;
    bool m_bReturnCommits = false;
};

// A multi-line text field for scene and session notes: it reports when the user is done (Return,
// Enter, or leaving the field after typing) and keeps the text below a length limit.
#pragma once

#include <QTextEdit>

class ZCCustomMultiLineTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    // The limit of the scene-notes and session-notes fields.
    static constexpr int kNotesMaxLength = 1024;

    explicit ZCCustomMultiLineTextEdit(QWidget* parent = nullptr);
    ~ZCCustomMultiLineTextEdit() override;

    // 0 or below: no limit.
    void SetMaxLength(int maxLength) { m_nMaxLength = maxLength; }
    int GetMaxLength() const { return m_nMaxLength; }
    // A limit on the text's UTF-8 bytes as well, for a text the console keeps in a field of that
    // room; 0 or below: none. A text beyond it is cut to the whole characters that fit.
    void SetMaxUtf8Bytes(int maxBytes) { m_nMaxUtf8Bytes = maxBytes; }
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
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool m_bEdited = false;
    int m_nMaxLength = -1;
    int m_nMaxUtf8Bytes = -1;
    bool m_bReturnCommits = false;
};

// The length limit of the program's text fields in whole characters as the user sees them: what
// would cross the limit is left out whole, never half an emoji, half a flag or a letter without
// its accent.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QStyledItemDelegate>
#include <QValidator>

#include <cstddef>
#include <functional>
#include <limits>
#include <utility>

// The room of a text in whole characters: at most maxUnits UTF-16 units (as the text widgets count
// their length) and maxBytes bytes of UTF-8, never half an emoji or a letter without its accent.
// The one rule of what a field limited so takes of a change, for the line edits' limit below and
// the notes field alike.
class ZCWholeCharacterRoom
{
public:
    static constexpr int kNoUnits = std::numeric_limits<int>::max();
    static constexpr std::size_t kNoBytes = std::numeric_limits<std::size_t>::max();

    explicit ZCWholeCharacterRoom(int maxUnits = kNoUnits, std::size_t maxBytes = kNoBytes)
        : m_MaxUnits(maxUnits),
          m_MaxBytes(maxBytes)
    {}
    int MaxUnits() const { return m_MaxUnits; }
    std::size_t MaxBytes() const { return m_MaxBytes; }
    bool Fits(const QString& text) const;

    // A change of a field that held the text `held` and now holds `input`, its cursor at pos. What
    // the user typed or pasted is what stands before the cursor and was not in the held text. It is
    // taken whole when the text then fits; else its longest start that fits in whole characters is
    // taken, the user's text around it stays as it was, and the cursor stands after what was taken
    // (input and pos changed so). A change of which nothing can be taken (a keystroke at the limit,
    // an accent that would join the letter before it, one character longer than the field) is
    // Invalid when refusable: the field takes it back whole and the held text stays. A text set
    // from the program is not refusable and is cut from its end instead, since there is no old
    // text to keep.
    QValidator::State Take(const QString& held, QString& input, int& pos, bool refusable) const;

    // The text's longest start that fits, in whole characters.
    QString WholeWithin(const QString& text) const;

private:
    int m_MaxUnits;
    std::size_t m_MaxBytes;
};

// Holds a line edit to a room in whole characters (see ZCWholeCharacterRoom). The line edit's own
// length limit keeps the first half of an emoji that crosses it, which reaches the console as a
// '?'; this one never halves a character. Install it with LimitToWholeCharacters.
class ZCWholeCharacterLimit : public QValidator
{
public:
    ZCWholeCharacterLimit(int maxUnits, std::size_t maxBytes, QObject* parent);
    int MaxUnits() const { return m_Room.MaxUnits(); }
    std::size_t MaxBytes() const { return m_Room.MaxBytes(); }
    bool Fits(const QString& text) const { return m_Room.Fits(text); }

    // The room's rule against the text the line edit held before the change; the line edit takes a
    // refused change back itself.
    State validate(QString& input, int& pos) const override;

    // The text's longest start that fits, in whole characters.
    QString WholeWithin(const QString& text) const { return m_Room.WholeWithin(text); }

    // The text the field holds now, from which the next change is told apart (the line edit's text
    // when the limit is installed; then every text the limit takes).
    void SetHeld(const QString& text) { m_Held = text; }

private:
    ZCWholeCharacterRoom m_Room;
    mutable QString m_Held;  // what the field last took
};

// The line edit's own length limit under a limit in whole characters: none. Its default (32,767
// units) would cut a longer paste by units, perhaps inside a character, before the limit saw it,
// and cuts it by copying the paste again for each unit it takes.
constexpr int kLineEditMaxLength = std::numeric_limits<int>::max();

// Limits the line edit in whole characters (see ZCWholeCharacterLimit), in place of its own length
// limit; maxBytes counts the text's UTF-8 where the field it fills counts bytes.
void LimitToWholeCharacters(QLineEdit* edit, int maxUnits, std::size_t maxBytes = ZCWholeCharacterRoom::kNoBytes);

// The limit a line edit has through LimitToWholeCharacters, or null.
const ZCWholeCharacterLimit* WholeCharacterLimitOf(const QLineEdit* edit);

// An item view's delegate whose cell editors are limited in whole characters to the bytes of UTF-8
// the cell's value is kept in, so that a name typed or pasted into a cell is held as a line field
// holds it: what fits is taken, the text around it stays. The room is asked of each cell as its
// editor opens; a cell of room kNoBytes (or no room given) gets the plain editor.
class ZCWholeCharacterDelegate : public QStyledItemDelegate
{
public:
    using ZFRoom = std::function<std::size_t(const QModelIndex& index)>;

    explicit ZCWholeCharacterDelegate(QObject* parent = nullptr, ZFRoom room = ZFRoom())
        : QStyledItemDelegate(parent),
          m_Room(std::move(room))
    {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // An editor left by a click elsewhere commits from within the click's press; what the commit
    // sets off may wait or ask, and the click stays whole for what was clicked.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    ZFRoom m_Room;
};

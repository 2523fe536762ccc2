// The small frameless dialog in which the user types one line: a name or a password. It is made on
// the stack where it is needed and run modally. Its keyboard button asks the owner for the
// on-screen keyboard. A password never outlives the dialog here: the dialog's copies are wiped
// when it closes.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class ZCInputDlgInterface;

class ZCInputDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr const char* kStyleSheetPath = ":/Resources/ZCInputDlg.qss";
    // The lock-options record holds a password of at most 16 bytes (UTF-8) and a terminator.
    static constexpr int kMaxPasswordBytes = 16;

    ZCInputDlg(ZCInputDlgInterface* keyboardOwner, QWidget* parent = nullptr, bool password = false);
    ~ZCInputDlg() override;

    // Asks for one line under the prompt; maxLength 0 keeps the line edit's own limit. True with
    // the text when confirmed; false leaves `result` untouched.
    bool GetText(QString& result, const QString& prompt, int maxLength);
    // Asks for a password (masked) under "PASSWORD ". A text longer than kMaxPasswordBytes is
    // refused with a message and the dialog stays open.
    bool GetPassword(QString& result);

    // A check of the text on OK: a message refuses the text, shown to the user while the dialog
    // stays open with the text as typed; an empty message lets it through.
    void SetTextCheck(std::function<QString(const QString&)> check) { m_TextCheck = std::move(check); }

    // The message a password of that many characters in that many bytes (UTF-8) gets when it is too
    // long for the lock.
    static QString TooLongPasswordText(int characters, int bytes);
    // Overwrites a string's characters before it is dropped.
    static void Wipe(QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private slots:
    void on_m_pOkBtn_clicked();
    void on_m_pCancelBtn_clicked();
    void on_m_pKeyBoardBtn_clicked();

private:
    void BuildForm();
    bool Run(QString& result, const QString& prompt);

    QLineEdit* m_pPasswordLineEdit = nullptr;
    QPushButton* m_pCancelBtn = nullptr;
    QPushButton* m_pOkBtn = nullptr;
    QLabel* m_pLabel = nullptr;
    QPushButton* m_pKeyBoardBtn = nullptr;
    QString m_strText;
    QPoint m_dragPos;
    ZCInputDlgInterface* m_pKeyboardOwner;
    bool m_bLimitPasswordBytes = false;
    std::function<QString(const QString&)> m_TextCheck;
};

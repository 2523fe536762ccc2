// The set-up wizard: the small dialog through which the engine's automatic network configuration
// talks to the user. It decides nothing: each page it shows answers a wizard message of the
// engine (progress, a choice, a question or a notice), and each button press is reported back
// with the button's id, the choice made and the message's request id; the engine answers with the
// next message or dismisses the dialog.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <cstdint>

class QComboBox;
class QLabel;
class QProgressBar;
class QStackedWidget;
struct ZSMixerMsgStringLists;

// A wizard button: its "buttonId" property says what it means to the engine; a click reports it.
class ZCWizardPushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ZCWizardPushButton(QWidget* parent = nullptr);

signals:
    void clicked(uint32_t buttonId);
};

// What the engine asks the dialog to show: the page type, the texts for the page's placeholders
// and the choices it lists.
struct ZSWizardMessage
{
    int m_Type = -1;
    QStringList m_Arguments;
    QStringList m_Choices;

    // The message a wizard mixer message carries, with its request id.
    static ZSWizardMessage FromMixerMsg(const ZSMixerMsgStringLists& record, uint32_t& requestId);
};

class ZCWizardDialog : public QDialog
{
    Q_OBJECT

public:
    enum ZEButtonId : uint32_t
    {
        eButtonOk = 0,
        eButtonCancel = 1,
        eButtonYes = 2,
        eButtonNo = 3,
        eButtonContinue = 4,
        eButtonSkip = 5,
        eButtonNext = 6,
        eButtonDone = 7,
    };
    enum ZEPage : int
    {
        ePageNotice = 0,
        ePageProgress = 1,
        ePageChoice = 2,
        ePageQuestion = 3,
    };
    static constexpr uint32_t kNoSelection = 0xFFFFFFFF;
    static constexpr int kLastType = 14;

    ZCWizardDialog(QWidget* parent, const ZSWizardMessage& message, uint32_t requestId);
    ~ZCWizardDialog() override;

    // Shows the page of the message's type; false (and nothing changes) for a type outside 0 to 14.
    bool AlterDialog(const ZSWizardMessage& message, uint32_t requestId);
    // Enables or disables the current page's button of that id; false when the page has none.
    bool EnableButton(uint32_t buttonId, bool enable);

    uint32_t GetRequestId() const { return m_RequestId; }
    int GetCurrentPage() const;
    // The shown page's text.
    QString GetMessageText() const;
    QComboBox* GetComboBox() const { return m_pComboBox; }
    // The current page's buttons, left to right.
    QList<ZCWizardPushButton*> GetPageButtons() const;

    // The texts of the message types, by type.
    static QString TypeText(int type);

signals:
    void buttonClicked(uint32_t buttonId, uint32_t selection, uint32_t req_Id);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildForm();
    static void SetButtonId(ZCWizardPushButton* button, uint32_t id);

    QStackedWidget* m_pStack = nullptr;
    QWidget* m_pNoticePage = nullptr;
    QLabel* m_pNoticeMessage = nullptr;
    ZCWizardPushButton* m_pNoticeButton = nullptr;
    QWidget* m_pProgressPage = nullptr;
    QLabel* m_pProgressMessage = nullptr;
    QProgressBar* m_pProgressBar = nullptr;
    ZCWizardPushButton* m_pProgressCancel = nullptr;
    QWidget* m_pChoicePage = nullptr;
    QLabel* m_pChoiceMessage = nullptr;
    QComboBox* m_pComboBox = nullptr;
    ZCWizardPushButton* m_pChoiceContinue = nullptr;
    QWidget* m_pQuestionPage = nullptr;
    ZCWizardPushButton* m_pQuestionYes = nullptr;
    QLabel* m_pQuestionMessage = nullptr;
    ZCWizardPushButton* m_pQuestionNo = nullptr;

    QPoint m_DragOffset;
    uint32_t m_RequestId = 0;
};

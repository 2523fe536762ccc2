// A toast: a small frameless notice with a title, a line of text and one or two buttons, shown on
// top of everything without taking the console's attention. Pressing a button that has an
// identity tells who listens which button it was, then closes (and so deletes) the toast.
#pragma once

#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <cstdint>

class QLabel;

// A toast button. Its identity is the dynamic property "buttonId" (an unsigned int); a button
// without one says nothing when pressed.
class ZCToastPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ZCToastPushButton(QWidget* parent);

signals:
    void clicked(uint32_t buttonId);
};

class ZCToastWidget : public QWidget
{
    Q_OBJECT
public:
    // Button identities as the engine reads them in the answer.
    static constexpr uint32_t kOk = 0;
    static constexpr uint32_t kYes = 1;
    static constexpr uint32_t kNo = 2;

    // captions[0] goes on the right-hand (confirm) button, captions[1] on the left-hand (decline)
    // one; a button without a caption is hidden. No parent: a toast is a window of its own.
    ZCToastWidget(const QString& title, const QString& message, const QStringList& captions);
    ~ZCToastWidget() override;

    QLabel* GetTitleLabel() const { return m_pTitle; }
    QLabel* GetMessageLabel() const { return m_pMessage; }
    ZCToastPushButton* GetConfirmButton() const { return m_pConfirm; }
    ZCToastPushButton* GetDeclineButton() const { return m_pDecline; }

signals:
    void buttonClicked(uint32_t buttonId);

protected:
    // A plain widget draws no style-sheet background by itself.
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_pTitle;
    QLabel* m_pMessage;
    ZCToastPushButton* m_pConfirm;
    ZCToastPushButton* m_pDecline;
};

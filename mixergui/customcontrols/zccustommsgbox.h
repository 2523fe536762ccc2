// The program's styled, frameless message box. ZCBaseCustomMsgBox checks the arguments and builds
// the widgets every box shares; ZCCustomMsgBox is the ordinary text-and-buttons box. Each button
// shows its caption; the message-box style sheet gives it its face images and its buttonId by
// caption, and exec() returns the buttonId of the button that closed the box.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>
#include <QStringList>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class ZCQCustomPushButton;

class ZCBaseCustomMsgBox : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(int iconType READ iconType WRITE setIconType)

public:
    // Construction status; only a box at eStatusOk has widgets.
    enum EStatus
    {
        eStatusOk = 1000,
        eStatusEmptyText = 1001,        // the message text is empty
        eStatusBadDefaultIndex = 1003,  // default index outside the caption list
        eStatusBadEscapeIndex = 1004,   // escape index outside the caption list
        eStatusBadIconType = 1005,      // icon type outside 0..5
        eStatusEmptyCaption = 1006,     // one of the captions is empty
    };
    static constexpr int kMaxButtons = 5;
    static constexpr int kButtonSpacing = 10;
    static constexpr int kTextToButtonsGap = 12;  // the least band between the text and the buttons
    static constexpr const char* kStyleSheetPath = ":/Resources/ZCCustomMsgBox.qss";

    ZCBaseCustomMsgBox(QWidget* parent, const QString& text, const QStringList& captions, int defaultIndex,
                       int escapeIndex, bool escapeAllowed, int iconType);
    ~ZCBaseCustomMsgBox() override;

    // Runs the box modally and returns the buttonId of the button that closed it; a test answerer
    // (ZCDialogHooks) answers in its place when one is installed.
    int exec() override;
    // Runs the box through the modal dialog queue: it opens once every box queued before it has
    // closed, and its caller waits for it as with exec(). A test answerer answers in its place
    // when the box's turn comes.
    int ExecInTurn();

    int GetStatus() const { return m_nStatus; }
    bool IsValid() const { return m_nStatus == eStatusOk; }
    const QString& GetText() const { return m_strText; }
    const QStringList& GetCaptions() const { return m_captions; }
    int GetDefaultIndex() const { return m_nDefaultBtnIndex; }
    int GetEscapeIndex() const { return m_nEscapeBtnIndex; }
    bool IsEscapeAllowed() const { return m_bEscapeAllowed; }
    bool AreLinksEnabled() const { return m_bLinksEnabled; }
    int GetButtonCount() const;
    ZCQCustomPushButton* GetButton(int index) const;
    QLabel* GetMessageLabel() const { return m_pMessageText; }

    int iconType() const { return m_nIconType; }
    void setIconType(int iconType) { m_nIconType = iconType; }

    // The style-sheet text every box applies, read from the resources by the first valid box.
    static const QString& GetLoadedStyleSheet();

    void setVisible(bool visible) override;
    // A box that takes Escape answers a close by the window (Alt+F4, the window manager) as it
    // answers Escape, with its escape button: a plain rejection's 0 is also the id of "Current",
    // which would take a dismissed question for that answer.
    void reject() override;
    // Sizes the box to its text and buttons, never below the least size its style gives it.
    void FitToContents();

public slots:
    void OnMsgBoxBtnClicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    void ApplyStyleSheet();
    void ConnectButtons();

    QVBoxLayout* m_pMainVerticalLayout = nullptr;
    QHBoxLayout* m_pMessageTextHLayout = nullptr;
    QHBoxLayout* m_pBtnsHLayout = nullptr;
    QVBoxLayout* m_pSelectionLayout = nullptr;
    QString m_strText;
    int m_nIconType = -1;
    int m_nDefaultBtnIndex = -1;
    int m_nEscapeBtnIndex = -1;
    // A copy rather than a reference: callers often pass a temporary list.
    QStringList m_captions;
    bool m_bEscapeAllowed = false;
    int m_nStatus = eStatusOk;
    QPoint m_mousePressOffset;
    QLabel* m_pLabelBackground = nullptr;
    QLabel* m_pTitleLabel = nullptr;
    ZCQCustomPushButton* m_pButtons[kMaxButtons] = {};
    QLabel* m_pMessageText = nullptr;
    bool m_bLinksEnabled = false;

private:
    static int Validate(const QString& text, const QStringList& captions, int defaultIndex, int escapeIndex,
                        int iconType);
    static void LoadStyleSheetOnce();
    void BuildCommonWidgets();
    // The buttonId of the button at the index, false when there is no such button.
    bool ButtonIdAt(int index, int& id) const;
};

class ZCCustomMsgBox : public ZCBaseCustomMsgBox
{
    Q_OBJECT

public:
    ZCCustomMsgBox(QWidget* parent, const QString& text, const QStringList& captions, int defaultIndex, int escapeIndex,
                   bool escapeAllowed, int iconType);

    // Shows the text as rich text with clickable links (see OpenMessageLink).
    void EnableLinks();

    // The environment variable that names the audio-network driver's utilities folder.
    static constexpr const char* kDriverUtilitiesVariable = "KQ4_VN_DRIVER_UTILITIES";

    // What a clicked link does: "https://" opens with the desktop's handler, "custom://prefpane"
    // its fixed place, "custom://vndrivers" the driver's utilities folder when it exists; anything
    // else does nothing.
    static void OpenMessageLink(const QString& link);
};

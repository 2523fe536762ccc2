// The patch tab's main selector: a row of picture buttons, one per group of views, in an
// exclusive group; a click is reported by the button's id. Given a maker, the panel makes its
// buttons when it first shows or when something needs them first, so a hidden page makes none.
#pragma once

#include <QFrame>

#include <cstdint>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class ZCMainWndEvents;
class ZCMainWndInterface;

class ZCMainPanel : public QFrame
{
    Q_OBJECT

public:
    ZCMainPanel(ZCMainWndInterface* mainWnd, ZCMainWndEvents* signalEmitter, QWidget* parent = nullptr,
                Qt::WindowFlags flags = Qt::WindowFlags());

    void AddPanelButton(QAbstractButton* button, int id);
    // The buttons are made by the maker (which adds each with AddPanelButton) when first needed.
    void SetButtonMaker(std::function<void(ZCMainPanel&)> maker);
    void EnsureButtons();
    bool ButtonsMade() const { return !m_ButtonMaker; }
    // Checks the button of the id, now or once the buttons are made.
    void CheckButton(int id);
    void SetSpacing(int spacing);
    void SetLeftMargin(int left);
    void SetTopMargin(int top);
    // The group of the buttons (made first).
    QButtonGroup* ButtonGroup();

signals:
    void panelButtonClicked(int32_t btnId);

public slots:
    void OnPanelButtonClicked(int btnId);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<void(ZCMainPanel&)> m_ButtonMaker;
    int m_PendingCheck = -1;
    QButtonGroup* m_pBtnGrp = nullptr;
    QFrame* m_pInnerFrame = nullptr;
    QHBoxLayout* m_pOuterLayout = nullptr;
    QHBoxLayout* m_pInnerLayout = nullptr;
    int m_TopMargin = 0;
    int m_LeftMargin = 0;
};

// The strip of tab buttons in the top bar: one checkable button per tab page, at most one checked.
// The panel only holds and lays out the buttons and reports clicks by button id; the top bar makes
// the buttons, gives each its page's view id and switches pages on the panel's signal.
#pragma once

#include <QFrame>

#include <cstdint>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QObject;
class ZCMainWndEvents;
class ZCMainWndInterface;

class ZCTopbarBtnPanel : public QFrame
{
    Q_OBJECT
public:
    // The main-window interface and signal source are taken for the GUI builder's sake only.
    ZCTopbarBtnPanel(ZCMainWndInterface* mainWnd, ZCMainWndEvents* emitter, QWidget* parent = nullptr,
                     Qt::WindowFlags flags = Qt::WindowFlags());

    void AddButton(QAbstractButton* button, int32_t id);
    bool SetCheckedButton(int32_t id);
    int32_t GetCheckedButtonId() const;
    void SetButtonEnabled(int32_t id, bool enabled);
    bool IsButtonEnabled(int32_t id) const;
    bool IsButtonVisible(int32_t id) const;
    void ShowButton(int32_t id);
    void HideButton(int32_t id);
    void SetButtonDragEnabled(int32_t id, bool enabled);
    void SetTopMargin(int32_t margin);

    // The button of that id; null when there is none.
    QAbstractButton* Button(int32_t id) const;

signals:
    void panelButtonClicked(int id);

public slots:
    void OnPanelButtonClicked(int id);

private:
    QButtonGroup* m_pBtnGrp;
    QHBoxLayout* m_pOuterLayout;
    QHBoxLayout* m_pBtnLayout;
    QFrame* m_pBtnFrame;
    int32_t m_TopMargin = 0;
};

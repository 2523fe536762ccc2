// The patch tab's main selector: a row of picture buttons, one per group of views, in an
// exclusive group; a click is reported by the button's id.
#pragma once

#include <QFrame>

#include <cstdint>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class ZCMainWndInterface;

class ZCMainPanel : public QFrame
{
    Q_OBJECT

public:
    ZCMainPanel(ZCMainWndInterface* mainWnd, QObject* signalEmitter, QWidget* parent = nullptr,
                Qt::WindowFlags flags = Qt::WindowFlags());

    void AddPanelButton(QAbstractButton* button, int id);
    void SetSpacing(int spacing);
    void SetLeftMargin(int left);
    void SetTopMargin(int top);
    QButtonGroup* ButtonGroup() const { return m_pBtnGrp; }

signals:
    void panelButtonClicked(int32_t btnId);

public slots:
    void OnPanelButtonClicked(int btnId);

private:
    QButtonGroup* m_pBtnGrp = nullptr;
    QFrame* m_pInnerFrame = nullptr;
    QHBoxLayout* m_pOuterLayout = nullptr;
    QHBoxLayout* m_pInnerLayout = nullptr;
    int m_TopMargin = 0;
    int m_LeftMargin = 0;
};

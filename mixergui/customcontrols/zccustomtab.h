// The vertical button column with which a top-level page selects among its child pages: up to
// eight buttons in an (by default exclusive) group; a click, or the parent's mirror request, ends
// as selectorBtnClicked(id).
#pragma once

#include <QFrame>

#include <cstdint>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QVBoxLayout;

class ZCCustomTab : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kMaxButtons = 8;

    ZCCustomTab(int width, int height, int topMargin, QWidget* parent = nullptr,
                Qt::WindowFlags flags = Qt::WindowFlags());

    // False, with nothing added, when the column is full.
    bool AddButton(QAbstractButton* button, int id, int spacerHeight);
    QAbstractButton* Button(int id) const;
    int CheckedId() const;
    void SetCheckedId(int id);
    void SetExclusive(bool exclusive);
    void SetButtonMargins(int left, int top, int right, int bottom);
    void SetButtonSpacing(int spacing);
    int ButtonCount() const { return m_ButtonCount; }

signals:
    void selectorBtnClicked(int32_t id);

public slots:
    void OnBtnClicked(int btnId);

private:
    QVBoxLayout* m_pCentralFrameLayout = nullptr;
    QHBoxLayout* m_pMainHorizontalLayout = nullptr;
    QVBoxLayout* m_pButtonVLayout = nullptr;
    QButtonGroup* m_pButtonGroup = nullptr;
    int m_ButtonCount = 0;
    QWidget* m_pParent = nullptr;
};

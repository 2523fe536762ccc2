// The offline mask: covers the channel and overview tabs while the console's processing server
// cannot be reached. "Work Offline" is offered but takes no action.
#pragma once

#include "ichildtabpage.h"

class QLabel;
class QPushButton;
class ZCMainWndInterface;

class ZCGUIMask : public IChildTabPage
{
    Q_OBJECT
public:
    static constexpr int kPageId = eChildPageOfflineMask;

    ZCGUIMask(ZCMainWndInterface* mainWnd, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    int GetPageId() override { return kPageId; }
    QString GetTabTitle() override { return QStringLiteral("MaskSurface"); }
    void SetTabTitle(QString) override {}
    int RefreshPage() override { return 0; }

    QLabel* messageLabel = nullptr;
    QPushButton* offlineButton = nullptr;

public slots:
    void on_offlineButton_clicked();

private:
    QFrame* m_pMaskPageFrame = nullptr;
};

// The console-lock page: covers the view area while the console is locked.
class ZCLockTab : public IChildTabPage
{
    Q_OBJECT
public:
    static constexpr int kPageId = eChildPageConsoleLock;

    explicit ZCLockTab(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    int GetPageId() override { return kPageId; }
    QString GetTabTitle() override { return QStringLiteral("LockSurface"); }
    void SetTabTitle(QString) override {}
    int RefreshPage() override { return 0; }
};

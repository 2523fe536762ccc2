// The firmware-update dialog of this build: the chosen device, the version the engine offers, the
// storage device of a DSP server, the Update button that starts the update, and the engine's
// progress up to its end or its failure. It stands in for the SETUP tab's own dialog, which the
// main window makes through the same base.
#pragma once

#include "zcmainwndinventory.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

class ZCFWUpdateDlg : public ZCFWUpdateDlgBase
{
    Q_OBJECT
public:
    // signalSource: the object whose FWUpgradeStatus(int, QString) reports the engine's progress.
    ZCFWUpdateDlg(ZCMainWndInterface* wnd, QObject* signalSource, QWidget* parent);

    bool IsUpdateInProgress() const override { return m_bInProgress; }
    void SetDevice(const QString& mac, uint32_t kind, bool first, bool second, const QString& newVersion) override;
    void ReflashDevices(std::shared_ptr<ZSReflashVNDevicesMessage> message) override;
    void SetNotice(const QString& notice) override;

    QString GetStatusText() const;
    // The first line of a progress text; a text that begins with a line break stays whole.
    static QString FirstLine(const QString& text);
    int GetProgress() const;

public slots:
    void OnFWUpgradeStatus(int progress, QString statusText) override;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void OnUpdateClicked();
    void SetBusy(bool busy);
    // The engine reported 100: Done replaces Update, the engine hears the end, the window the
    // success.
    void UpdateDone(const QString& text);

    ZCMainWndInterface* m_pWnd;
    QString m_MAC;
    uint32_t m_Kind = 0;
    bool m_bInProgress = false;
    std::shared_ptr<ZSReflashVNDevicesMessage> m_pReflash;
    QLabel* m_pDevice;
    QLabel* m_pNotice;
    QLabel* m_pStatus;
    QComboBox* m_pStorage;
    QProgressBar* m_pProgress;
    QPushButton* m_pUpdate;
    QPushButton* m_pClose;
};

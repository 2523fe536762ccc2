// The status part of the top bar: samples the DSP server's load every 1.5 seconds for the top bar's
// meters and the main window, broadcasts a warning while the server is overloaded, keeps the scene
// label on the recalled scene's number, name and dirty mark, and adds scene entries to the scene
// menu. An invisible child of the product's top bar; it reaches the engine only through the
// main-window interface and the top bar only through ITopBar.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

#include "isceneactionadder.h"

class ITopBar;
class QMenu;
class QTimer;
class ZCMainWndEvents;
class ZCMainWndInterface;

class ZCTopBar_Common : public QWidget, public ISceneActionAdder
{
    Q_OBJECT
public:
    static constexpr int kMeterIntervalMs = 1500;
    // The peak above which the server counts as overloaded, in percent.
    static constexpr uint32_t kOverloadPercent = 90;
    // The scene label's width in characters and its leading blanks.
    static constexpr int kSceneLabelLength = 22;
    static constexpr int kSceneLabelBlanks = 3;

    ZCTopBar_Common(QWidget* parent, ZCMainWndEvents* emitter, ITopBar* topBar, ZCMainWndInterface* mainWnd,
                    const QString& emptyListText);
    ~ZCTopBar_Common() override;

    void StartMeterTimer();
    void StopMeterTimer();
    QTimer* GetMeterTimer() const { return m_pMeterUsageTimer; }

    // ISceneActionAdder
    void AddSceneAction(QMenu* subMenu, const QString& name, int sceneIndex) override;
    // The scene list in pages, through the main window; one disabled entry when there is none.
    int AddScenesToMenu(QMenu* menu);

    // Shows the scene label; what is not given is read. The result is the scene-dirty read's, or 0
    // when the flag was given.
    int RefreshSceneLabel(std::optional<bool> dirty = std::nullopt, std::optional<int> index = std::nullopt,
                          std::optional<QString> name = std::nullopt);

signals:
    void updateCPUUsage(int32_t load, int32_t peak);
    void UpdateMEMUsage(int percent);

public slots:
    void FetchMetersUsage();
    void RefreshView();
    void OnCurrentSceneChanged(int sceneIndex);
    void OnSceneDirtyChanged(bool dirty);
    void UpdateSceneName(int sceneIndex, QString name);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTimer* m_pMeterUsageTimer;
    bool m_bSampleCPU = true;
    QString m_EmptyListText;
    ZCMainWndInterface* m_pMainWndInt;
    ITopBar* m_pTopBar;
};

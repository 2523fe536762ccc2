// The toolbar form of the product's top bar: a 1285 x 65 strip with its background image holding
// the channel display, preset, solo, cue, talkback and tap-tempo controls, the tempo field and LED,
// the DSP-server meters, the message line, the scene name, the network status, the time code and
// the full-screen, lock and about buttons, each at a fixed place. Only the tab-button strip is
// placed by a layout (ButtonPanel). Set up once on the top bar widget itself.
#pragma once

class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;
class QVBoxLayout;
class QWidget;
class ZCContinousControl;
class ZCCustomLabel;
class ZCInLineTextEdit;
class ZCQCustomPushButton;

class Ui_MainWndTopBar_KQ
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QFrame* MainToolBar = nullptr;
    QHBoxLayout* ButtonPanel = nullptr;
    ZCCustomLabel* PresetLabel = nullptr;
    ZCQCustomPushButton* PresetBtn = nullptr;
    QFrame* ChannelFrame = nullptr;
    ZCInLineTextEdit* ChnDisplayTextCtrl = nullptr;
    ZCQCustomPushButton* PrevBtn = nullptr;
    ZCQCustomPushButton* NextBtn = nullptr;
    QToolButton* ChnMenuBtn = nullptr;
    QLabel* SafeLabel = nullptr;
    ZCQCustomPushButton* ClearSoloBtn = nullptr;
    ZCQCustomPushButton* ShowCueBtn = nullptr;
    ZCQCustomPushButton* TalkBackBtn = nullptr;
    ZCQCustomPushButton* ShowTalkBackBtn = nullptr;
    QPushButton* TempoButton = nullptr;
    QPushButton* BPMValueBG = nullptr;
    ZCContinousControl* TempoValue = nullptr;
    QRadioButton* m_pTempoLED = nullptr;
    QPushButton* FullScreenBtn = nullptr;
    QPushButton* LockBtn = nullptr;
    QSlider* PeakCPUUsage = nullptr;
    QLineEdit* ErrorMsgTextCtrl = nullptr;
    ZCCustomLabel* SceneLabel = nullptr;
    QPushButton* m_pVNSStatus = nullptr;
    QProgressBar* CPUUsage = nullptr;
    QLabel* DSPText = nullptr;
    QPushButton* SceneMenuBtn = nullptr;
    QToolButton* AboutBtn = nullptr;
    QLabel* MTCLabel = nullptr;

    void setupUi(QFrame* topBar);
    void retranslateUi(QFrame* topBar);
};

namespace Ui {
class MainWndTopBar_KQ : public Ui_MainWndTopBar_KQ
{};
}  // namespace Ui

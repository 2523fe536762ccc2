// The overview module's window: one strip per console channel (colour and name, a meter, mute and
// the strip's input and output routing buttons) and a status line with the button that has every
// rack routed, drawn from the model on the GUI thread. A view the console tells nothing says so
// where its strips would be. While shown it polls the console for
// meters, and now and then for the whole picture.
#pragma once

#include <QTimer>
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QGridLayout;
class ZCOverviewController;
class ZCOverviewStripWidget;

class ZCOverviewView : public QWidget
{
public:
    ZCOverviewView(ZCOverviewController& controller, QWidget* parent);
    ~ZCOverviewView() override;

    // Reads the model and updates every strip, making or dropping strips as the count changed.
    void Refresh();
    void StartPolling();
    void StopPolling();

    static constexpr int kMeterPollMs = 150;
    static constexpr int kPicturePolls = 12;  // every twelfth poll asks for names and colours too

private:
    void Poll();

    ZCOverviewController& m_Controller;
    QLabel* m_pStatus;
    QLabel* m_pEmptyNote;  // over the strips' place while the view has none
    QPushButton* m_pRouteAll;
    QWidget* m_pStripArea;
    QGridLayout* m_pGrid;
    std::vector<ZCOverviewStripWidget*> m_Strips;
    QTimer m_PollTimer;
    int m_Polls = 0;
};

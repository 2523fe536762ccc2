// The reference of the start-up benchmark: a bare Qt Widgets program that shows one window of the
// main window's size, says so on standard output once its first paint has been handed to the
// screen, and runs its event loop until terminated.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace
{

class ZCBareWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_bPainted)
            return;
        m_bPainted = true;
        // The paint is flushed once this event is done: the next turn of the loop is after it.
        QTimer::singleShot(0, [] {
            std::printf("first paint\n");
            std::fflush(stdout);
        });
    }

private:
    bool m_bPainted = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ZCBareWindow window;
    window.resize(1280, 753);
    window.show();
    return app.exec();
}

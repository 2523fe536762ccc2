// The reference of the start-up benchmark: a bare Qt Widgets program that shows one window, says
// so on standard output once the window is shown, and runs its event loop until terminated.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(640, 480);
    window.show();
    QTimer::singleShot(0, [] {
        std::printf("shown\n");
        std::fflush(stdout);
    });
    return app.exec();
}

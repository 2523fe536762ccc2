// The reference of the start-up benchmark: a bare Qt Widgets program that shows one window of the
// main window's size, says so on standard output once its first paint has been handed to the
// screen, and runs its event loop until terminated. With "--text-and-picture <PNG file>" the window
// also shows a line of text and that picture: the least any window with words and pictures pays
// (the fonts' first load, the text's shaping, the image plug-ins and the PNG decoder).
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>

#include <cstdio>

namespace {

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
    if (argc == 3 && std::strcmp(argv[1], "--text-and-picture") == 0)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("MIXER 1 \u00b7 Scene 2: Opener"), &window));
        auto* picture = new QLabel(&window);
        picture->setPixmap(QPixmap(QString::fromLocal8Bit(argv[2])));
        layout->addWidget(picture);
    }
    window.show();
    return app.exec();
}

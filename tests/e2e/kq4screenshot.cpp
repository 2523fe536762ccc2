// Writes a PNG of the whole screen of the current display: kq4_screenshot [--] <file.png>
// An argument that starts with '-' is an option, never a file name: "--help" prints the usage, any
// other option is refused with it. A file whose name starts with '-' is given after "--".
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstring>

namespace {
const char* const kUsage = "usage: kq4_screenshot [--] <file.png>\n"
                           "Writes a PNG of the whole screen of the current display to the file.\n";
}

int main(int argc, char** argv)
{
    const char* file = nullptr;
    bool options = true;
    for (int i = 1; i < argc; ++i)
    {
        const char* arg = argv[i];
        if (options && std::strcmp(arg, "--") == 0)
        {
            options = false;
            continue;
        }
        if (options && (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0))
        {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if ((options && arg[0] == '-' && arg[1] != '\0') || file != nullptr || arg[0] == '\0')
        {
            std::fprintf(stderr, "kq4_screenshot: unexpected argument '%s'\n%s", arg, kUsage);
            return 2;
        }
        file = arg;
    }
    if (file == nullptr)
    {
        std::fputs(kUsage, stderr);
        return 2;
    }
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1;
    const QPixmap shot = screen->grabWindow(0);
    return !shot.isNull() && shot.save(QString::fromLocal8Bit(file), "PNG") ? 0 : 1;
}

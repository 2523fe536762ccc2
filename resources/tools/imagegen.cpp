// Build-time image generator: draws every PNG that the resource list names, so the program carries
// images of its own. Each image shows a shape for its state, a colour for its name and a short label.
//
// Usage: imagegen <resources.qrc> <size table> <output folder>
// The size table gives "<path or wildcard> <width> <height>" per line; the first match wins; a
// pattern without a '/' is matched against the file name alone.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace {

struct SizeRule {
    QRegularExpression pattern;
    bool wholePath;  // a pattern with a '/' matches the whole path, otherwise the file name
    QSize size;
};

// How a state suffix is drawn: the shape tells pressed from released, on from off, at a glance.
enum class Shape { Outline, Filled, Hatched, Panel, Round };

struct Look {
    Shape shape;
    int lightness;  // HSL lightness of the fill, 0..255
    QString state;  // state word of the label
};

Look LookFor(const QString& stem, QString& baseName)
{
    static const struct {
        const char* suffix;
        Shape shape;
        int lightness;
        const char* word;
    } kStates[] = {
        {"_on_rc", Shape::Filled, 170, "on rc"},   {"_off", Shape::Outline, 90, "off"},
        {"_on", Shape::Filled, 150, "on"},         {"_dis", Shape::Hatched, 60, "dis"},
        {"_pushed", Shape::Filled, 120, "push"},   {"_push", Shape::Filled, 120, "push"},
        {"_pressed", Shape::Filled, 120, "press"}, {"_down", Shape::Filled, 120, "down"},
        {"_up", Shape::Outline, 100, "up"},        {"_idle", Shape::Outline, 100, "idle"},
        {"_bg", Shape::Panel, 45, "bg"},           {"_selected", Shape::Round, 150, "sel"},
        {"_unselected", Shape::Round, 80, "unsel"},
    };
    for (const auto& s : kStates) {
        if (stem.endsWith(QLatin1String(s.suffix))) {
            baseName = stem.left(stem.size() - int(qstrlen(s.suffix)));
            return {s.shape, s.lightness, QString::fromLatin1(s.word)};
        }
    }
    baseName = stem;
    if (stem.startsWith(QLatin1String("bg_")))
        return {Shape::Panel, 45, QStringLiteral("bg")};
    return {Shape::Filled, 110, QString()};
}

// A stable hue per folder and base name, so "ok_off" and "ok_on" share a colour and differ in shape.
int HueFor(const QString& baseName)
{
    uint h = 2166136261u;
    for (QChar c : baseName) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return int(h % 360u);
}

void DrawImage(const QString& resourcePath, const QSize& size, const QString& outFile)
{
    const QFileInfo info(resourcePath);
    QString baseName;
    const Look look = LookFor(info.completeBaseName(), baseName);
    // Same-named images of different folders get different colours.
    const int hue = HueFor(info.path() + QLatin1Char('/') + baseName);
    const QColor fill = QColor::fromHsl(hue, 160, look.lightness);
    const QColor edge = QColor::fromHsl(hue, 200, qMin(230, look.lightness + 70));

    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(image.rect()).adjusted(1, 1, -1, -1);
    const qreal radius = qMin(r.width(), r.height()) / 5.0;
    switch (look.shape) {
    case Shape::Outline:
        p.setPen(QPen(edge, 2));
        p.setBrush(QColor(30, 30, 30, 200));
        p.drawRoundedRect(r, radius, radius);
        break;
    case Shape::Filled:
        p.setPen(QPen(edge, 1));
        p.setBrush(fill);
        p.drawRoundedRect(r, radius, radius);
        break;
    case Shape::Hatched:
        // Disabled: dim and hatched, still in the name's colour.
        p.setPen(QPen(edge.darker(160), 1));
        p.setBrush(QBrush(fill, Qt::BDiagPattern));
        p.drawRoundedRect(r, radius, radius);
        break;
    case Shape::Panel:
        p.setPen(QPen(edge, 3));
        p.setBrush(fill);
        p.drawRect(r);
        break;
    case Shape::Round:
        p.setPen(QPen(edge, 2));
        p.setBrush(look.lightness > 100 ? fill : QColor(30, 30, 30, 200));
        p.drawEllipse(r);
        break;
    }

    QString label = baseName;
    label.replace(QLatin1Char('_'), QLatin1Char(' '));
    if (!look.state.isEmpty())
        label += QLatin1Char('\n') + look.state;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(qBound(6, size.height() / 3, 18));
    // Backgrounds carry their label small in a corner, where the widgets drawn on them rarely are.
    const bool panel = look.shape == Shape::Panel;
    if (panel) {
        label.replace(QLatin1Char('\n'), QLatin1Char(' '));
        font.setPixelSize(qBound(6, size.height() / 10, 12));
    }
    const int align = (panel ? Qt::AlignRight | Qt::AlignBottom : Qt::AlignCenter) | Qt::TextWordWrap;
    const QRect textRect = image.rect().adjusted(panel ? 4 : 2, 1, panel ? -6 : -2, panel ? -4 : -1);
    // Shrink the label until it fits; tiny images keep only what fits.
    while (font.pixelSize() > 6
           && QFontMetrics(font).boundingRect(textRect, align, label).width()
                  > textRect.width())
        font.setPixelSize(font.pixelSize() - 1);
    p.setFont(font);
    p.setPen(look.lightness > 130 ? Qt::black : Qt::white);
    p.drawText(textRect, align, label);
    p.end();

    QDir().mkpath(QFileInfo(outFile).path());
    if (!image.save(outFile, "PNG")) {
        std::fprintf(stderr, "imagegen: cannot write %s\n", qPrintable(outFile));
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: imagegen <resources.qrc> <size table> <output folder>\n");
        return 2;
    }

    std::vector<SizeRule> rules;
    QFile table(args[2]);
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "imagegen: cannot read %s\n", qPrintable(args[2]));
        return 1;
    }
    QTextStream tableIn(&table);
    while (!tableIn.atEnd()) {
        const QString line = tableIn.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QRegularExpression(QStringLiteral("\\s+")));
        if (f.size() != 3) {
            std::fprintf(stderr, "imagegen: bad size line: %s\n", qPrintable(line));
            return 1;
        }
        rules.push_back({QRegularExpression(QRegularExpression::wildcardToRegularExpression(f[0])),
                         f[0].contains(QLatin1Char('/')), QSize(f[1].toInt(), f[2].toInt())});
    }

    QFile qrc(args[1]);
    if (!qrc.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "imagegen: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    const QRegularExpression fileEntry(QStringLiteral("<file>([^<]+\\.png)</file>"));
    int count = 0;
    auto it = fileEntry.globalMatch(QString::fromUtf8(qrc.readAll()));
    while (it.hasNext()) {
        const QString path = it.next().captured(1);
        QSize size(64, 32);
        for (const SizeRule& rule : rules) {
            if (rule.pattern.match(rule.wholePath ? path : QFileInfo(path).fileName()).hasMatch()) {
                size = rule.size;
                break;
            }
        }
        DrawImage(path, size, QDir(args[3]).filePath(path));
        ++count;
    }
    if (count == 0) {
        std::fprintf(stderr, "imagegen: no images listed in %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}

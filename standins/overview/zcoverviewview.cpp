// The overview module's window (see zcoverviewview.h).
#include "zcoverviewview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "zcoverviewcontroller.h"

namespace {
constexpr int kStripsPerRow = 16;

// The program's button faces: a faint gradient, a bevel line, light text.
const QString kButtonFaces =
    QStringLiteral("QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                   "stop:0 #34373b, stop:1 #2b2e31); color: #e8e8e8; border: 1px solid #3c4045; "
                   "border-radius: 3px; font: 11px \"Arial\"; }"
                   "QPushButton:hover { border-color: #4a4f55; }"
                   "QPushButton:pressed { background: #1f2124; padding-top: 1px; }"
                   "QPushButton:disabled { background: #26282b; color: #62676d; border-color: #303337; }");

QString Hex(uint32_t rgb)
{
    return QStringLiteral("#%1").arg(rgb & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

// Relative luminance of an sRGB colour, as contrast ratios are reckoned.
double Luminance(uint32_t rgb)
{
    auto channel = [](uint32_t value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) + 0.0722 * channel(rgb & 0xFF);
}

// Black or white text, whichever has the higher contrast on the colour (mid greens, teals and blues
// read better with black than with white). One of the two reaches 4.5:1 on any colour.
QString InkFor(uint32_t rgb)
{
    constexpr uint32_t kDark = 0x000000, kLight = 0xffffff;
    const double band = Luminance(rgb);
    const double onDark = (band + 0.05) / (Luminance(kDark) + 0.05);
    const double onLight = (Luminance(kLight) + 0.05) / (band + 0.05);
    return onDark > onLight ? Hex(kDark) : Hex(kLight);
}

class ZCOverviewMeter : public QWidget
{
public:
    explicit ZCOverviewMeter(QWidget* parent) : QWidget(parent) { setMinimumSize(14, 30); }
    // The peak line holds for this many readings, then falls this much a reading.
    static constexpr int kPeakHoldReadings = 12;
    static constexpr double kPeakFall = 0.02;

    void SetLevel(double level, bool muted)
    {
        level = std::clamp(level, 0.0, 1.0);
        double peak = m_Peak;
        int hold = m_PeakHold;
        if (level >= peak)
        {
            peak = level;
            hold = kPeakHoldReadings;
        }
        else if (hold > 0)
            --hold;
        else
            peak = std::max(level, peak - kPeakFall);
        if (level == m_Level && muted == m_bMuted && peak == m_Peak)
        {
            m_PeakHold = hold;
            return;
        }
        m_Level = level;
        m_bMuted = muted;
        m_Peak = peak;
        m_PeakHold = hold;
        update();
    }
    double Peak() const { return m_Peak; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect well = rect().adjusted(width() / 2 - 7, 2, -(width() / 2 - 7), -2);
        p.fillRect(well, QColor(0x18, 0x19, 0x1b));
        p.setPen(QColor(0x3a, 0x3d, 0x42));
        p.drawRect(well.adjusted(0, 0, -1, -1));
        // Segments of 3 px with a 1 px gap: green to the nominal level, amber above, red at the top;
        // unlit segments dim, so the scale shows when no signal does.
        const QRect inner = well.adjusted(2, 2, -2, -2);
        constexpr int kPitch = 4;
        const int segments = std::max(1, inner.height() / kPitch);
        const int lit = static_cast<int>(std::lround(m_Level * segments));
        for (int i = 0; i < segments; ++i)
        {
            const double at = (i + 1.0) / segments;
            QColor colour = at > 0.9   ? QColor(0xe0, 0x48, 0x3f)
                            : at > 0.7 ? QColor(0xf0, 0xa0, 0x30)
                                       : QColor(0x3c, 0xba, 0x6e);
            if (m_bMuted)
                colour = QColor(0x62, 0x67, 0x6d);
            if (i >= lit)
                colour = colour.darker(350);
            p.fillRect(QRect(inner.left(), inner.bottom() - (i + 1) * kPitch + 2, inner.width(), kPitch - 1), colour);
        }
        // The peak line, where the highest recent reading was.
        if (m_Peak > 0.0)
        {
            const int y = inner.bottom() - static_cast<int>(std::lround(m_Peak * segments)) * kPitch + 1;
            p.fillRect(QRect(inner.left(), std::max(inner.top(), y), inner.width(), 2), QColor(0xe8, 0xe8, 0xe8));
        }
    }

private:
    double m_Level = 0.0;
    double m_Peak = 0.0;
    int m_PeakHold = 0;
    bool m_bMuted = false;
};

// A strip's name: as much of it as the strip's width shows, cut with an ellipsis, and all of it in
// the tooltip. The strip's width never follows the name, so every strip keeps the same width.
class ZCOverviewNameLabel : public QLabel
{
public:
    explicit ZCOverviewNameLabel(QWidget* parent) : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    void SetName(const QString& name)
    {
        m_Name = name;
        Fit();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        Fit();
    }
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            Fit();
    }

private:
    void Fit()
    {
        const int room = contentsRect().width() - 2 * kInset;
        const QString shown = fontMetrics().elidedText(m_Name, Qt::ElideRight, std::max(room, 0));
        if (shown != text())
            setText(shown);
        setToolTip(shown == m_Name ? QString() : m_Name);
    }
    static constexpr int kInset = 2;  // clear of the band's rounded corners
    QString m_Name;
};

}  // namespace

// One strip: colour and name, meter, mute, and the input and output routing buttons.
class ZCOverviewStripWidget : public QFrame
{
public:
    ZCOverviewStripWidget(ZCOverviewController& controller, int place, QWidget* parent) : QFrame(parent)
    {
        const QString n = QString::number(place);
        setObjectName(QStringLiteral("OverviewStrip_") + n);
        // The strip's buttons have the program's faces: a faint gradient, a bevel line, light text.
        setStyleSheet(QStringLiteral("#OverviewStrip_%1 { background: #26292c; border: 1px solid #3a3d42; "
                                     "border-radius: 3px; }")
                          .arg(n) +
                      kButtonFaces);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(3, 3, 3, 3);
        layout->setSpacing(3);
        m_pName = new ZCOverviewNameLabel(this);
        m_pName->setObjectName(QStringLiteral("Name_") + n);
        m_pName->setAlignment(Qt::AlignCenter);
        m_pName->setFixedHeight(22);
        m_pMeter = new ZCOverviewMeter(this);
        m_pMeter->setObjectName(QStringLiteral("Meter_") + n);
        m_pMute = MakeButton(QStringLiteral("MUTE"), QStringLiteral("Mute_") + n);
        m_pIn = MakeButton(QStringLiteral("IN"), QStringLiteral("In_") + n);
        m_pOut = MakeButton(QStringLiteral("OUT"), QStringLiteral("Out_") + n);
        layout->addWidget(m_pName);
        layout->addWidget(m_pMeter, 1);
        layout->addWidget(m_pMute);
        auto* routing = new QHBoxLayout();
        routing->setSpacing(2);
        routing->addWidget(m_pIn);
        routing->addWidget(m_pOut);
        layout->addLayout(routing);
        QObject::connect(m_pMute, &QPushButton::clicked, this, [&controller, place] { controller.ToggleMute(place); });
        QObject::connect(m_pIn, &QPushButton::clicked, this,
                         [&controller, place] { controller.AskIOMenu(place, false); });
        QObject::connect(m_pOut, &QPushButton::clicked, this,
                         [&controller, place] { controller.AskIOMenu(place, true); });
    }

    void Show(const ZSOverviewStrip& strip, bool locked)
    {
        m_pName->SetName(QString::fromUtf8(strip.m_Name.c_str()));
        if (strip.m_Rgb != m_Rgb || m_pName->styleSheet().isEmpty())
        {
            m_Rgb = strip.m_Rgb;
            m_pName->setStyleSheet(QStringLiteral("background: %1; color: %2; font: bold 11px \"Arial\"; "
                                                  "border-radius: 2px;")
                                       .arg(Hex(m_Rgb), InkFor(m_Rgb)));
        }
        static_cast<ZCOverviewMeter*>(m_pMeter)->SetLevel(strip.m_Meter, strip.m_bMuted);
        const QString muteStyle = strip.m_bMuted ? QStringLiteral("background: #d03030; color: #ffffff;")
                                                 : QStringLiteral("background: #3a3d42; color: #c8c8c8;");
        if (m_pMute->styleSheet() != muteStyle)
            m_pMute->setStyleSheet(muteStyle);
        const bool known = strip.m_TrackType >= 0;
        m_pMute->setEnabled(known && !locked);
        m_pIn->setEnabled(known && !locked);
        m_pOut->setEnabled(known && !locked);
    }

private:
    QPushButton* MakeButton(const QString& text, const QString& name)
    {
        auto* button = new QPushButton(text, this);
        button->setObjectName(name);
        button->setFixedHeight(22);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    }

    ZCOverviewNameLabel* m_pName;
    QWidget* m_pMeter;
    QPushButton* m_pMute;
    QPushButton* m_pIn;
    QPushButton* m_pOut;
    uint32_t m_Rgb = 0xFFFFFFFFu;
};

ZCOverviewView::ZCOverviewView(ZCOverviewController& controller, QWidget* parent)
    : QWidget(parent),
      m_Controller(controller)
{
    setObjectName(QStringLiteral("OverviewView_%1").arg(controller.ViewNumber()));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0x1c, 0x1e, 0x21));
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(6);
    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName(QStringLiteral("OverviewStatus"));
    m_pStatus->setStyleSheet(QStringLiteral("color: #a2a7ad; font: 12px \"Arial\";"));
    m_pStatus->setFixedHeight(18);
    m_pStatus->setTextFormat(Qt::PlainText);  // the console's texts are never markup
    auto* top = new QHBoxLayout();
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_pStatus, 1);
    m_pRouteAll = new QPushButton(QStringLiteral("ROUTE ALL RACKS"), this);
    m_pRouteAll->setObjectName(QStringLiteral("RouteAllRacks"));
    m_pRouteAll->setFixedHeight(22);
    m_pRouteAll->setFocusPolicy(Qt::NoFocus);
    // Room beside its caption; the strips' narrow buttons have none to spare.
    m_pRouteAll->setStyleSheet(kButtonFaces + QStringLiteral("QPushButton { padding: 0px 8px; }"));
    connect(m_pRouteAll, &QPushButton::clicked, this, [this] { m_Controller.RouteAllRacks(); });
    top->addWidget(m_pRouteAll);
    m_pRouteAll->hide();  // until the console tells racks to route
    layout->addLayout(top);
    m_pStripArea = new QWidget(this);
    m_pGrid = new QGridLayout(m_pStripArea);
    m_pGrid->setContentsMargins(0, 0, 0, 0);
    m_pGrid->setSpacing(4);
    // Every column as wide as the others, whatever its strip shows.
    for (int column = 0; column < kStripsPerRow; ++column)
        m_pGrid->setColumnStretch(column, 1);
    layout->addWidget(m_pStripArea, 1);
    m_pEmptyNote = new QLabel(m_pStripArea);
    m_pEmptyNote->setObjectName(QStringLiteral("OverviewEmptyNote"));
    m_pEmptyNote->setAlignment(Qt::AlignCenter);
    m_pEmptyNote->setWordWrap(true);
    m_pEmptyNote->setStyleSheet(QStringLiteral("color: #a2a7ad; font: 15px \"Arial\";"));
    m_pEmptyNote->setTextFormat(Qt::PlainText);
    m_pGrid->addWidget(m_pEmptyNote, 0, 0, 1, kStripsPerRow);
    m_pEmptyNote->hide();
    m_PollTimer.setInterval(kMeterPollMs);
    connect(&m_PollTimer, &QTimer::timeout, this, [this] { Poll(); });
}

ZCOverviewView::~ZCOverviewView() = default;

void ZCOverviewView::StartPolling()
{
    m_Polls = 0;
    m_PollTimer.start();
}

void ZCOverviewView::StopPolling()
{
    m_PollTimer.stop();
}

void ZCOverviewView::Poll()
{
    if (++m_Polls % kPicturePolls == 0)
        m_Controller.AskStrips();
    else
        m_Controller.AskMeters();
}

void ZCOverviewView::Refresh()
{
    const std::vector<ZSOverviewStrip> strips = m_Controller.Model().Strips();
    const bool locked = m_Controller.IsConsoleLocked();
    while (m_Strips.size() > strips.size())
    {
        delete m_Strips.back();
        m_Strips.pop_back();
    }
    while (m_Strips.size() < strips.size())
    {
        const int place = static_cast<int>(m_Strips.size());
        auto* strip = new ZCOverviewStripWidget(m_Controller, place, m_pStripArea);
        m_pGrid->addWidget(strip, place / kStripsPerRow, place % kStripsPerRow);
        strip->show();
        m_Strips.push_back(strip);
    }
    for (std::size_t i = 0; i < strips.size(); ++i)
        m_Strips[i]->Show(strips[i], locked);
    m_pRouteAll->setEnabled(!locked);
    // With no racks on the view there is nothing the button could route.
    m_pRouteAll->setVisible(!strips.empty());
    // The console tells its channels to the first view only: another view, never told, says so
    // rather than stand empty.
    QString empty;
    const bool told = m_Controller.Model().Told();
    if (strips.empty() && told)
        empty = QStringLiteral("The console has no channels.");
    else if (strips.empty() && m_Controller.ViewNumber() != 0)
        empty = QStringLiteral("No channels on this view: the console shows its channels on MIXER1.");
    m_pEmptyNote->setText(empty);
    m_pEmptyNote->setVisible(!empty.isEmpty());
    QString status = QStringLiteral("MIXER%1  -  %2 channels").arg(m_Controller.ViewNumber() + 1).arg(strips.size());
    if (locked)
        status += QStringLiteral("  -  CONSOLE LOCKED");
    const std::string said = m_Controller.StatusText();
    if (!said.empty())
        status += QStringLiteral("  -  ") + QString::fromUtf8(said.c_str());
    m_pStatus->setText(status);
}

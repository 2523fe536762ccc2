// Writes PNGs of the name, number, notes and hover widgets and of the processor-load meters, each
// in its states side by side, of the about and progress dialogs, and of toasts stacked in the corner of
// the screen's work area, so a person can look at them. Meant to run
// under a virtual X server:
//   xvfb-run -a <build>/bin/mixergui_widgets_screenshots <output folder>
#include "zcaboutdialog.h"
#include "zccontinouscontrol.h"
#include "zccustomlabel.h"
#include "zccustommultilinetextedit.h"
#include "zchoverawarewidget.h"
#include "zcinlinetextedit.h"
#include "zcmeterwithpeak.h"
#include "zcprogressdlg.h"
#include "zcqttoastcenter.h"
#include "zcscreenshots.h"

#include "zcfakemainwnd.h"
#include "zctoastrequest.h"
#include "zsmixerparambasic.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Poses widgets and dialogs in chosen states and writes each picture as a PNG into the folder
// named on the command line. Widgets stand in the captioned cells of a Sheet; main fills one sheet
// per topic, brings the widgets into their states with values, sent mouse events or focus, and
// then saves the whole sheet. Dialogs are saved directly, while toasts are painted together into
// one picture. All results meet in one flag that decides the exit code, so a failed picture does
// not stop the later ones.
const char kSheetStyle[] =
    "#Sheet { background-color: #1b1d1f; } QLabel#Caption { color: #a2a7ad; font: 12px \"Liberation Sans\"; }";
// The read-only border has the colour of the field's background: it cannot be seen but keeps its 1
// px, so text stands at the same place in read-only and editable fields.
const char kFieldStyle[] =
    "QLineEdit, QTextEdit { background-color: #24272a; color: #e8e8e8; border: 1px solid #3c4045; "
    "font: 13px \"Liberation Sans\"; selection-background-color: #f0a030; selection-color: #1b1d1f; }"
    "QLineEdit[readOnly=\"true\"] { border: 1px solid #24272a; }"
    "QLabel { color: #e8e8e8; font: 13px \"Liberation Sans\"; }";

bool Save(QWidget& widget, const QString& file)
{
    return SaveWidgetScreenshot(widget, file);
}

// Sends the event straight to the widget, so its handler has run when this returns and no real
// pointer is needed. A release reports no button as still held, as Qt does; the other types report
// the button itself.
void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button)
{
    const QPoint local(5, 5);
    QMouseEvent e(type, local, w->mapToGlobal(local), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Follows the order in which Qt delivers a double click: the second press arrives as
// MouseButtonDblClick, not as another MouseButtonPress.
void DoubleClick(QWidget* w)
{
    Mouse(w, QEvent::MouseButtonPress, Qt::LeftButton);
    Mouse(w, QEvent::MouseButtonRelease, Qt::LeftButton);
    Mouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton);
    Mouse(w, QEvent::MouseButtonRelease, Qt::LeftButton);
}

// A dark sheet with one captioned cell per state.
class Sheet : public QWidget
{
public:
    explicit Sheet(int columns) : m_columns(columns)
    {
        // The background rule selects this name, so it colours the sheet and not the widgets in
        // it.
        setObjectName(QStringLiteral("Sheet"));
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QLatin1String(kSheetStyle) + QLatin1String(kFieldStyle));
        m_grid = new QGridLayout(this);
        m_grid->setContentsMargins(16, 16, 16, 16);
        m_grid->setHorizontalSpacing(24);
        m_grid->setVerticalSpacing(6);
    }

    // Puts the widget in the next cell, filling rows from the left, and makes it a child of the
    // sheet. A cell takes two grid rows, caption above widget: with 3 columns the fifth widget
    // (m_count 4) has its caption in row 2, column 1, and itself in row 3. The widget is returned
    // so that its state can be set afterwards.
    template <typename W>
    W* Add(const QString& caption, W* widget)
    {
        const int row = (m_count / m_columns) * 2;
        const int column = m_count % m_columns;
        auto* label = new QLabel(caption, this);
        label->setObjectName(QStringLiteral("Caption"));
        m_grid->addWidget(label, row, column);
        widget->setParent(this);
        m_grid->addWidget(widget, row + 1, column, Qt::AlignLeft | Qt::AlignTop);
        // Each call sets the minimum anew, so the last widget of a row decides it: heights 22, 22
        // and then 70 leave 82.
        m_grid->setRowMinimumHeight(row + 1, widget->height() + 12);
        ++m_count;
        return widget;
    }

private:
    int m_columns;
    int m_count = 0;
    QGridLayout* m_grid;
};

// Fixes the size before the widget enters a sheet: height() is then already right when Add reads
// it for the row, and the layout cannot stretch the widget.
template <typename W>
W* Sized(W* widget, int width, int height)
{
    widget->setFixedSize(width, height);
    return widget;
}

// Stands in for the engine behind the about dialog: it answers the versions parameter and returns
// -1 for other types. The type number is what justifies the cast, so it has to be checked first.
class VersionsMainWnd : public ZCFakeMainWnd
{
public:
    int GetMixerParam(tqMixerNS::ZSMixerParam* param) override
    {
        if (param->m_Type != 7026)
            return -1;
        auto* v = static_cast<tqMixerNS::ZSMixerParamVersions*>(param);
        v->m_AppVersion = "12.3.0.112";
        v->m_DriverVersion = "12.3.0";
        return 0;
    }
};

// The toasts are windows of their own at screen positions: the picture is the corner of the work
// area that holds them, each drawn where the centre placed it, newer ones over older ones.
bool SaveToastStack(const ZCQtToastCenter& center, const QString& file)
{
    // Runs a real event loop for 150 ms, so that timers and posted events of the toasts are
    // handled before their geometry is read.
    QEventLoop settle;
    QTimer::singleShot(150, &settle, &QEventLoop::quit);
    settle.exec();
    QRect region;
    for (QWidget* toast : center.GetToasts())
        region |= toast->geometry();
    // Leaves a 16 px margin on each side. The same corner is the origin for drawing: if the
    // leftmost toast stands at x 1000, the region begins at 984 and that toast is drawn at x 16.
    region.adjust(-16, -16, 16, 16);
    QPixmap picture(region.size());
    picture.fill(QColor(0x3a, 0x3f, 0x45));
    QPainter painter(&picture);
    for (QWidget* toast : center.GetToasts())
        toast->render(&painter, toast->pos() - region.topLeft());
    // The painter has to let go of the pixmap before it is saved.
    painter.end();
    const bool ok = !region.isEmpty() && picture.save(file, "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(file));
    return ok;
}

const QString kLongName = QStringLiteral("Lead Vocal Microphone Left");

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString folder;
    if (const int code = ScreenshotFolderFromArgs(argc, argv, &folder))
        return code;
    const QDir out(folder);
    bool ok = true;

    // Names, numbers and notes.
    Sheet text(3);
    auto* plain = text.Add(QStringLiteral("In-line name, read-only"), Sized(new ZCInLineTextEdit, 180, 26));
    plain->SetFullText(QStringLiteral("Kick In"));
    auto* shortened = text.Add(QStringLiteral("In-line name, shortened to fit"), Sized(new ZCInLineTextEdit, 110, 26));
    shortened->SetShorteningEnabled(true);
    auto* editing =
        text.Add(QStringLiteral("In-line name, editing (double click)"), Sized(new ZCInLineTextEdit, 180, 26));
    editing->SetFullText(kLongName);
    auto* number = text.Add(QStringLiteral("Drag number, 0 to 10 dB"), Sized(new ZCContinousControl, 80, 26));
    number->SetRange(0, 10, 0.5, 1);
    number->SetValue(6.5);
    auto* typed = text.Add(QStringLiteral("Drag number, typing"), Sized(new ZCContinousControl, 80, 26));
    typed->SetRange(-90, 10, 1, 0);
    typed->SetValue(-12);
    auto* label = text.Add(QStringLiteral("Label, shortened"), Sized(new ZCCustomLabel, 110, 22));
    label->SetShorteningEnabled(true);
    auto* pressed = text.Add(QStringLiteral("Label, pressed: whole name"), Sized(new ZCCustomLabel, 110, 22));
    pressed->SetShorteningEnabled(true);
    auto* accented = text.Add(QStringLiteral("Label, non-ASCII: never cut"), Sized(new ZCCustomLabel, 110, 22));
    accented->SetShorteningEnabled(true);
    auto* notes = text.Add(QStringLiteral("Notes (limit 1024)"), Sized(new ZCCustomMultiLineTextEdit, 220, 70));
    notes->SetMaxLength(ZCCustomMultiLineTextEdit::kNotesMaxLength);
    notes->setPlainText(QStringLiteral("Band change after song 4.\nSwap the wireless packs."));

    text.resize(text.sizeHint());
    text.show();  // real widths before the names are fitted
    QApplication::processEvents();
    shortened->SetFullText(kLongName);
    DoubleClick(editing);
    DoubleClick(typed);
    label->SetFullText(kLongName);
    pressed->SetFullText(kLongName);
    // No release follows, so the label is still pressed when the picture is taken.
    Mouse(pressed, QEvent::MouseButtonPress, Qt::LeftButton);
    accented->SetFullText(QStringLiteral("Chœur Soprano Gauche"));
    text.hide();
    // Save stands left of the && so that it runs even after an earlier failure; with ok first, one
    // failed picture would skip the rest.
    ok = Save(text, out.filePath(QStringLiteral("widgets_text.png"))) && ok;

    // Hover-aware entries, as the device menus use them.
    Sheet hover(2);
    const QString entryBase = QStringLiteral("QLabel { padding: 6px 20px 6px 8px; font: 13px \"Liberation Sans\"; }");
    ZCHoverAwareWidget* entries[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        auto* entry =
            hover.Add(i == 0 ? QStringLiteral("Entry, pointer away") : QStringLiteral("Entry, pointer over (focus)"),
                      Sized(new ZCHoverAwareWidget, 200, 32));
        auto* layout = new QVBoxLayout(entry);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new QLabel(QStringLiteral("Identify Device"), entry));
        entry->setAttribute(Qt::WA_StyledBackground);
        entry->setProperty("hover_style",
                           entryBase + QStringLiteral("ZCHoverAwareWidget { background-color: #2f3236; border-left: "
                                                      "3px solid #f0a030; } QLabel { color: #e8e8e8; }"));
        // The left border is as wide as in the hover style but has the background's colour, so the
        // text does not shift between the two looks.
        entry->setProperty("nonhover_style",
                           entryBase + QStringLiteral("ZCHoverAwareWidget { background-color: #24272a; border-left: "
                                                      "3px solid #24272a; } QLabel { color: #a2a7ad; }"));
        // Both entries start with the pointer-away look; the focus given below is what sets the
        // second one apart.
        entry->setStyleSheet(entry->property("nonhover_style").toString());
        entries[i] = entry;
    }
    hover.show();
    // Keyboard focus takes effect in the active window, so the sheet is activated, and the events
    // of that handled, before an entry gets the focus.
    QApplication::setActiveWindow(&hover);
    QApplication::processEvents();
    entries[1]->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    // Save shows what is shown already: the focus stays for the grab.
    ok = Save(hover, out.filePath(QStringLiteral("widgets_hover.png"))) && ok;

    // Processor-load meters: colours by load, held peaks, layouts.
    Sheet meters(4);
    struct Loads
    {
        const char* caption;
        uint32_t value[4];
        uint32_t peak[4];
        int layout;
    } kLoads[] = {
        {"Idle (all 0)", {0, 0, 0, 0}, {0, 0, 0, 0}, 0},
        {"Green 40/60/75/90", {40, 60, 75, 90}, {55, 70, 80, 92}, 0},
        {"Orange 91-95, peak amber", {91, 93, 95, 92}, {93, 95, 95, 94}, 0},
        {"Red >95, peak red; 150 shows 93", {96, 99, 150, 97}, {98, 99, 150, 99}, 0},
        {"Layout 1: three cores", {30, 50, 70, 0}, {40, 60, 80, 0}, 1},
        {"Layout 3: one core", {50, 0, 0, 0}, {96, 0, 0, 0}, 3},
        {"Held peak over a low load", {10, 12, 8, 15}, {10, 12, 8, 15}, 0},
        {"Layout -1: hidden", {50, 50, 50, 50}, {60, 60, 60, 60}, -1},
    };
    // The clock of every meter on this sheet. Nothing advances it, so no time passes between
    // feeding a meter and taking the picture, and a held peak cannot run out meanwhile.
    int64_t now = 0;
    for (const Loads& l : kLoads)
    {
        auto* meter = meters.Add(QString::fromLatin1(l.caption), new ZCMeterWithPeak(nullptr, [&now] { return now; }));
        // Compares pointers, not text: it holds for element 6 of kLoads alone, the held-peak row.
        // A row inserted before that one would shift the index.
        if (l.caption == kLoads[6].caption)
        {
            // A first feed with high peaks, 97, 87, 77 and 67, gives the meters something to hold;
            // the row's own low values, 10, 12, 8 and 15, follow below.
            for (int n = 0; n < 4; ++n)
                meter->SetCPUControls(n, 90, 97 - n * 10);
        }
        for (int n = 0; n < 4; ++n)
            meter->SetCPUControls(n, l.value[n], l.peak[n]);
        meter->SetMeterLayout(l.layout);
    }
    ok = Save(meters, out.filePath(QStringLiteral("widgets_meters.png"))) && ok;

    // The about dialog with the versions the engine reports.
    VersionsMainWnd wnd;
    ZCAboutDialog about(nullptr, &wnd, QStringLiteral("/Resources/Images/AboutDialog_KQ"),
                        QStringLiteral("QUORVEL KQ4 Version"), QStringLiteral("./Documents"),
                        QStringLiteral("Quorvel KQ4 User Guide.pdf"),
                        QStringLiteral("Quorvel KQ4 Quick Start Guide.pdf"));
    ok = Save(about, out.filePath(QStringLiteral("about_dialog.png"))) && ok;

    // The progress dialog of a session load, part way.
    ZCProgressDlg progress;
    progress.SetTitle(QStringLiteral("Loading Session"));
    progress.Begin(1);
    progress.SetHidden(false);
    progress.UpdateDlgProgress(1, 40);
    ok = Save(progress, out.filePath(QStringLiteral("progress_dialog.png"))) && ok;
    progress.hide();

    // Three toasts of the engine stacked in the work area's bottom-right corner, oldest at the
    // bottom: a question, a notice with one button, and a second question.
    ZCFakeMainWnd toastWnd;
    ZCQtToastCenter toasts(&toastWnd);
    // Each request is destroyed at the end of its statement, so nothing may refer to it once
    // PoseToast has returned. The order of the calls is the order of age in the stack.
    toasts.PoseToast(*MakeToastRequest("daw-sync", "DAW Sync", "Follow the DAW's transport?", {"Yes", "No"}, 1));
    toasts.PoseToast(*MakeToastRequest("firmware", "Firmware", "New firmware found for I/O Box 2.", {"ok"}, 2));
    toasts.PoseToast(*MakeToastRequest("rate", "Sample Rate", "Switch the server to 96 kHz?", {"Yes", "No"}, 3));
    ok = SaveToastStack(toasts, out.filePath(QStringLiteral("toasts_stacked.png"))) && ok;
    return ok ? 0 : 1;
}

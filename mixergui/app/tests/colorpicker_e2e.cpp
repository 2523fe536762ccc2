// The track colour picker in the running program: its own main road builds the window against the
// simulated console in a fresh home, and a driver acts as the user on a virtual X display with real
// pointer clicks (xdotool). It opens the picker from the preset menu's "Set Channel Color", sees
// the palette and the channel's name, clicks a colour and sees the console show it and the top
// bar's channel name take it on; Cancel puts the starting colour back and leaves the scene clean.
// A colour then chosen for the input with OK shows on its strip on MIXER1 too. Then the talkback is made the current channel with its top-bar button, and the picker opened
// again takes it up by its name; a colour chosen with OK is its track colour, and the scene is
// changed.
// It needs an X display: xvfb-run -a -s "-screen 0 1280x800x24" colorpicker_e2e <folder>
#include "itopbar.h"
#include "zccolorpickerdlg.h"
#include "zce2edriver.h"
#include "zce2emain.h"
#include "zcmixerappmainwnd.h"
#include "zcqcustompushbutton.h"
#include "zctopbar_kq.h"
#include "zctopbarbtnpanel.h"
#include "zemixerparamtype.h"
#include "zsmixercontrol.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using e2e::Click;
using e2e::MenuEntry;
using e2e::MixerMainWindow;

QString g_Folder;
const QString kColourEntry = QStringLiteral("Set Channel Color");
// The first input is current when the program starts; the talkback button selects the talkback.
const tqMixerNS::ZSTrackID kInput(0, 0);
const tqMixerNS::ZSTrackID kTalkback(8, 0);
constexpr int kMixer1Tab = 0;

ZCTopBar_KQ* TopBar()
{
    ZCMixerAppMainWnd* wnd = MixerMainWindow();
    return wnd ? dynamic_cast<ZCTopBar_KQ*>(wnd->Services().GetTopBar()) : nullptr;
}

QMenu* PresetMenu()
{
    ZCTopBar_KQ* bar = TopBar();
    return bar ? bar->GetPresetMenu() : nullptr;
}

ZCColorPickerDlg* Picker()
{
    return e2e::VisibleTopLevel<ZCColorPickerDlg>();
}

// The track's colour as the console answers it; -1 when the read fails.
double ConsoleColour(const tqMixerNS::ZSTrackID& track)
{
    tqMixerNS::ZSMixerControl colour;
    colour.SetTrackID(track);
    colour.m_ControlRef.m_Section = 18;
    ZCMixerAppMainWnd* wnd = MixerMainWindow();
    return wnd && wnd->Services().GetMixerStruct(&colour) == 0 ? colour.m_Value : -1.0;
}

int SceneDirty()
{
    tqMixerNS::ZSMixerParam dirty(tqMixerNS::eMixerParamType_SceneDirty);
    ZCMixerAppMainWnd* wnd = MixerMainWindow();
    return wnd && wnd->Services().GetMixerParam(&dirty) == 0 ? dirty.m_Value : -1;
}

// The palette entry's colour as a style sheet names it.
QString Rgb(std::size_t index)
{
    ZCColorPickerDlg* dialog = Picker();
    if (!dialog || index >= dialog->Palette().size())
        return QString();
    const ZCColorPickerDlg::ZSPaletteColour& c = dialog->Palette()[index];
    return QStringLiteral("rgb(%1, %2, %3)").arg(c.m_Red).arg(c.m_Green).arg(c.m_Blue);
}

// The top bar's channel name stands on that colour.
bool TopBarShows(const QString& rgb)
{
    ZCTopBar_KQ* bar = TopBar();
    return bar && !rgb.isEmpty() && bar->Form().ChannelFrame->styleSheet().contains(rgb);
}

// The overview page's strip at this place stands on the colour: a pixel of its name band clear of
// the name's text.
bool OverviewStripShows(int place, const QColor& colour)
{
    // The overview module's view, wherever the page holds it: the shown one.
    QWidget* name = nullptr;
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == QStringLiteral("Name_%1").arg(place) && widget->isVisible())
            name = widget;
    if (!name)
        return false;
    const QPoint at = name->mapToGlobal(QPoint(4, name->height() / 2));
    const QImage screen = e2e::Screen();
    return screen.valid(at) && QColor(screen.pixel(at)) == colour;
}

bool OpenPicker()
{
    ZCTopBar_KQ* bar = TopBar();
    return bar && Click(bar->Form().PresetBtn);
}

bool ClickColourEntry()
{
    QMenu* menu = PresetMenu();
    QAction* entry = MenuEntry(menu, kColourEntry);
    return entry && Click(menu, menu->actionGeometry(entry).center());
}

bool ClickButton(const char* name)
{
    ZCColorPickerDlg* dialog = Picker();
    QPushButton* button = dialog ? dialog->findChild<QPushButton*>(QLatin1String(name)) : nullptr;
    return button && Click(button);
}

bool ClickColour(std::size_t index)
{
    ZCColorPickerDlg* dialog = Picker();
    return dialog && index < static_cast<std::size_t>(dialog->Buttons().size()) &&
           Click(dialog->Buttons()[static_cast<int>(index)]);
}

// The picker is up on the track, shows every palette entry in its colour and the channel's name on
// its colour.
bool PickerReady(const tqMixerNS::ZSTrackID& track, const QString& name)
{
    ZCColorPickerDlg* dialog = Picker();
    if (!dialog || dialog->Palette().empty() || dialog->CurrentTrack() != track)
        return false;
    for (std::size_t i = 0; i < dialog->Palette().size(); ++i)
        if (!dialog->Buttons()[static_cast<int>(i)]->styleSheet().contains(Rgb(i)) ||
            !dialog->Buttons()[static_cast<int>(i)]->text().isEmpty())
            return false;
    const QLabel* label = dialog->findChild<QLabel*>(QStringLiteral("m_pChannelInfoLabel"));
    return label && label->text() == name && label->styleSheet().contains(Rgb(dialog->StartingColour()));
}

struct ZSRun
{
    double m_Start = -1.0;  // the input's colour before the picker opened
    double m_TalkbackStart = -1.0;
    std::size_t m_Preview = 0;
    std::size_t m_Chosen = 0;
    QString m_StartRgb;
    QString m_ChosenRgb;
    std::size_t m_InputChosen = 0;  // the input's colour chosen with OK
    QString m_InputChosenRgb;
    QColor m_InputChosenColour;
};

void StartDriver()
{
    auto run = std::make_shared<ZSRun>();
    std::vector<e2e::Step> steps = {
        {QStringLiteral("the window is up against the console with the first input current and the scene clean"),
         [run] {
             if (!MixerMainWindow() || !MixerMainWindow()->IsEngineReady() || !TopBar() ||
                 !TopBar()->Form().PresetBtn->isVisible() || SceneDirty() != 0)
                 return false;
             run->m_Start = ConsoleColour(kInput);
             return run->m_Start >= 0.0;
         },
         QString(), [] { return OpenPicker(); }},
        {QStringLiteral("the preset menu offers the channel colour"),
         [] { return MenuEntry(PresetMenu(), kColourEntry) != nullptr; }, QString(), [] { return ClickColourEntry(); }},
        {QStringLiteral("the picker shows the palette and the channel's name on its colour"),
         [run] {
             if (!PickerReady(kInput, QStringLiteral("Ch 1")))
                 return false;
             const std::size_t start = static_cast<std::size_t>(run->m_Start);
             const std::size_t count = Picker()->Palette().size();
             run->m_StartRgb = Rgb(start);
             run->m_Preview = (start + 3) % count;
             return Picker()->StartingColour() == start &&
                    Picker()->Buttons()[static_cast<int>(start)]->styleSheet().contains(QLatin1String("white")) &&
                    TopBarShows(run->m_StartRgb);
         },
         QStringLiteral("picker.png"), [run] { return ClickColour(run->m_Preview); }},
        {QStringLiteral("the clicked colour is shown on the console and the top bar, the scene still clean"),
         [run] {
             return ConsoleColour(kInput) == static_cast<double>(run->m_Preview) && TopBarShows(Rgb(run->m_Preview)) &&
                    SceneDirty() == 0;
         },
         QStringLiteral("picker_preview.png"), [] { return ClickButton("m_pBtnCancel"); }},
        {QStringLiteral("Cancel put the starting colour back and left the scene clean"),
         [run] {
             return !Picker() && ConsoleColour(kInput) == run->m_Start && TopBarShows(run->m_StartRgb) &&
                    SceneDirty() == 0;
         },
         QStringLiteral("picker_cancelled.png"), [] { return OpenPicker(); }},
        {QStringLiteral("the preset menu is open for the input again"),
         [] { return MenuEntry(PresetMenu(), kColourEntry) != nullptr; }, QString(), [] { return ClickColourEntry(); }},
        {QStringLiteral("the picker is up on the input again"),
         [run] {
             if (!PickerReady(kInput, QStringLiteral("Ch 1")))
                 return false;
             run->m_InputChosen = (static_cast<std::size_t>(run->m_Start) + 10) % Picker()->Palette().size();
             run->m_InputChosenRgb = Rgb(run->m_InputChosen);
             const ZCColorPickerDlg::ZSPaletteColour& c = Picker()->Palette()[run->m_InputChosen];
             run->m_InputChosenColour = QColor(c.m_Red, c.m_Green, c.m_Blue);
             return true;
         },
         QString(), [run] { return ClickColour(run->m_InputChosen); }},
        {QStringLiteral("the input's new colour is marked"),
         [run] { return Picker() && Picker()->SelectedColour() == run->m_InputChosen; }, QString(),
         [] { return ClickButton("m_pBtnOK"); }},
        {QStringLiteral("OK made it the input's colour, on the console and the top bar"),
         [run] {
             return !Picker() && ConsoleColour(kInput) == static_cast<double>(run->m_InputChosen) &&
                    TopBarShows(run->m_InputChosenRgb);
         },
         QString(), [] { return TopBar() && Click(TopBar()->GetTabButtonPanel()->Button(kMixer1Tab)); }},
        {QStringLiteral("MIXER1 shows the input's strip on its new colour"),
         [run] { return OverviewStripShows(0, run->m_InputChosenColour); }, QStringLiteral("mixer1_colour.png"),
         [] { return TopBar() && Click(TopBar()->Form().ShowTalkBackBtn); }},
        {QStringLiteral("the talkback is the current channel"),
         [run] {
             ZCTopBar_KQ* bar = TopBar();
             run->m_TalkbackStart = ConsoleColour(kTalkback);
             return bar && bar->GetCurrentChannelName() == QLatin1String("Talk 1") && run->m_TalkbackStart >= 0.0;
         },
         QString(), [] { return OpenPicker(); }},
        {QStringLiteral("the preset menu is open again"),
         [] { return MenuEntry(PresetMenu(), kColourEntry) != nullptr; }, QString(), [] { return ClickColourEntry(); }},
        {QStringLiteral("the picker is up again on the talkback, by its name and colour"),
         [run] {
             if (!PickerReady(kTalkback, QStringLiteral("Talk 1")))
                 return false;
             const std::size_t start = static_cast<std::size_t>(run->m_TalkbackStart);
             run->m_Chosen = (start + 5) % Picker()->Palette().size();
             run->m_ChosenRgb = Rgb(run->m_Chosen);
             return Picker()->StartingColour() == start;
         },
         QString(), [run] { return ClickColour(run->m_Chosen); }},
        {QStringLiteral("the chosen colour is marked and shown"),
         [run] {
             return Picker() && Picker()->SelectedColour() == run->m_Chosen &&
                    ConsoleColour(kTalkback) == static_cast<double>(run->m_Chosen);
         },
         QStringLiteral("picker_chosen.png"), [] { return ClickButton("m_pBtnOK"); }},
        {QStringLiteral("OK made the chosen colour the talkback's, changed the scene and left the input alone"),
         [run] {
             return !Picker() && ConsoleColour(kTalkback) == static_cast<double>(run->m_Chosen) && SceneDirty() == 1 &&
                    ConsoleColour(kInput) == static_cast<double>(run->m_InputChosen) && TopBarShows(run->m_ChosenRgb);
         },
         QStringLiteral("picker_done.png"), [] { return true; }},
    };
    new e2e::Driver(g_Folder, QStringLiteral("colorpicker"), std::move(steps));
}

}  // namespace

// The console starts from its fixture, not from the colours an earlier run set.
KQ4_E2E_PROGRAM_IN_FRESH_HOME(StartDriver, g_Folder)

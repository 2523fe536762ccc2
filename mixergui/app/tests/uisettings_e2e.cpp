// The U/I SETTINGS page and the set-up wizard in the running program: its own main road builds the
// window against the simulated console, and a driver that starts with the application acts as the
// user with real pointer clicks on a virtual X display. Run with phase "set" it changes the delay
// unit and a mixer-window switch on the page, assigns MuteALL to user key 3 from its function box
// and presses that key on the page: the console keeps the settings and mutes all outputs. Run
// again with phase "restart" (a new program and a new console over the same home) the page shows
// the kept settings; then the wizard is started from the inventory page's rescan and answered page
// by page with the pointer until its end, and the console has every answer. The phase comes from
// KQ4_UI_E2E_PHASE. The console is the shipped "wizard" fixture, whose program offers the wizard.
// It needs an X display: xvfb-run -a -s "-screen 0 1280x800x24" uisettings_e2e <folder>
#include "simcontrolwrites.h"
#include "simenginemodule.h"
#include "simsetuptestsupport.h"
#include "zce2edriver.h"
#include "zce2emain.h"
#include "zcmixerappmainwnd.h"
#include "zcqcustompushbutton.h"
#include "zcuisettingstab.h"
#include "zcuserkeyhandler.h"
#include "zcwizarddialog.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using e2e::MixerMainWindow;

QString g_Folder;
const ZTControlRef kMuteAll{16, 1, 7, -1, -1, 11};

ZCSimSetupTestApi* Setup()
{
    return SimSetupApi(ZCSimEngineModule::Get().Api());
}

double Stored(int index)
{
    double value = -1.0;
    return Setup() && Setup()->StoredSetupValue(index, value) ? value : -1.0;
}

ZCUISettingsTab* Page()
{
    ZCMixerAppMainWnd* wnd = MixerMainWindow();
    auto* page = wnd ? wnd->findChild<ZCUISettingsTab*>(QStringLiteral("UISettingsTab")) : nullptr;
    return page && page->isVisible() ? page : nullptr;
}

template <class T>
T* PageWidget(const char* name)
{
    return Page() ? Page()->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

bool Checked(const char* name)
{
    auto* button = PageWidget<QRadioButton>(name);
    return button && button->isVisible() && button->isChecked();
}

bool ClickCaption(QWidget* root, const char* caption)
{
    QAbstractButton* button = root ? e2e::FindButton(root, QString::fromLatin1(caption)) : nullptr;
    return button && e2e::Click(button);
}

QMenu* KeyMenu()
{
    ZCUserKeyHandler* handler = MixerMainWindow() ? MixerMainWindow()->Services().GetUserKeyHandler() : nullptr;
    QMenu* menu = handler ? handler->KeyMenu() : nullptr;
    return menu && menu->isVisible() ? menu : nullptr;
}

QAction* MenuEntry(const char* text)
{
    if (QMenu* menu = KeyMenu())
        for (QAction* action : menu->actions())
            if (action->text() == QString::fromLatin1(text))
                return action;
    return nullptr;
}

ZCWizardDialog* Wizard()
{
    return e2e::VisibleTopLevel<ZCWizardDialog>();
}

bool WizardOn(int page)
{
    return Wizard() && Wizard()->GetCurrentPage() == page;
}

// Whether the wizard's progress page has offered its Cancel. The console ends that page by itself
// once the devices are assigned, a moment after it enables Cancel, and a loaded machine can let
// the whole moment pass between two looks of the driver: the offer is noted when it happens.
bool g_bCancelOffered = false;

class ZCCancelOfferWatch : public QObject
{
public:
    explicit ZCCancelOfferWatch(ZCWizardDialog* wizard) : QObject(wizard), m_pWizard(wizard)
    {
        for (ZCWizardPushButton* button : wizard->findChildren<ZCWizardPushButton*>())
            button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange && m_pWizard->GetCurrentPage() == ZCWizardDialog::ePageProgress &&
            !m_pWizard->GetPageButtons().isEmpty() && watched == m_pWizard->GetPageButtons().at(0) &&
            m_pWizard->GetPageButtons().at(0)->isEnabled())
            g_bCancelOffered = true;
        return false;
    }

private:
    ZCWizardDialog* m_pWizard;
};

// The wizard's button of this id on its current page, clicked with the pointer.
bool ClickWizardButton(uint32_t id)
{
    if (!Wizard())
        return false;
    for (ZCWizardPushButton* button : Wizard()->GetPageButtons())
        if (button->property("buttonId").toUInt() == id && button->isEnabled())
            return e2e::Click(button);
    return false;
}

e2e::Step Step(const char* what, std::function<bool()> until, std::function<bool()> then, const char* shot = "",
               bool settle = true)
{
    return {QString::fromUtf8(what), std::move(until), QString::fromLatin1(shot), std::move(then), settle};
}

std::vector<e2e::Step> OpenPage()
{
    return {
        Step(
            "the window is up against the console",
            [] { return MixerMainWindow() && MixerMainWindow()->IsEngineReady(); },
            [] { return ClickCaption(MixerMainWindow(), "SETUP"); }),
        Step(
            "the SETUP tab is open", [] { return e2e::FindButton(MixerMainWindow(), QStringLiteral("U/I SETTINGS")); },
            [] { return ClickCaption(MixerMainWindow(), "U/I SETTINGS"); }),
    };
}

std::vector<e2e::Step> SetSteps()
{
    std::vector<e2e::Step> steps = OpenPage();
    steps.push_back(Step(
        "the page shows the console's values",
        [] {
            return Checked("m_pDelayUnitMilliSecondsRadioBtn") &&
                   PageWidget<QLineEdit>("m_pSpeedOfSound")->text() == QLatin1String("343.0");
        },
        [] { return e2e::Click(PageWidget<QRadioButton>("m_pDelayUnitFeetRadioBtn")); }, "page.png"));
    steps.push_back(Step(
        "the console keeps feet, and the page shows the console's answer",
        [] { return Stored(34) == 1.0 && Stored(33) == 0.0 && Checked("m_pDelayUnitFeetRadioBtn"); },
        [] { return e2e::Click(PageWidget<QRadioButton>("m_pLayersStickyModeRadioButton")); }));
    steps.push_back(Step(
        "the console keeps the mixer modes latched",
        [] { return Stored(38) == 1.0 && Checked("m_pLayersStickyModeRadioButton"); },
        [] { return e2e::Click(Page()->GetFunctionBox(2)); }));
    steps.push_back(Step(
        "key 3's function menu is open", [] { return MenuEntry("MuteALL") != nullptr; },
        [] {
            QMenu* menu = KeyMenu();
            return e2e::ClickAt(menu->mapToGlobal(menu->actionGeometry(MenuEntry("MuteALL")).center()));
        },
        "keymenu.png"));
    steps.push_back(Step(
        "key 3 is MuteALL in the program, on the console and on the page",
        [] {
            const std::vector<uint8_t> stored = ZCSimEngineModule::Get().Api()->StoredUserKey(2);
            int32_t function = 0;
            if (stored.size() == 146)
                std::memcpy(&function, stored.data(), 4);
            return function == 26 && !KeyMenu() && !Page()->GetFunctionBox(2)->text().isEmpty() &&
                   SimControlValues(*ZCSimEngineModule::Get().Api(), kMuteAll).empty();
        },
        [] { return e2e::Click(Page()->GetUserButton(2)); }, "key.png"));
    steps.push_back(Step(
        "pressing the key on the page muted all outputs on the console",
        [] { return !SimControlValues(*ZCSimEngineModule::Get().Api(), kMuteAll).empty(); }, [] { return true; }));
    return steps;
}

std::vector<e2e::Step> RestartSteps()
{
    std::vector<e2e::Step> steps = OpenPage();
    steps.push_back(Step(
        "after the restart the page shows what the console kept",
        [] {
            return Checked("m_pDelayUnitFeetRadioBtn") && !Checked("m_pDelayUnitMilliSecondsRadioBtn") &&
                   Checked("m_pLayersStickyModeRadioButton");
        },
        [] { return ClickCaption(MixerMainWindow(), "SYSTEM INVENTORY"); }, "kept.png"));
    steps.push_back(Step(
        "the inventory offers the rescan",
        [] {
            auto* rescan = MixerMainWindow()->findChild<QPushButton*>(QStringLiteral("m_pRescanBtn"));
            return rescan && rescan->isVisible();
        },
        [] { return e2e::Click(MixerMainWindow()->findChild<QPushButton*>(QStringLiteral("m_pRescanBtn"))); }));
    steps.push_back(Step(
        "the rescan asks how",
        [] { return e2e::FindButton(QApplication::activeModalWidget(), QStringLiteral("Add Devices")); },
        [] { return ClickCaption(QApplication::activeModalWidget(), "Add Devices"); }));
    steps.push_back(Step(
        "the wizard asks which network",
        [] { return WizardOn(ZCWizardDialog::ePageChoice) && Wizard()->GetComboBox()->count() > 2; },
        [] { return e2e::Click(Wizard()->GetComboBox()); }, "wizard_choice.png"));
    steps.push_back(Step(
        "the list of networks is open",
        [] {
            QAbstractItemView* view = Wizard() ? Wizard()->GetComboBox()->view() : nullptr;
            return view && view->isVisible();
        },
        [] {
            QAbstractItemView* view = Wizard()->GetComboBox()->view();
            const QRect item = view->visualRect(view->model()->index(2, 0));
            return e2e::ClickAt(view->viewport()->mapToGlobal(item.center()));
        }));
    steps.push_back(Step(
        "the second network is chosen",
        [] {
            return Wizard() && Wizard()->GetComboBox()->currentIndex() == 2 &&
                   Wizard()->GetPageButtons().at(0)->isEnabled();
        },
        [] {
            new ZCCancelOfferWatch(Wizard());
            return ClickWizardButton(ZCWizardDialog::eButtonNext);
        }));
    // Nobody clicks: the console reports the devices assigned and the wizard goes on by itself.
    steps.push_back(Step(
        "the devices are being assigned and Cancel is offered", [] { return g_bCancelOffered; }, [] { return true; },
        "", false));
    steps.push_back(Step(
        "the devices are assigned: the wizard asks whether to patch the device",
        [] { return WizardOn(ZCWizardDialog::ePageQuestion); },
        [] { return ClickWizardButton(ZCWizardDialog::eButtonNo); }, "wizard_question.png"));
    steps.push_back(Step(
        "the wizard says the system is ready", [] { return WizardOn(ZCWizardDialog::ePageNotice); },
        [] { return ClickWizardButton(ZCWizardDialog::eButtonDone); }, "wizard_notice.png"));
    steps.push_back(Step(
        "the console has every answer and dismissed the wizard",
        [] {
            if (Wizard() || Setup()->WizardStep() != -1)
                return false;
            const std::vector<ZSSimWizardAnswer> answers = Setup()->WizardAnswers();
            if (answers.size() != 3)
                return false;
            const uint32_t buttons[] = {6, 3, 7};
            for (std::size_t i = 0; i < answers.size(); ++i)
                if (answers[i].m_Result != 0 || answers[i].m_Button != buttons[i])
                    return false;
            return Setup()->WizardChoice(0).find("eth1") != std::string::npos;
        },
        [] { return true; }));
    return steps;
}

void StartDriver()
{
    const QString phase = QString::fromLocal8Bit(qgetenv("KQ4_UI_E2E_PHASE"));
    std::vector<e2e::Step> steps = phase == QLatin1String("restart") ? RestartSteps() : SetSteps();
    new e2e::Driver(g_Folder, QStringLiteral("uisettings_") + phase, std::move(steps));
}

}  // namespace

KQ4_E2E_PROGRAM(StartDriver, g_Folder)

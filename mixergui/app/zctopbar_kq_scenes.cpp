// The KQ4 top bar's scene menu (see zctopbar_kq.h): built afresh on each opening from the console's
// scene list, its entries carry what they do as their data. The stores and recalls are the main
// window's, the same requests the SHOW tab's SCENES page makes.
#include "zctopbar_kq.h"

#include <algorithm>

#include <QAction>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "zccustomlabel.h"
#include "zcmainwndinterface.h"
#include "zctopbar_common.h"
#include "zsmixerparamscenes.h"

const QString ZCTopBar_KQ::kStoreNewEntry = QStringLiteral("Store New");
const QString ZCTopBar_KQ::kStoreEntry = QStringLiteral("Store");
const QString ZCTopBar_KQ::kRecallSceneEntry = QStringLiteral("Recall Scene...");
const QString ZCTopBar_KQ::kHotScenesTitle = QStringLiteral("Hot Scenes");

namespace {
QAction* AddEntry(QMenu* menu, const QString& text, bool enabled)
{
    QAction* action = menu->addAction(text);
    action->setData(text);
    action->setEnabled(enabled);
    return action;
}
}  // namespace

void ZCTopBar_KQ::ReplaceSceneMenu()
{
    // The old menu may still be on its way out of its own exec(): it goes when the loop comes back.
    if (m_pSceneMenu)
        m_pSceneMenu->deleteLater();
    m_pSceneMenu = new QMenu(this);
    m_pSceneMenu->setObjectName(QStringLiteral("SceneMenu"));
    // A show's scenes can make more pages than a screen holds: the menu then scrolls.
    m_pSceneMenu->setStyleSheet(kMenuStyle + QStringLiteral("QMenu {menu-scrollable: 1;}"));
    connect(m_pSceneMenu, &QMenu::triggered, this, &ZCTopBar_KQ::OnSceneMenuItemClicked);
}

void ZCTopBar_KQ::EnableSnapshotMenu(bool enable)
{
    m_bSceneMenuEnabled = enable;
    // Turned on during a lock over the surfaces, the button waits for the unlock.
    m_Form.SceneMenuBtn->setEnabled(enable && !m_bToolbarLocked);
    if (!enable && m_pSceneMenu && m_pSceneMenu->isVisible())
        m_pSceneMenu->close();
}

void ZCTopBar_KQ::BuildSceneMenu(bool noHeader)
{
    m_SceneList.clear();
    if (m_pMainWndInt)
        m_pMainWndInt->GetScenesList(m_SceneList);
    ReplaceSceneMenu();
    if (!m_pMainWndInt)
        return;
    if (!noHeader)
    {
        AddEntry(m_pSceneMenu, kStoreNewEntry, true);
        AddEntry(m_pSceneMenu, kStoreEntry, m_pMainWndInt->GetSceneRecalledIndex() != -1);
        m_pSceneMenu->addSeparator();
        AddEntry(m_pSceneMenu, kRecallSceneEntry, !m_SceneList.empty());
        BuildHotScenesMenu();
    }
    GetStatusPart()->AddScenesToMenu(m_pSceneMenu);
}

void ZCTopBar_KQ::BuildHotScenesMenu()
{
    if (!m_pSceneMenu || !m_pMainWndInt)
        return;
    auto* hot = new QMenu(kHotScenesTitle, m_pSceneMenu);
    hot->setObjectName(QStringLiteral("HotScenesMenu"));
    hot->setStyleSheet(kMenuStyle);
    tqMixerNS::ZSMixerParamHotScene hotSlots;
    if (m_pMainWndInt->GetMixerParam(&hotSlots) == 0)
    {
        for (int slot = 0; slot < tqMixerNS::ZSMixerParamHotScene::kNumSlots; ++slot)
        {
            const int scene = hotSlots.GetHotScene(slot);
            if (scene < 0)
                continue;
            QString name;
            m_pMainWndInt->GetSceneName(scene, name);
            QAction* action = hot->addAction(
                QStringLiteral("%1: %2 %3").arg(QString::number(slot + 1), name, QString::number(scene + 1)));
            action->setData(scene);
        }
    }
    m_pSceneMenu->addMenu(hot);
    hot->menuAction()->setEnabled(!hot->actions().isEmpty());
}

void ZCTopBar_KQ::ShowSceneMenu()
{
    if (!m_bSceneMenuEnabled || !m_pSceneMenu || m_pSceneMenu->isVisible() || m_pSceneMenu->isActiveWindow())
        return;
    const QPoint place = MenuPositionUnder(m_Form.SceneLabel);
    if (!m_SceneList.empty() && !m_pSceneMenu->actions().isEmpty())
    {
        // As tall as its entries are, each at its own height (a separator is a thin line, not a
        // row): no empty band below the last, and the last never cut. A show's hundreds of scenes
        // make more pages than a screen holds: the menu is then as tall as the screen and scrolls
        // (its style lets it), so that every page stays in reach.
        int height = m_pSceneMenu->sizeHint().height();
        const QScreen* screen = QGuiApplication::screenAt(place);
        if (screen == nullptr)
            screen = m_Form.SceneLabel->screen();  // the place lies off every screen: the bar's own
        if (screen != nullptr)
            height = std::min(height, screen->availableGeometry().height());
        m_pSceneMenu->setFixedSize(kSceneMenuWidth, height);
    }
    m_pSceneMenu->exec(place);
}

bool ZCTopBar_KQ::IsSceneMenuOpen()
{
    return m_pSceneMenu && m_pSceneMenu->isVisible();
}

void ZCTopBar_KQ::RecallSceneByNumber()
{
    if (!m_pMainWndInt)
        return;
    std::vector<SceneListEntry> scenes;
    m_pMainWndInt->GetScenesList(scenes);
    if (scenes.empty())
        return;
    const int count = static_cast<int>(scenes.size());
    bool ok = false;
    const int number = QInputDialog::getInt(this, m_pMainWndInt->GetProductDisplayName(),
                                            QStringLiteral("Enter Scene index to be recalled (1-%1):").arg(count), 1, 1,
                                            count, 1, &ok);
    if (ok)
        m_pMainWndInt->RecallScene(number - 1);
}

void ZCTopBar_KQ::OnSceneNameClicked(QMouseEvent* event)
{
    if (event == nullptr || event->button() != Qt::LeftButton)
        return;
    BuildSceneMenu(false);
    ShowSceneMenu();
}

void ZCTopBar_KQ::OnSceneMenuBtnClicked()
{
    BuildSceneMenu(false);
    ShowSceneMenu();
}

void ZCTopBar_KQ::OnSceneMenuItemClicked(QAction* action)
{
    if (action == nullptr || !m_pMainWndInt)
        return;
    const QVariant data = action->data();
    const QString text = data.toString();
    if (text == kStoreEntry)
    {
        StoreScene();
        return;
    }
    if (text == kStoreNewEntry)
    {
        // The SCENES page asks for the name and sends the new scene.
        m_pMainWndInt->storeNewScene();
        return;
    }
    if (text == kRecallSceneEntry)
    {
        RecallSceneByNumber();
        return;
    }
    // A scene entry; the sub-menus' own entries carry no number and recall nothing.
    bool isIndex = false;
    const int index = data.toInt(&isIndex);
    if (isIndex && index >= 0 && index < static_cast<int>(m_SceneList.size()))
        m_pMainWndInt->RecallScene(index);
}

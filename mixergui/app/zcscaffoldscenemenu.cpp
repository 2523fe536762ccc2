// SCAFFOLDING: the top bar's scene name and scene menu (see the header).
#include "zcscaffoldscenemenu.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "scenelistentry.h"
#include "zcmainwndinterface.h"

namespace
{
// Each button click replaces the old menu with a freshly built one and runs it under the label.
// The interface fills in the scenes, handing this object along as the adder that tags each entry
// with its index. OnItemClicked later reads that tag to tell storing from recalling.
const QString kNoScenes = QStringLiteral("No Scenes");
const QString kStore = QStringLiteral("Store");
}  // namespace

ZCScaffoldSceneMenu::ZCScaffoldSceneMenu(ZCMainWndInterface* intf, QLabel* label, QPushButton* button)
    : QObject(label), m_pIntf(intf), m_pToolBar(label->parentWidget()), m_pLabel(label), m_pButton(button)
{
    connect(m_pButton, &QPushButton::clicked, this, [this] {
        Build(false);
        Show();
    });
}

void ZCScaffoldSceneMenu::AddSceneAction(QMenu* subMenu, const QString& name, int sceneIndex)
{
    subMenu->addAction(name)->setData(sceneIndex);
}

void ZCScaffoldSceneMenu::Build(bool noHeader)
{
    // Deferred deletion lets a menu still handling an event finish before it goes.
    if (m_pMenu)
        m_pMenu->deleteLater();
    m_pMenu = new QMenu(m_pToolBar);
    m_pMenu->setObjectName(QStringLiteral("SceneMenu"));
    // QMenu also emits this for actions in its submenus, so one connection serves the scene pages.
    connect(m_pMenu, &QMenu::triggered, this, &ZCScaffoldSceneMenu::OnItemClicked);
    if (m_pIntf == nullptr)
        return;
    if (!noHeader)
    {
        QAction* store = m_pMenu->addAction(kStore);
        store->setData(kStore);
        // With no scene recalled the index is -1 and the entry is greyed out.
        store->setEnabled(m_pIntf->GetSceneRecalledIndex() != -1);
        m_pMenu->addSeparator();
    }
    // Kept as the upper bound for the index check in OnItemClicked.
    m_SceneCount = m_pIntf->GetSceneCount();
    m_pIntf->PrepareScenesAllPagesMenus(m_pMenu, this, false, kNoScenes);
}

void ZCScaffoldSceneMenu::Show()
{
    if (!m_pMenu || m_pMenu->isVisible())
        return;
    m_pMenu->exec(m_pLabel->mapToGlobal(QPoint(0, m_pLabel->height())));
}

bool ZCScaffoldSceneMenu::IsOpen() const { return m_pMenu && m_pMenu->isVisible(); }

QMenu* ZCScaffoldSceneMenu::GetMenu() const { return m_pMenu; }

int ZCScaffoldSceneMenu::Store()
{
    if (m_pIntf != nullptr)
        m_pIntf->RequestStoreScene(false);
    return 0;
}

void ZCScaffoldSceneMenu::SetEnabled(bool enable) { m_pButton->setEnabled(enable); }

void ZCScaffoldSceneMenu::OnItemClicked(QAction* action)
{
    const QVariant data = action->data();
    // A scene's number converts to text such as "3", which never equals the store tag.
    if (data.toString() == kStore)
    {
        Store();
        return;
    }
    bool isIndex = false;
    const int index = data.toInt(&isIndex);
    // With 30 scenes, 0 to 29 pass; an action without data fails the conversion and is ignored.
    if (isIndex && index >= 0 && index < m_SceneCount && m_pIntf != nullptr)
        m_pIntf->RecallScene(index);
}

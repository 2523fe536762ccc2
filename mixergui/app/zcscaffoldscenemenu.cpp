// SCAFFOLDING: the top bar's scene name and scene menu (see the header).
#include "zcscaffoldscenemenu.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "commonutils_system.h"
#include "scenelistentry.h"
#include "zcmainwndinterface.h"
#include "zemixerparamtype.h"
#include "zsmixerparam.h"

namespace
{
const QString kNoScenes = QStringLiteral("No Scenes");
const QString kStore = QStringLiteral("Store");
}  // namespace

ZCScaffoldSceneMenu::ZCScaffoldSceneMenu(ZCMainWndInterface* intf, QObject* emitter, QWidget* toolBar)
    : QObject(toolBar), m_pIntf(intf), m_pToolBar(toolBar)
{
    m_pLabel = new QLabel(toolBar);
    m_pLabel->setObjectName(QStringLiteral("SceneLabel"));
    m_pLabel->setGeometry(857, 11, 185, 15);
    m_pLabel->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    m_pButton = new QPushButton(toolBar);
    m_pButton->setObjectName(QStringLiteral("SceneMenuBtn"));
    m_pButton->setGeometry(1033, 8, 32, 20);
    m_pButton->setStyleSheet(QStringLiteral(
        "QPushButton{border:0px; image: url(:/Resources/Images/TopBar/scene_menu.png);}"
        "QPushButton:pressed{image: url(:/Resources/Images/TopBar/scene_menu_pushed.png);}"));
    SetLabel(QStringLiteral("   ") + kNoScenes);
    connect(m_pButton, &QPushButton::clicked, this, [this] {
        Build(false);
        Show();
    });
    if (emitter != nullptr)
        for (const char* signal : {SIGNAL(currentSceneChanged(int)), SIGNAL(sceneNameChanged(int, QString)),
                                   SIGNAL(sceneDirtyChanged(bool)), SIGNAL(sceneListChanged())})
            connect(emitter, signal, this, SLOT(RefreshLabel()));
}

void ZCScaffoldSceneMenu::AddSceneAction(QMenu* subMenu, const QString& name, int sceneIndex)
{
    subMenu->addAction(name)->setData(sceneIndex);
}

void ZCScaffoldSceneMenu::SetLabel(const QString& text) { m_pLabel->setText(text); }

QString ZCScaffoldSceneMenu::GetLabelText() const { return m_pLabel->text(); }

void ZCScaffoldSceneMenu::RefreshLabel()
{
    if (m_pIntf == nullptr)
        return;
    // A failed read leaves the value at -1: changed.
    tqMixerNS::ZSMixerParam dirty(tqMixerNS::eMixerParamType_SceneDirty);
    m_pIntf->GetMixerParam(&dirty);
    const int index = m_pIntf->GetSceneRecalledIndex();
    QString text = kNoScenes;
    if (index != -1)
    {
        QString name;
        m_pIntf->GetSceneName(index, name);
        text = QStringLiteral("%1:%2%3").arg(index + 1).arg(name).arg(dirty.m_Value != 0 ? QStringLiteral("*") : QString());
    }
    QString shown;
    tqMixerAppUtils::ElideMiddle(text, 22, 3, shown);
    SetLabel(shown);
}

void ZCScaffoldSceneMenu::Build(bool noHeader)
{
    if (m_pMenu)
        m_pMenu->deleteLater();
    m_pMenu = new QMenu(m_pToolBar);
    m_pMenu->setObjectName(QStringLiteral("SceneMenu"));
    connect(m_pMenu, &QMenu::triggered, this, &ZCScaffoldSceneMenu::OnItemClicked);
    if (m_pIntf == nullptr)
        return;
    if (!noHeader)
    {
        QAction* store = m_pMenu->addAction(kStore);
        store->setData(kStore);
        store->setEnabled(m_pIntf->GetSceneRecalledIndex() != -1);
        m_pMenu->addSeparator();
    }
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
    if (data.toString() == kStore)
    {
        Store();
        return;
    }
    bool isIndex = false;
    const int index = data.toInt(&isIndex);
    if (isIndex && index >= 0 && index < m_SceneCount && m_pIntf != nullptr)
        m_pIntf->RecallScene(index);
}

// The top bar's status part (see zctopbar_common.h).
#include "zctopbar_common.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

#include "commonutils_system.h"
#include "itopbar.h"
#include "kq4assert.h"
#include "uiconstants.h"
#include "utils/zlog.h"
#include "zcmainwndevents.h"
#include "zcmainwndinterface.h"
#include "zemixercontrolids.h"
#include "zemixerparamtype.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamvnmonitoring.h"

using namespace tqMixerNS;

// Runs two independent jobs. A single-shot timer drives the load sampling: its timeout reaches
// FetchMetersUsage, which reads the load, passes it on and rearms the timer, so nothing is sampled
// until StartMeterTimer begins the cycle. The scene events of the main window all end in
// RefreshSceneLabel, each handing over what its signal already carries and leaving the rest to be
// read. Without an emitter the label changes only on a show or a direct call.
ZCTopBar_Common::ZCTopBar_Common(QWidget* parent, ZCMainWndEvents* emitter, ITopBar* topBar,
                                 ZCMainWndInterface* mainWnd, const QString& emptyListText)
    : QWidget(parent),
      m_EmptyListText(emptyListText),
      m_pMainWndInt(mainWnd),
      m_pTopBar(topBar)
{
    m_pMeterUsageTimer = new QTimer(this);
    // Single shot, so the next interval begins only after a read has returned, and slow reads
    // cannot pile up.
    m_pMeterUsageTimer->setSingleShot(true);
    m_pMeterUsageTimer->setInterval(kMeterIntervalMs);
    connect(m_pMeterUsageTimer, &QTimer::timeout, this, &ZCTopBar_Common::FetchMetersUsage);
    if (emitter)
    {
        connect(emitter, &ZCMainWndEvents::refreshView, this, &ZCTopBar_Common::RefreshView);
        connect(emitter, &ZCMainWndEvents::sceneListChanged, this, &ZCTopBar_Common::RefreshView);
        connect(emitter, &ZCMainWndEvents::currentSceneChanged, this, &ZCTopBar_Common::OnCurrentSceneChanged);
        connect(emitter, &ZCMainWndEvents::sceneDirtyChanged, this, &ZCTopBar_Common::OnSceneDirtyChanged);
        connect(emitter, &ZCMainWndEvents::sceneNameChanged, this, &ZCTopBar_Common::UpdateSceneName);
    }
}

ZCTopBar_Common::~ZCTopBar_Common()
{
    StopMeterTimer();
}

void ZCTopBar_Common::StartMeterTimer()
{
    KQ4_ASSERT(m_pMeterUsageTimer != 0);
    // The first sample comes a full interval later; starting a running timer begins its interval
    // again.
    m_pMeterUsageTimer->start();
}

// The stop lasts until StartMeterTimer or a direct call of FetchMetersUsage, which rearms the
// timer itself.
void ZCTopBar_Common::StopMeterTimer()
{
    if (m_pMeterUsageTimer)
        m_pMeterUsageTimer->stop();
}

void ZCTopBar_Common::AddSceneAction(QMenu* subMenu, const QString& name, int sceneIndex)
{
    if (!subMenu)
        return;
    auto* action = new QAction(name, subMenu);
    // The index travels in the action's data, since scene names need not be unique.
    action->setData(sceneIndex);
    subMenu->addAction(action);
}

int ZCTopBar_Common::AddScenesToMenu(QMenu* menu)
{
    KQ4_ASSERT(m_pMainWndInt != 0);
    // Passes this object as the adder, through which entries can come back to AddSceneAction.
    return m_pMainWndInt->PrepareScenesAllPagesMenus(menu, this, false, m_EmptyListText);
}

void ZCTopBar_Common::FetchMetersUsage()
{
    KQ4_ASSERT(m_pMainWndInt != 0);
    if (m_bSampleCPU)
    {
        ZSMixerParamCPUUsage load;
        // Zero means success; after a failed read nothing is sent, so listeners get no made-up
        // load.
        if (m_pMainWndInt->GetMixerParam(&load) == 0)
        {
            emit updateCPUUsage(load.m_CPUUsage, load.m_SecondUsage);
            m_pMainWndInt->updateCPUUsage(load.m_CPUUsage, load.m_SecondUsage);
            // Checked at each sample, so the message repeats about every 1.5 seconds while the
            // overload lasts.
            if (load.IsOverloaded())
            {
                ZSMixerParamMessageEvent message(eMixerParamType_BroadcastMessage);
                message.m_Value = eBroadcastMessage_ServerOverload;
                message.m_Message = UIConst::kStrServerOverloaded;
                message.m_Severity = 0;
                const int result = m_pMainWndInt->SetMixerParam(&message);
                if (result != 0)
                    ZLOG(6, "Top Bar: the overload message was not broadcast, error " << result);
            }
        }
    }
    // Whether the read succeeded or not: the next sample comes one interval after this one.
    m_pMeterUsageTimer->start();
}

int ZCTopBar_Common::RefreshSceneLabel(std::optional<bool> dirty, std::optional<int> index, std::optional<QString> name)
{
    KQ4_ASSERT(m_pMainWndInt != 0);
    int result = 0;
    if (!dirty)
    {
        // The value field stays -1 when the read fails, which counts as dirty.
        ZSMixerParam sceneDirty(eMixerParamType_SceneDirty);
        result = m_pMainWndInt->GetMixerParam(&sceneDirty);
        dirty = sceneDirty.m_Value != 0;
    }
    // Here -1 stands for no recalled scene; the label then shows the empty-list text without a
    // dirty mark.
    const int scene = index ? *index : m_pMainWndInt->GetSceneRecalledIndex();
    QString text;
    if (scene == -1)
        text = m_EmptyListText;
    else
    {
        QString sceneName;
        if (name)
            sceneName = *name;
        else
            m_pMainWndInt->GetSceneName(scene, sceneName);
        // Indexes count from zero but the label from one: index 4 named Intro, with changes, gives
        // "5:Intro*".
        text = QString::number(scene + 1) + QLatin1Char(':') + sceneName;
        if (*dirty)
            text += QLatin1Char('*');
    }
    QString shown;
    // Shortened only once complete, so the number and the dirty mark count towards the 22
    // characters.
    tqMixerAppUtils::ElideMiddle(text, kSceneLabelLength, kSceneLabelBlanks, shown);
    if (m_pTopBar)
        m_pTopBar->SetSceneLabel(shown);
    return result;
}

void ZCTopBar_Common::RefreshView()
{
    RefreshSceneLabel();
}

void ZCTopBar_Common::OnCurrentSceneChanged(int sceneIndex)
{
    RefreshSceneLabel(std::nullopt, sceneIndex);
}

void ZCTopBar_Common::OnSceneDirtyChanged(bool dirty)
{
    RefreshSceneLabel(dirty);
}

void ZCTopBar_Common::UpdateSceneName(int sceneIndex, QString name)
{
    KQ4_ASSERT(m_pMainWndInt != 0);
    // The label shows only the recalled scene, so renaming another one leaves it alone.
    if (sceneIndex != m_pMainWndInt->GetSceneRecalledIndex())
        return;
    RefreshSceneLabel(std::nullopt, sceneIndex, name);
}

void ZCTopBar_Common::showEvent(QShowEvent* event)
{
    RefreshSceneLabel();
    QWidget::showEvent(event);
}

// The RECALL SAFE page of the SHOW tab: the channels, sections and routing that no scene recall
// touches, for the whole console. All of its behaviour is its selector's, in recall-safe mode.
#pragma once

#include "ichildtabpage.h"
#include "zclazyform.h"

class ZCMainWndEvents;
class ZCMainWndInterface;
class ZCScopeRecallSafeCommon;

class ZCRecallSafeTab : public IChildTabPage
{
    Q_OBJECT
public:
    ZCRecallSafeTab(ZCMainWndInterface* mainWnd, ZCMainWndEvents* signalSource, QWidget* parent = nullptr,
                    Qt::WindowFlags flags = Qt::WindowFlags());

    int GetPageId() override { return eChildPageRecallSafe; }
    QString GetTabTitle() override { return m_Title; }
    void SetTabTitle(QString title) override { m_Title = title; }
    // The selector refreshes itself whenever it is shown and, while visible, on the lists' changes.
    int RefreshPage() override { return 0; }

    // The selector is made when the page first shows (or is asked for): a start that never opens
    // the page does not build its hundred-odd buttons.
    ZCScopeRecallSafeCommon* GetSelector() { return m_Form->m_pSelector; }

private:
    struct ZSForm
    {
        ZCScopeRecallSafeCommon* m_pSelector = nullptr;
    };

    QString m_Title;
    ZCMainWndInterface* m_pMainWnd;
    ZCMainWndEvents* m_pSignalSource;
    ZCLazyForm<ZSForm> m_Form;
};

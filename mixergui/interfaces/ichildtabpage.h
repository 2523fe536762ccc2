// A page inside a top-level tab page (scenes, sessions, settings, inventory, mask, lock): its id
// keys the owner's page map and its selector button.
#pragma once

#include <QFrame>
#include <QString>

class IChildTabPage : public QFrame
{
public:
    // The number after a function is its slot: its place among the class's own virtual functions, the destructor's 0.
    using QFrame::QFrame;
    ~IChildTabPage() override = default;

    virtual int GetPageId() = 0;                  // 1
    virtual QString GetTabTitle() = 0;            // 2
    virtual void SetTabTitle(QString title) = 0;  // 3
    virtual int RefreshPage() = 0;                // 4
};

// Page ids that more than one owner knows.
enum ZEChildPageId : int
{
    eChildPageScenes = 5,
    eChildPageRecallSafe = 6,
    eChildPageSessions = 7,
    eChildPageConsoleLock = 9,
    eChildPageOfflineMask = 10,
};

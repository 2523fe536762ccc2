// What a detached tab's pop-up window asks of the main window.
#pragma once

#include <cstdint>

class ZCTabifierInterface
{
public:
    // The number after a function is its slot: its place among the class's virtual functions, the destructor's 0.
    virtual ~ZCTabifierInterface() = default;
    virtual void AttachTab(int view) = 0;                       // 1
    virtual void SetTopBarPanelDisabled(bool disabled) = 0;     // 2
    virtual int SetDetachedTabShown(int view, bool shown) = 0;  // 3
};

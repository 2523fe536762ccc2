// A scripted dialog driver for the dialog tests: each idle moment of a modal dialog runs the next
// step on it, and no steps left means the driver does nothing more.
#pragma once

#include "nativecontrols.h"

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace pvmtest {

// Installs itself as the dialog driver for its lifetime.
class DialogScript
{
public:
    explicit DialogScript(std::vector<std::function<void(tqNative::Handle)>> steps) : m_Steps(std::move(steps))
    {
        tqNative::SetDialogDriver([this](tqNative::Handle dialog) {
            if (m_Next >= m_Steps.size())
                return false;
            m_Steps[m_Next++](dialog);
            return true;
        });
    }
    ~DialogScript() { tqNative::SetDialogDriver(nullptr); }
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

private:
    std::vector<std::function<void(tqNative::Handle)>> m_Steps;
    std::size_t m_Next = 0;
};

}  // namespace pvmtest

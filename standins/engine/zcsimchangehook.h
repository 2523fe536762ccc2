// A model's word to its owner that it changed, given at the change itself (every road into the
// model passes its mutators), so that no road, today's or a later one, changes the model without
// the owner hearing of it. A copy of the model is not the owner's: it starts without the hook; a
// model given another's contents whole keeps its own hook and calls it, as that is a change too.
#pragma once

#include <functional>
#include <utility>

class ZCSimChangeHook
{
public:
    ZCSimChangeHook() = default;
    ZCSimChangeHook(const ZCSimChangeHook&) {}
    ZCSimChangeHook& operator=(const ZCSimChangeHook&)
    {
        (*this)();
        return *this;
    }

    void Set(std::function<void()> call) { m_Call = std::move(call); }
    void operator()() const
    {
        if (m_Call)
            m_Call();
    }

private:
    std::function<void()> m_Call;
};

// The click that leaves a field, kept whole while what leaving sets off runs. A press of the pointer
// on another widget takes the keyboard focus from within the press's own delivery, before the
// widget under the pointer has the press: what the field does as it is left (a note written while a
// wait serves the window's events, a box that asks) runs there, and a release that comes meanwhile
// would reach the clicked widget before its press, which then never sees a click (the button stays
// down, the list goes on selecting). Held in scope of a ZCWholeClick, such a release is kept back and
// handed on once the press has reached its widget; one the window system dropped while a box was up
// is given back in its place. Outside a press it does nothing.
#pragma once

class ZCWholeClick
{
public:
    ZCWholeClick();
    ~ZCWholeClick();
    ZCWholeClick(const ZCWholeClick&) = delete;
    ZCWholeClick& operator=(const ZCWholeClick&) = delete;

private:
    bool m_bKeeping = false;
};

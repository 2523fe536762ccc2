// What the tests of the SETUP tab's pages share: the window's tab order, read as the names of the
// widgets along it, the widgets of a page with their places, and a surface's answer to a settings
// page never shown.
#pragma once

#include <QRadioButton>
#include <QString>

#include <cstdint>

#include <gtest/gtest.h>

#include "zcformcomparison.h"
#include "zssurfacecontrolinfo.h"

// The surface's answer for the control of that index on a settings page (sub view 1: the mixer
// settings, 2: the U/I settings) that was never shown: the page makes its form for it and checks
// the control's radio button, which stays hidden with the page.
template <class Page>
void ExpectAnswerChecksHiddenButton(Page& page, uint16_t subView, uint16_t index, const char* button)
{
    ZSSurfaceControlInfo info;
    info.m_ControlID.m_ViewID = ZSSurfaceViewID(5, subView);
    info.m_ControlID.m_Path[0] = 3;
    info.m_ControlID.m_Path[4] = index;
    info.m_Value = 1.0;
    EXPECT_EQ(page.UpdateViewBySurfaceCInfo(&info), 0);
    auto* radio = page.template findChild<QRadioButton*>(QString::fromLatin1(button));
    ASSERT_NE(radio, nullptr) << button;
    EXPECT_TRUE(radio->isChecked()) << button;
    EXPECT_FALSE(radio->isVisible()) << button;
}

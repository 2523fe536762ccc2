// The channel context menu's common part: menus from the factory description (with the "Del "
// prefix only under Control alone), the preset command records byte for byte, paths that do not
// fit refused, the recall-safe record and the scene entries.
#include <QAction>
#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "commonutils_msgbox.h"
#include "presetsfakewnd.h"
#include "zcchannelpresetmenucommon.h"
#include "zcscripteddialogs.h"

namespace {

// Holds one case of each kind: an action with both numbers, a sub-menu whose child gives neither
// and so shows the defaults, and a bare 5, which is no map and adds nothing. That is why the tests
// count two top entries, not three. They pass sizeof kExample - 1 to leave the terminating NUL out
// of the text.
const char kExample[] = "- {title: A, index: 3, userData: 7}\n- {title: B, subMenu: [ {title: C} ]}\n- 5\n";

// A new fixture is built for each test, so the commands and settings recorded in m_Wnd never carry
// over and counts such as "one command" hold. As a member it also outlives the menu objects in the
// test bodies, which are given its address.
class ChannelPresetMenuCommon : public ::testing::Test
{
protected:
    ZCPresetsFakeWnd m_Wnd;
};

TEST_F(ChannelPresetMenuCommon, TheDescriptionBecomesMenusWhoseActionsCarryTheirData)
{
    ZCChannelPresetMenuCommon common(&m_Wnd);
    // The prefix depends on this source, so it is pinned to no modifiers; with Control alone the
    // text expected below would be "Del A".
    common.SetModifierSource([] { return Qt::KeyboardModifiers(); });
    QMenu menu;
    // The 15 is the caller's kind: it comes back as m_Kind in the data of the actions.
    EXPECT_EQ(common.BuildMenuFromDescription(kExample, sizeof kExample - 1, &menu, 15), 0);
    const QList<QAction*> top = menu.actions();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0]->text(), "A");
    const ZSChannelPresetMenuData a = ZSChannelPresetMenuData::FromVariant(top[0]->data());
    EXPECT_EQ(a.m_Kind, 15);
    EXPECT_EQ(a.m_Value, 3);
    EXPECT_EQ(a.m_Extra, 7);
    ASSERT_NE(top[1]->menu(), nullptr);
    EXPECT_EQ(top[1]->text(), "B");
    ASSERT_EQ(top[1]->menu()->actions().size(), 1);
    const QAction* c = top[1]->menu()->actions()[0];
    EXPECT_EQ(c->text(), "C");
    const ZSChannelPresetMenuData cd = ZSChannelPresetMenuData::FromVariant(c->data());
    EXPECT_EQ(cd.m_Value, -1);
    // A missing userData is read as an unsigned 64-bit value of all ones, which compares as -1
    // here.
    EXPECT_EQ(cd.m_Extra, -1);  // all bits set
}

TEST_F(ChannelPresetMenuCommon, ControlAloneAddsTheDeletePrefixToActionsButNotToTheName)
{
    // The second row is the telling one: Control with Shift gives no prefix, so testing the
    // Control bit by itself would fail it.
    const struct
    {
        Qt::KeyboardModifiers m_Held;
        const char* m_A;
        const char* m_C;
    } cases[] = {
        {Qt::ControlModifier, "Del A", "Del C"},
        {Qt::ControlModifier | Qt::ShiftModifier, "A", "C"},
        {Qt::ShiftModifier, "A", "C"},
    };
    for (const auto& k : cases)
    {
        ZCChannelPresetMenuCommon common(&m_Wnd);
        common.SetModifierSource([&] { return k.m_Held; });
        QMenu menu;
        common.BuildMenuFromDescription(kExample, sizeof kExample - 1, &menu, 15);
        ASSERT_EQ(menu.actions().size(), 2);
        EXPECT_EQ(menu.actions()[0]->text(), k.m_A);
        EXPECT_EQ(menu.actions()[1]->text(), "B");  // a sub-menu never gets it
        EXPECT_EQ(menu.actions()[1]->menu()->actions()[0]->text(), k.m_C);
        // What is sent to the console is the preset's own name.
        EXPECT_EQ(ZSChannelPresetMenuData::FromVariant(menu.actions()[0]->data()).m_Name, "A");
    }
}

TEST_F(ChannelPresetMenuCommon, AMalformedDescriptionKeepsTheEntriesBeforeTheFault)
{
    ZCChannelPresetMenuCommon common(&m_Wnd);
    common.SetModifierSource([] { return Qt::KeyboardModifiers(); });
    // The stray "[}" is a syntax error, so the text as a whole is refused with -1 and even the
    // sound entry A gives no action.
    const std::string yaml = "- {title: A}\n- {title: B, index: [}\n";
    QMenu broken;
    EXPECT_EQ(common.BuildMenuFromDescription(yaml.data(), yaml.size(), &broken, 15), -1);
    EXPECT_TRUE(broken.actions().isEmpty());
    // This text is valid YAML, but -4 is no unsigned number. The read stops at B with -2: A was
    // already read and is kept, C is not reached.
    const std::string late = "- {title: A}\n- {title: B, userData: -4}\n- {title: C}\n";
    QMenu partial;
    EXPECT_EQ(common.BuildMenuFromDescription(late.data(), late.size(), &partial, 15), -2);
    ASSERT_EQ(partial.actions().size(), 1);
    EXPECT_EQ(partial.actions()[0]->text(), "A");
}

TEST_F(ChannelPresetMenuCommon, AVariantOfAnotherTypeReadsAsTheDefaults)
{
    const ZSChannelPresetMenuData d = ZSChannelPresetMenuData::FromVariant(QVariant(42));
    EXPECT_EQ(d.m_Kind, -1);
    EXPECT_TRUE(d.m_Name.isEmpty());
    EXPECT_TRUE(d.m_Text2.isEmpty());
    EXPECT_EQ(d.m_Value, -1);
    // The default here is 0, unlike the all-ones value an action gets when its description has no
    // userData.
    EXPECT_EQ(d.m_Extra, 0);
}

TEST_F(ChannelPresetMenuCommon, TheNameCommandIsByteExactAndOnlySuccessTellsTheLoad)
{
    ZCChannelPresetMenuCommon common(&m_Wnd);
    QSignalSpy loaded(&common, &ZCChannelPresetMenuCommon::presetLoaded);
    EXPECT_EQ(common.SendPresetCommand(QStringLiteral("Kick"), 3002, 200), 0);
    ASSERT_EQ(m_Wnd.m_Commands.size(), 1u);
    const auto& c = m_Wnd.m_Commands[0];
    // The record is packed, with three text fields of 1,025 bytes each: 60 + 1025 = 1085, an
    // 8-byte number up to 1093, the name up to 2118, the third text up to 3143, then 4 + 4 + 8
    // bytes make 3159. Padding anywhere would shift the offsets after it.
    ASSERT_EQ(c.size(), 3159u);
    EXPECT_EQ(At<int32_t>(c, 0), 3159);
    EXPECT_EQ(At<int32_t>(c, 4), 3);
    EXPECT_EQ(At<int32_t>(c, 8), 0);
    EXPECT_EQ(At<int64_t>(c, 12), 0);
    EXPECT_EQ(At<int32_t>(c, 20), 3002);
    EXPECT_EQ(At<int32_t>(c, 40), 1);
    EXPECT_EQ(At<uint16_t>(c, 44), 256);
    EXPECT_EQ(At<uint32_t>(c, 46), 0xFFFFFFFFu);
    EXPECT_EQ(At<uint16_t>(c, 50), 256);
    EXPECT_EQ(At<int32_t>(c, 52), -1);
    EXPECT_EQ(At<int32_t>(c, 56), 0);
    EXPECT_EQ(TextAt(c, 60, 1025), "");
    EXPECT_EQ(At<int64_t>(c, 1085), 9);
    EXPECT_EQ(TextAt(c, 1093, 1025), "Kick");
    EXPECT_EQ(TextAt(c, 2118, 1025), "");
    EXPECT_EQ(At<int32_t>(c, 3143), 0);
    EXPECT_EQ(At<int32_t>(c, 3147), 0);
    EXPECT_EQ(At<int64_t>(c, 3151), 200);
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_EQ(loaded[0][0].toString(), "Kick");

    // The fake now answers command 3002 with -29. The result is handed back unchanged and the
    // signal stays at the one count from "Kick".
    m_Wnd.m_Results[3002] = -29;
    EXPECT_EQ(common.SendPresetCommand(QStringLiteral("Snare"), 3002, 201), -29);
    EXPECT_EQ(loaded.count(), 1);

    // A long name is cut to 1,024 bytes at a character boundary, and the load tells that name.
    m_Wnd.m_Results[3002] = 0;
    const QString euros(400, QChar(0x20AC));  // 1,200 bytes
    common.SendPresetCommand(euros, 3002, 0);
    // Each euro sign takes 3 bytes, so 341 of them make 1,023; the one byte left up to 1,024 stays
    // unused because it would split the next character.
    EXPECT_EQ(TextAt(m_Wnd.m_Commands.back(), 1093, 1025).size(), 1023u);
    ASSERT_EQ(loaded.count(), 2);
    EXPECT_EQ(loaded[1][0].toString(), QString(341, QChar(0x20AC)));
}

TEST_F(ChannelPresetMenuCommon, LoadFromFileCarriesPathNameFlagAndSelectors)
{
    ZCChannelPresetMenuCommon common(&m_Wnd);
    m_Wnd.m_bFilter = false;
    // The refusal comes even with no selectors to exclude, and before anything is sent.
    EXPECT_EQ(common.LoadPresetFromFile("P", "/tmp/a.xps", {}, true), ZCChannelPresetMenuCommon::kFilterUnsupported);
    EXPECT_TRUE(m_Wnd.m_Commands.empty());

    m_Wnd.m_bFilter = true;
    const std::vector<tqMixerNS::ZSControlSelector> excluded{{1, -1, -1, -1}, {4, 3, -1, -1}};
    EXPECT_EQ(common.LoadPresetFromFile(QString::fromUtf8("Ch\xc3\xa4r"), QString::fromUtf8("/tmp/\xc3\xbc.xps"),
                                        excluded, true),
              0);
    ASSERT_EQ(m_Wnd.m_Commands.size(), 1u);
    const auto& c = m_Wnd.m_Commands[0];
    // The fixed part is 1085 + 256 for the path + 1025 for the name + 1 for the flag + 4 for the
    // count = 2371. Each selector adds four 32-bit numbers, 16 bytes, so two add 32.
    ASSERT_EQ(c.size(), 2371u + 32u);
    EXPECT_EQ(At<int32_t>(c, 20), 3001);
    EXPECT_EQ(TextAt(c, 1085, 256), "/tmp/\xc3\xbc.xps");  // UTF-8, never Latin-1
    EXPECT_EQ(TextAt(c, 1341, 1025), "Ch\xc3\xa4r");
    EXPECT_EQ(At<uint8_t>(c, 2366), 1);
    EXPECT_EQ(At<int32_t>(c, 2367), 2);
    EXPECT_EQ(At<int32_t>(c, 2371), 1);
    EXPECT_EQ(At<int32_t>(c, 2371 + 16), 4);
    EXPECT_EQ(At<int32_t>(c, 2371 + 20), 3);

    // Without selectors the record still has room for one.
    common.LoadPresetFromFile("", "/tmp/a.xps", {}, false);
    EXPECT_EQ(m_Wnd.m_Commands.back().size(), 2387u);
    // The size is 2371 + 16 here, so the count of 0, not the length, tells that the slot is empty.
    EXPECT_EQ(At<int32_t>(m_Wnd.m_Commands.back(), 2367), 0);
    EXPECT_EQ(At<uint8_t>(m_Wnd.m_Commands.back(), 2366), 0);

    common.SaveAllFilePresetsToUser("/tmp/all.xps");
    const auto& all = m_Wnd.m_Commands.back();
    ASSERT_EQ(all.size(), 2387u);
    EXPECT_EQ(At<int32_t>(all, 20), 3008);
    EXPECT_EQ(TextAt(all, 1085, 256), "/tmp/all.xps");
    EXPECT_EQ(At<int32_t>(all, 2367), 0);
}

TEST_F(ChannelPresetMenuCommon, APathThatDoesNotFitIsRefusedWithAMessageAndNeverCut)
{
    ZCChannelPresetMenuCommon common(&m_Wnd);
    ZCScriptedDialogs dialogs;
    // With its terminator this path fills the 256-byte field exactly.
    const QString fits = "/" + QString(254, 'p');  // 255 bytes
    EXPECT_EQ(common.LoadPresetFromFile("", fits, {}, false), 0);
    EXPECT_EQ(TextAt(m_Wnd.m_Commands.back(), 1085, 256).size(), 255u);

    const QString accented = "/" + QString(127, QChar(0xE9));  // 1 + 254 bytes of UTF-8: fits
    EXPECT_EQ(common.LoadPresetFromFile("", accented, {}, false), 0);
    // Only 129 characters, but 1 + 254 + 1 = 256 bytes, which leaves no room for the terminator:
    // the limit counts UTF-8 bytes, not characters.
    const QString over = accented + "x";
    m_Wnd.m_Commands.clear();
    // Each of the two refused calls shows one message box, so both answers are queued beforehand.
    dialogs.AnswerMsgBox(tqMixerAppUtils::eMsgBoxBtnOk);
    dialogs.AnswerMsgBox(tqMixerAppUtils::eMsgBoxBtnOk);
    EXPECT_EQ(common.LoadPresetFromFile("", over, {}, false), ZCChannelPresetMenuCommon::kPathTooLong);
    EXPECT_EQ(common.SaveAllFilePresetsToUser(over), ZCChannelPresetMenuCommon::kPathTooLong);
    EXPECT_TRUE(m_Wnd.m_Commands.empty());
    ASSERT_EQ(dialogs.MsgBoxes().size(), 2u);
    EXPECT_TRUE(dialogs.MsgBoxes()[0].text.contains("too long"));
    EXPECT_TRUE(dialogs.MsgBoxes()[0].text.contains(over));
}

TEST_F(ChannelPresetMenuCommon, RecallSafeWritesTheCurrentTrackWithItsFlag)
{
    ZCChannelPresetMenuCommon common(&m_Wnd);
    m_Wnd.m_ParamSize = 50 + 32;
    m_Wnd.m_Track = tqMixerNS::ZSTrackID(0, 5);
    for (bool on : {true, false})
    {
        EXPECT_EQ(common.SetChannelRecallSafe(on), 0);
        const auto& p = m_Wnd.m_ParamWrites.back();
        EXPECT_EQ(At<int32_t>(p, 28), 1000);
        EXPECT_EQ(At<int32_t>(p, 41), 1);
        EXPECT_EQ(At<uint32_t>(p, 45), 1u);
        // The stored byte is the inverse of the argument: switching recall safe on writes 0, off
        // writes 1.
        EXPECT_EQ(At<uint8_t>(p, 49), on ? 0 : 1);
        EXPECT_EQ(At<int32_t>(p, 58), 0);
        EXPECT_EQ(At<int32_t>(p, 62), 5);
        EXPECT_EQ(At<int32_t>(p, 66), -1);
    }
    // When the current track cannot be read, its error is returned and no parameter is written;
    // the earlier writes are cleared so that the empty list proves it.
    m_Wnd.m_TrackRead = -7;
    m_Wnd.m_ParamWrites.clear();
    EXPECT_EQ(common.SetChannelRecallSafe(true), -7);
    EXPECT_TRUE(m_Wnd.m_ParamWrites.empty());
}

TEST_F(ChannelPresetMenuCommon, ConstructionReadsTheCurrentPresetAndSceneEntriesCarryTheirIndex)
{
    // The name and state must be set before the object is built, since the constructor reads them.
    m_Wnd.m_CurrentName = "Lead \xc3\x9c";
    m_Wnd.m_CurrentState = 2;
    ZCChannelPresetMenuCommon common(&m_Wnd);
    EXPECT_EQ(common.CurrentPresetName(), QString::fromUtf8("Lead \xc3\x9c"));
    EXPECT_EQ(common.CurrentPresetState(), 2);
    m_Wnd.m_CurrentRead = -7;
    // The fake still holds the name and state 2, so the empty name and -1 show that a failed read
    // falls back to the defaults.
    ZCChannelPresetMenuCommon failed(&m_Wnd);
    EXPECT_TRUE(failed.CurrentPresetName().isEmpty());
    EXPECT_EQ(failed.CurrentPresetState(), -1);

    // Set after common was built, yet the menu lists them: the scenes are read when the menu is
    // made.
    m_Wnd.m_Scenes = {"Intro", "Encore"};
    QMenu menu;
    QMenu* sub = common.AddUpdateSceneFromListMenu(&menu);
    EXPECT_EQ(sub->title(), "Update Scene from list");
    ASSERT_EQ(sub->actions().size(), 2);
    const ZSChannelPresetMenuData encore = ZSChannelPresetMenuData::FromVariant(sub->actions()[1]->data());
    EXPECT_EQ(sub->actions()[1]->text(), "Encore");
    EXPECT_EQ(encore.m_Kind, 13);
    // The value is the scene's zero-based place in the list, so the second scene, "Encore",
    // carries 1.
    EXPECT_EQ(encore.m_Value, 1);
}

}  // namespace

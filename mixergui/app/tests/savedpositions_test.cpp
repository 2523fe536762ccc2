// The reader of the saved window positions: what each document gives the window to restore, damaged
// ones included (the window's own tests show where it puts what was read).
#include <gtest/gtest.h>

#include <string>

#include "zcsavedpositions.h"

namespace {

TEST(SavedPositions, EachDocumentGivesWhatItHolds)
{
    const struct
    {
        const char* what;
        const char* text;
        bool malformed;  // the document or its main entry could not be read
        bool hasMain;
        bool found;  // the main window has a position to go to
        int x;
        int y;
        bool fullScreen;
    } cases[] = {
        {"a whole entry", "Main: {x: 15, y: -25, fullScreen: true}", false, true, true, 15, -25, true},
        {"not YAML", "Main: {x: 5, y: [", true, false, false, 0, 0, false},
        {"a sequence", "- 1\n- 2\n", false, false, false, 0, 0, false},
        {"a scalar", "hello", false, false, false, 0, 0, false},
        {"no Main", "3: {x: 1, y: 2}", false, false, false, 0, 0, false},
        {"Main empty", "Main:", false, true, false, 0, 0, false},
        {"x without y", "Main: {x: 15}", false, true, false, 15, 0, false},
        {"x not a number", "Main: {x: left, y: 5}", true, true, false, 0, 0, false},
        {"y too large", "Main: {x: 1, y: 99999999999}", true, true, false, 1, 0, false},
        {"Main a scalar", "Main: 7", true, true, false, 0, 0, false},
        {"Main a sequence", "Main: [1, 2]", false, true, false, 0, 0, false},
        {"only exactly true", "Main: {x: 1, y: 2, fullScreen: 'True'}", false, true, true, 1, 2, false},
        {"full screen a number", "Main: {x: 1, y: 2, fullScreen: 1}", false, true, true, 1, 2, false},
        {"full screen a list", "Main: {x: 1, y: 2, fullScreen: [true]}", true, true, true, 1, 2, false},
        // Aliases that expand to 10^5 values from a few lines: nothing is restored.
        {"aliases past what a text holds",
         "a: &a [0, 0, 0, 0, 0, 0, 0, 0, 0, 0]\nb: &b [*a, *a, *a, *a, *a, *a, *a, *a, *a, *a]\n"
         "c: &c [*b, *b, *b, *b, *b, *b, *b, *b, *b, *b]\nd: &d [*c, *c, *c, *c, *c, *c, *c, *c, *c, *c]\n"
         "e: [*d, *d, *d, *d, *d, *d, *d, *d, *d, *d]\nMain: {x: 1, y: 2}",
         true, false, false, 0, 0, false},
        // What the YAML library would read with a part of it lost: nothing is restored.
        {"Main given twice", "Main: {x: 1, y: 2}\nMain: {x: 3, y: 4}\n", true, false, false, 0, 0, false},
        {"a quote left open", "Main: {x: 1, y: 2}\n3: {x: 5, y: 6}\nnote: \"open\n", true, false, false, 0, 0, false},
        {"x longer than any number is written",
         "Main: {x: 00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000015, y: 2}",
         true, true, false, 0, 0, false},
    };
    for (const auto& c : cases)
    {
        const ZSSavedPositions saved = ReadSavedPositions(c.text);
        const bool malformed = saved.m_bMalformed || saved.m_Main.m_bMalformed;
        EXPECT_EQ(malformed, c.malformed) << c.what;
        // A document refused whole says where and why.
        EXPECT_EQ(saved.m_Reason.empty(), !saved.m_bMalformed) << c.what << ": " << saved.m_Reason;
        EXPECT_EQ(saved.m_bHasMain, c.hasMain) << c.what;
        EXPECT_EQ(saved.m_Main.m_bFound, c.found) << c.what;
        EXPECT_EQ(saved.m_Main.m_X, c.x) << c.what;
        EXPECT_EQ(saved.m_Main.m_Y, c.y) << c.what;
        EXPECT_EQ(saved.m_Main.m_bFullScreen, c.fullScreen) << c.what;
    }
}

TEST(SavedPositions, ViewsAreTheKeysThatReadAsNumbers)
{
    const ZSSavedPositions saved = ReadSavedPositions("Main: {x: 1, y: 1}\n"
                                                      "0x3: {x: 30, y: 31}\n"  // view 3, as a lookup by 3 finds it
                                                      "5: broken\n"  // listed, so its tab is detached, but not placed
                                                      "-2: {x: 7, y: 8}\n"
                                                      "six: {x: 6, y: 6}\n"    // not a view
                                                      "[9]: {x: 9, y: 9}\n");  // not a view
    ASSERT_EQ(saved.m_Views.size(), 3u);
    ASSERT_TRUE(saved.m_Views.count(3));
    EXPECT_EQ(saved.m_Views.at(3).m_X, 30);
    EXPECT_EQ(saved.m_Views.at(3).m_Y, 31);
    ASSERT_TRUE(saved.m_Views.count(5));
    EXPECT_FALSE(saved.m_Views.at(5).m_bFound);
    EXPECT_TRUE(saved.m_Views.at(5).m_bMalformed);
    ASSERT_TRUE(saved.m_Views.count(-2));
    EXPECT_TRUE(saved.m_Views.at(-2).m_bFound);
    EXPECT_TRUE(saved.m_Main.m_bFound);
}

// One view under two texts of its number would place its window by one entry and lose the other
// without a word: the document is refused as a damaged one is, nothing restored, at the second key.
TEST(SavedPositions, OneViewUnderTwoTextsOfItsNumberRefusesTheDocument)
{
    const struct
    {
        const char* what;
        const char* text;
        const char* reason;
    } cases[] = {
        {"hex, then decimal", "Main: {x: 1, y: 1}\n0x3: {x: 30, y: 31}\n3: {x: 40, y: 41}\n",
         "Positions:3:1: 3: view 3 is given twice (first as 0x3 on line 2)"},
        {"with a sign and a leading zero", "3: {x: 30, y: 31}\nMain: {x: 1, y: 1}\n+03: {x: 40, y: 41}\n",
         "Positions:3:1: +03: view 3 is given twice (first as 3 on line 1)"},
        {"negative, in a flow map", "{-2: {x: 1, y: 2}, -0x2: broken}",
         "Positions:1:20: -0x2: view -2 is given twice (first as -2 on line 1)"},
    };
    for (const auto& c : cases)
    {
        const ZSSavedPositions saved = ReadSavedPositions(c.text);
        EXPECT_TRUE(saved.m_bMalformed) << c.what;
        EXPECT_FALSE(saved.m_bHasMain) << c.what;
        EXPECT_FALSE(saved.m_Main.m_bFound) << c.what;
        EXPECT_TRUE(saved.m_Views.empty()) << c.what;
        EXPECT_EQ(saved.m_Reason, c.reason) << c.what;
    }
    // Two views, each once, are read.
    const ZSSavedPositions two = ReadSavedPositions("0x3: {x: 30, y: 31}\n4: {x: 40, y: 41}\n");
    EXPECT_FALSE(two.m_bMalformed);
    EXPECT_EQ(two.m_Views.size(), 2u);
    EXPECT_TRUE(two.m_Reason.empty());
}

TEST(SavedPositions, WhatTheWindowWritesReadsBack)
{
    const ZSSavedPositions saved =
        ReadSavedPositions("Main:\n  x: 310\n  y: 20\n  fullScreen: false\n4:\n  x: 5\n  y: 6\n  fullScreen: true\n");
    EXPECT_FALSE(saved.m_bMalformed);
    EXPECT_TRUE(saved.m_Main.m_bFound);
    EXPECT_EQ(saved.m_Main.m_X, 310);
    EXPECT_FALSE(saved.m_Main.m_bFullScreen);
    ASSERT_TRUE(saved.m_Views.count(4));
    EXPECT_TRUE(saved.m_Views.at(4).m_bFullScreen);
    EXPECT_EQ(saved.m_Views.at(4).m_Y, 6);
}

}  // namespace

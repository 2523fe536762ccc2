// The track colour picker: the palette shown with the track's colour marked, every click written
// as a preview, OK and Cancel, the default colour, the previous/next channel, and indexes outside
// the palette.
#include <algorithm>

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "presetsfakewnd.h"
#include "utils/zclogfile.h"
#include "zccolorpickerdlg.h"
#include "zcmainwndevents.h"
#include "zlogcapture.h"

namespace {

// Emits the main window's channel signal for the dialog: its own notification object.
using ZCChannelSource = ZCMainWndEvents;

class ColorPicker : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 32; ++i)
            m_Wnd.m_Palette.push_back({static_cast<uint8_t>(i * 8), static_cast<uint8_t>(255 - i * 8), 40});
        m_Wnd.m_Colours[{0, 0}] = 5.0;
        m_Wnd.m_TrackName = "Kick \xc3\xa4";
    }
    void Click(ZCColorPickerDlg& dlg, const char* name)
    {
        QTest::mouseClick(dlg.findChild<QPushButton*>(name), Qt::LeftButton);
    }
    void ClickColour(ZCColorPickerDlg& dlg, int i) { QTest::mouseClick(dlg.Buttons()[i], Qt::LeftButton); }

    ZCPresetsFakeWnd m_Wnd;
    ZCChannelSource m_Source;
};

using Write = ZCPresetsFakeWnd::ZSColourWrite;

TEST_F(ColorPicker, ThePaletteIsShownWithTheTrackColourInAWhiteBorder)
{
    ZCColorPickerDlg dlg(&m_Wnd, &m_Source);
    ASSERT_EQ(dlg.Buttons().size(), 32);
    EXPECT_EQ(dlg.Buttons()[0]->objectName(), "colorButton_00");
    EXPECT_EQ(dlg.Buttons()[31]->objectName(), "colorButton_31");
    EXPECT_EQ(dlg.Buttons()[5]->styleSheet(),
              "background-color: rgb(40, 215, 40);border-width: 3px; border-style: solid; border-color: white;");
    EXPECT_EQ(dlg.Buttons()[6]->styleSheet(), "background-color: rgb(48, 207, 40);border: none;");
    EXPECT_TRUE(dlg.Buttons()[6]->text().isEmpty());
    const auto* label = dlg.findChild<QLabel*>("m_pChannelInfoLabel");
    EXPECT_EQ(label->text(), QString::fromUtf8("Kick \xc3\xa4"));  // read as UTF-8
    EXPECT_TRUE(label->styleSheet().contains("background-color: rgb(40, 215, 40);"));
    EXPECT_EQ(dlg.size(), QSize(366, 458));
    EXPECT_TRUE(m_Wnd.m_ColourWrites.empty());
}

// Before a track is taken up (the console does not say which is current) the dialog still shows the
// palette and nothing that reads like a placeholder: no text on a colour, an empty name.
TEST_F(ColorPicker, WithoutACurrentTrackThePaletteIsShownAndNoPlaceholderText)
{
    m_Wnd.m_TrackRead = -1;
    m_Wnd.m_Track = tqMixerNS::ZSTrackID(-1, -1);
    ZCColorPickerDlg dlg(&m_Wnd, &m_Source);
    EXPECT_EQ(dlg.CurrentTrack(), tqMixerNS::ZSTrackID(-1, -1));
    for (int i = 0; i < 32; ++i)
    {
        EXPECT_TRUE(dlg.Buttons()[i]->text().isEmpty()) << i;
        EXPECT_EQ(dlg.Buttons()[i]->styleSheet(),
                  QStringLiteral("background-color: rgb(%1, %2, 40);border: none;").arg(i * 8).arg(255 - i * 8))
            << i;
    }
    EXPECT_TRUE(dlg.findChild<QLabel*>("m_pChannelInfoLabel")->text().isEmpty());
    // The track taken up later is marked as ever.
    m_Wnd.m_TrackRead = 0;
    m_Wnd.m_Track = tqMixerNS::ZSTrackID(0, 0);
    emit m_Source.currentChannelChanged(0);
    EXPECT_TRUE(dlg.Buttons()[5]->styleSheet().contains("border-color: white;"));
    EXPECT_EQ(dlg.findChild<QLabel*>("m_pChannelInfoLabel")->text(), QString::fromUtf8("Kick \xc3\xa4"));
}

// The button images carry no words: the buttons that need one say it, the arrows need none.
TEST_F(ColorPicker, TheDialogButtonsSayWhatTheyDo)
{
    ZCColorPickerDlg dlg(&m_Wnd, &m_Source);
    const std::pair<const char*, const char*> cases[] = {
        {"m_pBtnOK", "OK"}, {"m_pBtnCancel", "Cancel"}, {"m_pBtnDefaultColor", "Default"},
        {"m_pBtnPrev", ""}, {"m_pBtnNext", ""},
    };
    for (const auto& c : cases)
    {
        const auto* button = dlg.findChild<QPushButton*>(c.first);
        ASSERT_NE(button, nullptr) << c.first;
        EXPECT_EQ(button->text(), QString::fromLatin1(c.second)) << c.first;
    }
    // The arrows' pictures are drawn at their buttons' size, so the arrow is not cut off.
    for (const char* name : {"prev_track_off.png", "next_track_on.png"})
    {
        const QPixmap arrow(QStringLiteral(":/Resources/Images/custom_controls/") + QLatin1String(name));
        EXPECT_EQ(arrow.size(), dlg.findChild<QPushButton*>("m_pBtnPrev")->size()) << name;
    }
}

// The dialog keeps one size: as small as it may be made, so the window manager draws no resize bar
// along its bottom edge.
TEST_F(ColorPicker, TheDialogKeepsOneSize)
{
    ZCColorPickerDlg dlg(&m_Wnd, &m_Source);
    EXPECT_EQ(dlg.size(), QSize(366, 458));
    EXPECT_EQ(dlg.minimumSize(), dlg.size());
    EXPECT_EQ(dlg.maximumSize(), dlg.size());
}

TEST_F(ColorPicker, TheBackgroundCoversTheDialogInOnePiece)
{
    // A style-sheet background smaller than the dialog repeats, and the edges of its copies draw
    // a grid over the palette.
    ZCColorPickerDlg dlg(&m_Wnd, &m_Source);
    ASSERT_TRUE(dlg.styleSheet().contains(":/Resources/Images/custom_controls/bg_palette.png"));
    const QPixmap background(QStringLiteral(":/Resources/Images/custom_controls/bg_palette.png"));
    ASSERT_FALSE(background.isNull());
    EXPECT_EQ(background.size(), dlg.maximumSize());
    EXPECT_EQ(background.size(), dlg.size());
}

TEST_F(ColorPicker, ClicksArePreviewsAndOkCommitsOnlyAChange)
{
    {
        ZCColorPickerDlg dlg(&m_Wnd, &m_Source);
        QSignalSpy selected(&dlg, &ZCColorPickerDlg::ColorSelected);
        ClickColour(dlg, 9);
        ClickColour(dlg, 9);  // the selected colour again: nothing
        EXPECT_TRUE(dlg.Buttons()[9]->styleSheet().contains("border-color: yellow;"));
        ClickColour(dlg, 5);  // back to the start: the other loses its border
        EXPECT_TRUE(dlg.Buttons()[9]->styleSheet().contains("border: none;"));
        EXPECT_TRUE(dlg.Buttons()[5]->styleSheet().contains("border-color: white;"));
        ClickColour(dlg, 12);
        Click(dlg, "m_pBtnOK");
        EXPECT_EQ(m_Wnd.m_ColourWrites, (std::vector<Write>{{9, true}, {5, true}, {12, true}, {12, false}}));
        EXPECT_EQ(selected.count(), 3);
    }
    m_Wnd.m_ColourWrites.clear();
    ZCColorPickerDlg dlg(&m_Wnd, &m_Source);
    QSignalSpy confirmed(&dlg, &ZCColorPickerDlg::SelectionConfirmed);
    Click(dlg, "m_pBtnOK");  // no click: the starting colour once more, as a preview
    EXPECT_EQ(m_Wnd.m_ColourWrites, (std::vector<Write>{{5, true}}));
    EXPECT_EQ(confirmed.count(), 1);
}

TEST_F(ColorPicker, TheColourWriteIsTheTracksSectionWithThePreviewFlag)
{
    ZCColorPickerDlg dlg(&m_Wnd, &m_Source);
    m_Wnd.m_Track = tqMixerNS::ZSTrackID(0, 0);
    dlg.BroadcastTrackColor(7, false);
    const auto& w = m_Wnd.m_StructWrites.back();
    ASSERT_EQ(w.size(), 460u);
    EXPECT_EQ(At<int32_t>(w, 8), 8);
    EXPECT_EQ(At<int32_t>(w, 20), 0);
    EXPECT_EQ(At<int32_t>(w, 24), 32);
    EXPECT_EQ(At<int32_t>(w, 32), 0);
    EXPECT_EQ(At<int32_t>(w, 36), 0);
    EXPECT_EQ(At<int32_t>(w, 40), 18);
    EXPECT_EQ(At<int32_t>(w, 44), -1);
    EXPECT_EQ(At<int32_t>(w, 52), -1);
    EXPECT_EQ(At<double>(w, 60), 7.0);
    EXPECT_EQ(At<int64_t>(w, 452), -1);
    dlg.BroadcastTrackColor(7, true);
    EXPECT_EQ(At<int32_t>(m_Wnd.m_StructWrites.back(), 8), 0);
}

TEST_F(ColorPicker, CancelAndEscapePutTheStartingColourBack)
{
    for (bool escape : {false, true})
    {
        m_Wnd.m_ColourWrites.clear();
        ZCColorPickerDlg dlg(&m_Wnd, &m_Source);
        QSignalSpy canceled(&dlg, &ZCColorPickerDlg::SelectionCanceled);
        dlg.show();
        ClickColour(dlg, 1);
        ClickColour(dlg, 2);
        if (escape)
            QTest::keyClick(&dlg, Qt::Key_Escape);
        else
            Click(dlg, "m_pBtnCancel");
        EXPECT_EQ(m_Wnd.m_ColourWrites, (std::vector<Write>{{1, true}, {2, true}, {5, true}}));
        EXPECT_EQ(canceled.count(), 1);
    }
}

TEST_F(ColorPicker, TheDefaultColourIsSelectedLikeAClick)
{
    m_Wnd.m_DefaultColour = 20.0;
    ZCColorPickerDlg dlg(&m_Wnd, &m_Source);
    Click(dlg, "m_pBtnDefaultColor");
    EXPECT_EQ(dlg.SelectedColour(), 20u);
    EXPECT_EQ(m_Wnd.m_ColourWrites, (std::vector<Write>{{20, true}}));
}

TEST_F(ColorPicker, NextCommitsStepsAndFollowsTheNewChannel)
{
    m_Wnd.m_Colours[{0, 1}] = 11.0;
    ZCColorPickerDlg dlg(&m_Wnd, &m_Source);
    ClickColour(dlg, 3);
    Click(dlg, "m_pBtnNext");
    EXPECT_EQ(m_Wnd.m_Steps, std::vector<int>{1});
    EXPECT_EQ(m_Wnd.m_ColourWrites.back(), (Write{3, false}));
    // The main window makes input 2 current and says so.
    m_Wnd.m_Track = tqMixerNS::ZSTrackID(0, 1);
    emit m_Source.currentChannelChanged(1);
    EXPECT_EQ(dlg.CurrentTrack(), tqMixerNS::ZSTrackID(0, 1));
    EXPECT_EQ(dlg.StartingColour(), 11u);
    EXPECT_EQ(dlg.SelectedColour(), 11u);
    EXPECT_TRUE(dlg.Buttons()[11]->styleSheet().contains("white"));
    EXPECT_TRUE(dlg.Buttons()[5]->styleSheet().contains("border: none;"));
    Click(dlg, "m_pBtnPrev");
    EXPECT_EQ(m_Wnd.m_Steps, (std::vector<int>{1, -1}));

    // A signal that does not change the track leaves the selection.
    ClickColour(dlg, 4);
    emit m_Source.currentChannelChanged(1);
    EXPECT_EQ(dlg.SelectedColour(), 4u);
}

TEST_F(ColorPicker, IndexesOutsideThePaletteMarkNothingAndExtraButtonsAreHidden)
{
    m_Wnd.m_Palette.resize(16);
    m_Wnd.m_Colours[{0, 0}] = 400.0;
    ZCColorPickerDlg dlg(&m_Wnd, &m_Source);
    EXPECT_FALSE(dlg.Buttons()[20]->isVisibleTo(&dlg));
    EXPECT_TRUE(dlg.Buttons()[3]->isVisibleTo(&dlg));
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(dlg.Buttons()[i]->styleSheet().contains("white")) << i;
    EXPECT_FALSE(dlg.findChild<QLabel*>("m_pChannelInfoLabel")->styleSheet().contains("background-color"));
    m_Wnd.m_Colours[{0, 0}] = -3.0;  // a negative double is no huge index
    m_Wnd.m_Track = tqMixerNS::ZSTrackID(0, 0);
    m_Wnd.m_Palette.clear();
    ZCColorPickerDlg empty(&m_Wnd, &m_Source);
    EXPECT_EQ(empty.StartingColour(), 0u);
    EXPECT_FALSE(empty.Buttons()[0]->isVisibleTo(&empty));
    Click(empty, "m_pBtnOK");  // opens and closes without a palette
    EXPECT_EQ(m_Wnd.m_ColourWrites.back(), (Write{0, true}));
}

// Each log record already names its function: the texts do not name it a second time.
TEST_F(ColorPicker, LogTextsDoNotRepeatTheFunctionTheRecordNames)
{
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log;
    m_Wnd.m_Palette.resize(16);       // fewer colours than buttons
    m_Wnd.m_Colours[{0, 0}] = 400.0;  // a colour outside the palette
    m_Wnd.m_SetResult = -1;           // every colour write fails
    ZCColorPickerDlg dlg(&m_Wnd, &m_Source);
    ClickColour(dlg, 3);
    std::vector<std::string> texts;
    for (const auto& record : log.Records())
    {
        texts.push_back(record.m_Text);
        EXPECT_EQ(record.m_Text.find("ZCColorPickerDlg"), std::string::npos) << record.m_Text;
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "failed to broadcast new track color"), texts.end());
    for (const char* function : {"setupUI", "UpdateFromCurrentTrack", "BroadcastTrackColor"})
    {
        const auto records = log.Records();
        EXPECT_TRUE(std::any_of(records.begin(), records.end(), [&](const auto& r) {
            return r.m_Function == std::string("ZCColorPickerDlg::") + function;
        })) << function;
    }
}

// A track colour outside the palette is the developer's detail: it stays below the levels the log
// file keeps, while the palette's length against the form's buttons is reported at the level the
// file keeps, so a console whose palette does not fill the form is seen in the user's log.
TEST_F(ColorPicker, ATrackColourOutsideThePaletteStaysOutOfTheLogFile)
{
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log;
    m_Wnd.m_Palette.resize(16);
    m_Wnd.m_Colours[{0, 0}] = 400.0;
    ZCColorPickerDlg dlg(&m_Wnd, &m_Source);
    const auto records = log.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].m_Text, "32 buttons for 16 colours");
    EXPECT_GE(records[0].m_Level, tqTarnoV12_3_0_112::Utils::ZCLogFile::kLowestLevel);
    EXPECT_EQ(records[1].m_Text, "colour index 400 is outside the palette");
    EXPECT_LT(records[1].m_Level, tqTarnoV12_3_0_112::Utils::ZCLogFile::kLowestLevel);
}

}  // namespace

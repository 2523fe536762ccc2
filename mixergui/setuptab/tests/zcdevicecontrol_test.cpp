// The device tile: identify debounce and blinking, identify notifications, the firmware button's
// truth table, name length, temperature and processor read-outs, header and button looks by tile
// type, the status word and its suffixes, and the return to the empty look.
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "zccustomlabel.h"
#include "zcdevicecontrol.h"
#include "zcdevicestatus.h"
#include "zcimagecontrast.h"
#include "zcinlinetextedit.h"
#include "zcmeterwithpeak.h"
#include "zcqcustompushbutton.h"
#include "zsmixerparamvnmonitoring.h"

namespace {

// Reads a dynamic property by which the tile's widgets carry their look. A boolean comes back as
// "true" or "false", which the sharing checks rely on, and a property that was never set comes
// back as an empty string, so a missing look fails the comparison instead of passing unnoticed.
QString Style(QWidget* w, const char* name = "style")
{
    return w->property(name).toString();
}

// The tile has no parent widget, so the returned pointer is its sole owner and each case starts
// from a fresh tile. A bank of -1 stands for no bank in the cases below.
std::unique_ptr<ZCDeviceControl> Tile(int type, int bank = 0)
{
    return std::make_unique<ZCDeviceControl_Simple>(nullptr, type, 0, bank);
}

// A tile that shows a device: assigned, visible, with a MAC.
std::unique_ptr<ZCDeviceControl> Occupied(int type, const QString& mac, int bank = 0)
{
    // The MAC comes first because identify and sharing notifications are matched against it.
    // Ownership is set after the assignment here and before it in the header test. Both orders
    // must end in the same look, so each setter has to refresh the header by itself.
    auto tile = Tile(type, bank);
    tile->SetMacAddressAndKey(mac, QStringLiteral("key-") + mac);
    tile->SetAssigned(true);
    tile->SetOwnershipState(1);
    tile->SetDeviceVisible(true);
    return tile;
}

// Time comes from a variable the tile reads through its clock, so the test steps to the exact edge
// of the interval without sleeping. A click counts once a full interval has passed since the last
// accepted one; an ignored click does not restart the wait.
TEST(DeviceControl, ASecondIdentifyClickWithinTheDoubleClickIntervalIsIgnored)
{
    const int interval = QApplication::doubleClickInterval();
    int64_t now = 1000;
    auto tile = Tile(ZCDeviceControl::eTileIODevice);
    // The lambda holds a reference to the local variable, so advancing it below is seen by the
    // tile at its next click. The variable is declared before the tile and therefore outlives it.
    tile->SetClock([&] { return now; });
    QSignalSpy clicks(tile.get(), &ZCDeviceControl::IdentifyButtonClicked);
    struct Step
    {
        int64_t advance;
        int clicksAfter;
    };
    // The clock starts with the tile: even the first click must wait for the interval.
    const Step steps[] = {{interval - 1, 0}, {1, 1}, {interval / 2, 1}, {interval - interval / 2 - 1, 1}, {1, 2}};
    // With an interval of 400 the clicks fall at 1399, 1400, 1600, 1799 and 1800. The one at 1400
    // is accepted, those at 1600 and 1799 come 200 and 399 after it and are dropped, and the one
    // at 1800 is exactly 400 later and counts. Subtracting the half instead of halving twice keeps
    // the sum exact for an odd interval.
    for (const Step& s : steps)
    {
        now += s.advance;
        tile->IdentifyButton()->click();
        EXPECT_EQ(clicks.count(), s.clicksAfter) << "at " << now;
    }
    // An accepted click while identify is off turns the button on and starts the blink timer.
    EXPECT_EQ(Style(tile->IdentifyButton()), QStringLiteral("on"));
    // The phase is already on before any timeout has run, so the user sees the click answered at
    // once and not a second later.
    EXPECT_TRUE(tile->IsBlinkPhaseOn());
    EXPECT_TRUE(tile->IdentifyTimer()->isActive());
    EXPECT_EQ(tile->IdentifyTimer()->interval(), 1000);
}

// The timeout handler is called directly, so no event loop has to run and each call is exactly one
// blink step. The first step after switching on lights the button and the following ones
// alternate; the timer keeps running throughout.
TEST(DeviceControl, IdentifyBlinksWhileOnAndStopsWhenOff)
{
    auto tile = Occupied(ZCDeviceControl::eTileIODevice, QStringLiteral("00:00:00:00:00:01"));
    tile->SetIdentifyState(true);
    EXPECT_TRUE(tile->IdentifyTimer()->isActive());
    const bool phases[] = {true, false, true};
    for (bool phase : phases)
    {
        tile->OnIdentifyBtnTimeOut();
        EXPECT_EQ(tile->IsBlinkPhaseOn(), phase);
        EXPECT_EQ(Style(tile->IdentifyButton()), phase ? QStringLiteral("on") : QStringLiteral("off"));
        EXPECT_TRUE(tile->IdentifyTimer()->isActive());
    }
    tile->SetIdentifyState(false);
    EXPECT_FALSE(tile->IdentifyTimer()->isActive());
    EXPECT_EQ(Style(tile->IdentifyButton()), QStringLiteral("off"));
    // A timeout that was already on its way when identify was switched off must not light the
    // button again.
    tile->OnIdentifyBtnTimeOut();
    EXPECT_FALSE(tile->IsBlinkPhaseOn());
}

// A notification names a device by MAC and by kind, and both must fit before it is taken as this
// tile's own. Among I/O devices one blinks at a time, so another one starting stops this tile,
// while servers and hosts blink independently of each other.
TEST(DeviceControl, IdentifyNotificationsForAnotherDevice)
{
    struct Case
    {
        const char* name;
        int tileType;
        const char* mac;
        unsigned kind;
        bool on;
        bool identifyingAfter;
    };
    // In these rows kind 0 goes with tile type 1, kind 1 with type 2 and kind 3 with type 3. The
    // last row carries the tile's own MAC with a server's kind: matching by MAC alone would
    // wrongly switch the I/O tile off.
    const Case cases[] = {
        {"same I/O device off", 1, "aa", 0, false, false},
        {"another I/O device: only one blinks", 1, "bb", 0, true, false},
        {"another server leaves it", 3, "bb", 3, true, true},
        {"another host leaves it", 2, "bb", 1, true, true},
        {"another kind leaves it", 1, "aa", 3, false, true},
    };
    for (const Case& c : cases)
    {
        auto tile = Occupied(c.tileType, QStringLiteral("aa"));
        // Each case starts out identifying, so a result of true means the notification was ignored
        // or agreed, and false means it really stopped the tile.
        tile->SetIdentifyState(true);
        tile->UpdateIdentifyState(QString::fromLatin1(c.mac), c.kind, c.on);
        EXPECT_EQ(tile->IsIdentifying(), c.identifyingAfter) << c.name;
    }
    // An empty tile takes no notification.
    auto empty = Tile(ZCDeviceControl::eTileIODevice);
    // Without a MAC the tile still accepts a direct change of its state. The notification that
    // follows would stop an occupied I/O tile, as in the second row above, but must pass this one
    // by.
    empty->SetIdentifyState(true);
    empty->UpdateIdentifyState(QStringLiteral("bb"), 0, true);
    EXPECT_TRUE(empty->IsIdentifying());
    auto same = Occupied(ZCDeviceControl::eTileIODevice, QStringLiteral("aa"));
    same->UpdateIdentifyState(QStringLiteral("aa"), 0, true);
    EXPECT_TRUE(same->IsIdentifying());
}

// The look and the enabled state are checked apart because they do not always go together: an
// error without an update shows "error" but cannot be clicked, and a forced-off button keeps the
// look "on".
TEST(DeviceControl, FirmwareButtonTruthTable)
{
    struct Case
    {
        bool connected, blocked, error, update, elsewhere, notResponding, forceDisabled, suppressed;
        const char* style;
        bool enabled;
    };
    // The rows fix the precedence. No connection, a block, an update running elsewhere or a device
    // that does not respond gives "disable", even over an error. Next comes the error, which can
    // be clicked when there is an update. After that a suppressed update looks like none, and last
    // an update gives "on".
    const Case cases[] = {
        {true, false, false, true, false, false, false, false, "on", true},
        {true, false, false, false, false, false, false, false, "off", false},
        {true, false, false, true, false, false, false, true, "off", false},  // suppressed
        {true, false, true, false, false, false, false, false, "error", false},
        {true, false, true, true, false, false, false, false, "error", true},
        {true, false, true, true, false, false, false, true, "error", true},  // error outranks suppression
        {false, false, false, true, false, false, false, false, "disable", false},
        {true, true, false, true, false, false, false, false, "disable", false},
        {true, false, true, true, true, false, false, false, "disable", false},
        {true, false, false, true, false, true, false, false, "disable", false},
        {true, false, false, true, false, false, true, false, "on", false},  // forced off
    };
    for (const Case& c : cases)
    {
        auto tile = Tile(ZCDeviceControl::eTileIODevice);
        // Suppression is a lasting setting of the tile and not an argument of the update, so it
        // has to be in place before the button is worked out.
        tile->SetFirmwareSuppressed(c.suppressed);
        tile->UpdateFirmwareButton(c.connected, c.blocked, c.error, c.update, c.elsewhere, c.notResponding,
                                   c.forceDisabled);
        // The loop variable is a reference into the array, so its distance from the start is the
        // row number, counted from 0. A copy in the loop would make this subtraction meaningless.
        const int row = static_cast<int>(&c - cases);
        EXPECT_EQ(Style(tile->FirmwareButton()), QString::fromLatin1(c.style)) << row;
        EXPECT_EQ(tile->FirmwareButton()->isEnabled(), c.enabled) << row;
        // The update flag is remembered as given in every row, also where the button is suppressed
        // or disabled, so callers can tell a hidden update from none.
        EXPECT_EQ(tile->IsFirmwareUpdateAvailable(), c.update) << row;
    }
    auto tile = Tile(ZCDeviceControl::eTileServer);
    // Forcing needs no earlier status: a fresh tile goes straight to an enabled button. Taking the
    // force away falls back to the state without an update, which is "off" and disabled.
    tile->SetFirmwareForceEnable(true);
    EXPECT_EQ(Style(tile->FirmwareButton()), QStringLiteral("force_enable"));
    EXPECT_TRUE(tile->FirmwareButton()->isEnabled());
    tile->SetFirmwareForceEnable(false);
    EXPECT_EQ(Style(tile->FirmwareButton()), QStringLiteral("off"));
    EXPECT_FALSE(tile->FirmwareButton()->isEnabled());
}

// The cut begins at 25 units, not at 24: a name of 24 stays whole, while one of 25 is brought down
// to 23. Lengths are counted in UTF-16 units, as QString does.
TEST(DeviceControl, LongNamesAreCutToTwentyThree)
{
    const struct
    {
        int length;
        int shown;
    } cases[] = {{25, 23}, {24, 24}, {23, 23}, {0, 0}};
    for (const auto& c : cases)
    {
        auto tile = Tile(ZCDeviceControl::eTileIODevice);
        const QString name = QString(c.length, QLatin1Char('n'));
        tile->SetDeviceName(name);
        EXPECT_EQ(tile->GetDeviceName(), name.left(c.shown)) << c.length;
    }
    // Cut in whole characters: an emoji across the 23rd unit goes whole.
    const QString guitar = QString::fromUcs4(U"\U0001F3B8");
    // The guitar takes two UTF-16 units, so both names are 25 long and get cut. In the first it
    // fills units 23 and 24, and a cut after 23 would leave half a surrogate pair, so 22 letters
    // remain. In the second it fills units 22 and 23 and just fits.
    const struct
    {
        QString name;
        QString shown;
    } emoji[] = {
        {QString(22, QLatin1Char('n')) + guitar + QStringLiteral("n"), QString(22, QLatin1Char('n'))},
        {QString(21, QLatin1Char('n')) + guitar + QStringLiteral("nn"), QString(21, QLatin1Char('n')) + guitar},
    };
    for (const auto& c : emoji)
    {
        auto tile = Tile(ZCDeviceControl::eTileIODevice);
        tile->SetDeviceName(c.name);
        EXPECT_EQ(tile->GetDeviceName(), c.shown) << c.name.toStdString();
    }
}

// One tile takes all readings in turn, so each text and colour must fully replace the one before,
// starting with the change from the grey "N/A" to a green value.
TEST(DeviceControl, TemperatureTexts)
{
    auto tile = Tile(ZCDeviceControl::eTileServer);
    tqMixerNS::ZSMixerParamVNTemperature reading;
    reading.m_Reading = 0xFFFFFFFF;  // no reading
    tile->SetTemperature(reading, 0);
    EXPECT_EQ(tile->TemperatureLabel()->text(), QStringLiteral("N/A"));
    EXPECT_TRUE(tile->TemperatureLabel()->styleSheet().contains(QStringLiteral("#a2a7ad")));  // secondary text

    const struct
    {
        // The Fahrenheit value is Celsius times 9 / 5 plus 32: 45 gives 113 without decimals and
        // 37 gives 98.6 with one. Mode 2 puts both units below the caption on a second line, and a
        // mode outside 0 to 2 leaves the caption alone.
        int celsius;
        int mode;
        const char* text;
    } cases[] = {{45, 0, "Temp: 45C"},   {45, 1, "Temp: 113F"},  {45, 2, "Temp: \n45C \\ 113F"},
                 {37, 1, "Temp: 98.6F"}, {-10, 0, "Temp: -10C"}, {45, 3, "Temp: "}};
    for (const auto& c : cases)
    {
        // The reading is an unsigned field that carries a signed temperature: -10 is stored as
        // 0xFFFFFFF6 and must come out as -10 again, not as a huge positive number.
        reading.m_Reading = static_cast<uint32_t>(c.celsius);
        tile->SetTemperature(reading, c.mode);
        EXPECT_EQ(tile->TemperatureLabel()->text(), QString::fromLatin1(c.text)) << c.celsius << " " << c.mode;
        EXPECT_TRUE(tile->TemperatureLabel()->styleSheet().contains(QStringLiteral("#00FF00")));
    }
}

// The visible meters of both groups as (first, second).
std::pair<int, int> VisibleMeters(ZCDeviceControl& tile)
{
    // A hidden group counts as 0 without looking at its bars, because hiding a parent does not
    // mark its children as hidden. The tile is never shown in these tests, so isVisible would be
    // false for each bar; isHidden still tells which ones were hidden on purpose.
    auto count = [](ZCMeterWithPeak* group) {
        if (group->isHidden())
            return 0;
        int n = 0;
        for (int i = 0; i < ZCMeterWithPeak::kPairCount; ++i)
            n += group->GetUsageBar(i)->isHidden() ? 0 : 1;
        return n;
    };
    return {count(tile.FirstMeters()), count(tile.SecondMeters())};
}

// The first group takes up to four cores and the second the next four, so 6 cores give 4 and 2,
// and 12 are capped at 4 and 4. Zero or a negative count shows no bar, yet a server keeps its
// meter area.
TEST(DeviceControl, ProcessorMetersFollowTheCoreCount)
{
    const struct
    {
        int cores;
        std::pair<int, int> shown;
    } cases[] = {{6, {4, 2}}, {1, {1, 0}},  {4, {4, 0}}, {5, {4, 1}},
                 {8, {4, 4}}, {12, {4, 4}}, {0, {0, 0}}, {-1, {0, 0}}};
    for (const auto& c : cases)
    {
        auto tile = Occupied(ZCDeviceControl::eTileServer, QStringLiteral("ss"));
        tqMixerNS::ZSMixerParamCPUUsageByCore usage;
        usage.m_NumCores = c.cores;
        for (int i = 0; i < 32; ++i)
        {
            // Each core gets its own value, and the two arrays use ranges that do not overlap, so
            // a bar's value tells both the core and the array it was read from.
            usage.m_CoreUsage[i] = 10 + i;
            usage.m_CoreUsage2[i] = 50 + i;
        }
        tile->SetCpuUsage(usage);
        EXPECT_EQ(VisibleMeters(*tile), c.shown) << c.cores;
        EXPECT_FALSE(tile->MeterArea()->isHidden());
        if (c.cores >= 6)
        {
            // The second bar of the second group is core 5, so it shows 10 + 5 = 15. Reading the
            // other array would give 55, and starting again at core 0 would give 11. With fewer
            // than 6 cores this bar is hidden and has no value to check.
            EXPECT_EQ(tile->SecondMeters()->GetUsageBar(1)->value(), 15) << c.cores;
        }
    }
    // A tile that is not a server shows no meters whatever its core count.
    auto io = Occupied(ZCDeviceControl::eTileIODevice, QStringLiteral("io"));
    tqMixerNS::ZSMixerParamCPUUsageByCore usage;
    usage.m_NumCores = 6;
    io->SetCpuUsage(usage);
    EXPECT_EQ(VisibleMeters(*io), std::make_pair(0, 0));
    EXPECT_TRUE(io->MeterArea()->isHidden());
}

// A look needs both an assignment and an ownership other than 0. After that types 1 and 2 are
// coloured by bank and stay "empty" without one, types 3 and 4 have their own look whatever the
// bank, and type 0 has none.
TEST(DeviceControl, HeaderLookByOwnershipTypeAndBank)
{
    const struct
    {
        int type;
        int bank;
        bool assigned;
        int ownership;
        const char* look;
    } cases[] = {
        {1, 0, true, 1, "bank_a"}, {1, 1, true, 3, "bank_b"},   {2, 1, true, 1, "bank_b"},
        {1, -1, true, 1, "empty"}, {3, -1, true, 1, "servers"}, {4, -1, true, 1, "controls"},
        {0, 0, true, 1, "empty"},  {1, 0, true, 0, "empty"},    {3, -1, false, 1, "empty"},
    };
    for (const auto& c : cases)
    {
        auto tile = Tile(c.type, c.bank);
        tile->SetOwnershipState(c.ownership);
        // The last row leaves the tile as built, which shows that ownership alone does not colour
        // the header.
        if (c.assigned)
            tile->SetAssigned(true);
        EXPECT_EQ(Style(tile->HeaderFrame(), "device"), QString::fromLatin1(c.look))
            << c.type << " " << c.bank << " " << c.ownership;
    }
}

TEST(DeviceControl, NothingIsDrawnBehindTheHeadersNameInAnyLook)
{
    // The tile's number and name are read off the header: its picture stays plain where they go.
    const struct
    {
        int type, bank;
        const char* look;
    } cases[] = {{1, 0, "bank_a"}, {1, 1, "bank_b"}, {3, -1, "servers"}, {4, -1, "controls"}, {1, -1, "empty"}};
    for (const auto& c : cases)
    {
        auto tile = Tile(c.type, c.bank);
        tile->SetOwnershipState(1);
        tile->SetAssigned(true);
        // This check ends the test at once, since measuring the picture of some other look would
        // prove nothing about the one named in the row.
        ASSERT_EQ(Style(tile->HeaderFrame(), "device"), QString::fromLatin1(c.look));
        // With both texts emptied, whatever contrast is left in the measured area comes from the
        // header's own picture.
        tile->IndexLabel()->clear();
        tile->SetDeviceName(QString());
        const QImage header = tile->HeaderFrame()->grab().toImage();
        // Where the number and the name are written, clear of the frame's edges.
        const QRect text(3, 2, 92, header.height() - 7);
        EXPECT_LT(tqMixerTest::TextContrast(header, text), 1.3) << c.look;
    }
}

// The looks are set straight on the buttons, past the tile's own rules, so each one can be drawn
// without bringing about the device state behind it. Disabled looks may be fainter, hence the
// lower bound of 2.0 for them.
TEST(DeviceControl, SettingsSharingAndFirmwareButtonsShowTheirGlyphsInEveryState)
{
    auto tile = Occupied(ZCDeviceControl::eTileIODevice, QStringLiteral("00:00:00:00:00:01"));
    const auto glyphContrast = [](QWidget* button) {
        const QImage face = button->grab().toImage();
        // The four pixels taken off each side keep the button's border out of the measurement;
        // otherwise a strong frame could hide a glyph that is too weak.
        return tqMixerTest::TextContrast(face, face.rect().adjusted(4, 4, -4, -4));
    };
    for (bool enabled : {true, false})
    {
        tile->SettingsButton()->setEnabled(enabled);
        EXPECT_GE(glyphContrast(tile->SettingsButton()), enabled ? 4.5 : 2.0) << "settings, enabled " << enabled;
    }
    for (bool sharing : {false, true})
    {
        tile->SharingButton()->setProperty("sharing", sharing);
        // Qt does not apply a style sheet's property selectors again when a property changes.
        // Without this pair the button would be grabbed in its former look and the case would pass
        // or fail for the wrong state.
        tile->SharingButton()->style()->unpolish(tile->SharingButton());
        tile->SharingButton()->style()->polish(tile->SharingButton());
        EXPECT_GE(glyphContrast(tile->SharingButton()), 4.5) << "sharing " << sharing;
    }
    for (const char* style : {"off", "on", "disable", "force_enable"})
    {
        tile->FirmwareButton()->setProperty("style", QString::fromLatin1(style));
        tile->FirmwareButton()->style()->unpolish(tile->FirmwareButton());
        tile->FirmwareButton()->style()->polish(tile->FirmwareButton());
        EXPECT_GE(glyphContrast(tile->FirmwareButton()), QLatin1String(style) == QLatin1String("disable") ? 2.0 : 4.5)
            << "firmware " << style;
    }
}

// Mode 2 is the demanding one, as its text has two lines. The label must hold it without growing,
// stay inside the device area and keep off the device's picture.
TEST(DeviceControl, TheTemperatureFitsItsLabelInEveryUnitMode)
{
    auto tile = Occupied(ZCDeviceControl::eTileServer, QStringLiteral("00:00:00:00:00:10"));
    tqMixerNS::ZSMixerParamVNTemperature reading;
    reading.m_Reading = 47;
    for (int mode : {0, 1, 2})
    {
        tile->SetTemperature(reading, mode);
        QLabel* label = tile->TemperatureLabel();
        // The style sheet's font reaches the label when it is polished, which for a widget not yet
        // shown may still be pending. Measuring earlier could use the default font's size.
        label->ensurePolished();
        // The height of 1000 lets the text grow freely, so the result is what it needs and not
        // what it was given. No word wrap is asked for, so a line that is too long shows up as too
        // wide instead of as one more line.
        const QRect needed =
            QFontMetrics(label->font())
                .boundingRect(QRect(0, 0, label->width(), 1000), static_cast<int>(label->alignment()), label->text());
        EXPECT_LE(needed.height(), label->height()) << mode << ": " << label->text().toStdString();
        EXPECT_LE(needed.width(), label->width()) << mode << ": " << label->text().toStdString();
        // A widget's geometry is given in its parent's coordinates, so this comparison holds as
        // long as the label is a direct child of the device frame.
        EXPECT_TRUE(tile->DeviceFrame()->rect().contains(label->geometry())) << mode;
        auto* picture = tile->DeviceFrame()->findChild<QWidget*>(QStringLiteral("m_pDeviceImageFrame"));
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(label->geometry().intersects(picture->geometry())) << mode;
    }
}

// The type alone decides which buttons may appear, and an unassigned tile shows none of them. The
// meter area goes with type 3 only.
TEST(DeviceControl, ButtonsByTileType)
{
    const struct
    {
        int type;
        bool assigned;
        bool identify, firmware, sharing, settings, meterArea;
    } cases[] = {
        {1, true, true, true, true, true, false},     {2, true, false, false, true, true, false},
        {3, true, true, true, false, false, true},    {4, true, false, false, false, true, false},
        {0, true, false, false, false, false, false}, {1, false, false, false, false, false, false},
    };
    for (const auto& c : cases)
    {
        auto tile = Tile(c.type);
        // A server's identify button depends on this setting, so it is switched on for each case
        // before the assignment refreshes the buttons. It must not bring the button out on types
        // 2, 4 and 0.
        tile->SetServerIdentifyShown(true);
        if (c.assigned)
            tile->SetAssigned(true);
        else
            tile->RefreshButtonStateAsPerDeviceType();
        EXPECT_EQ(!tile->IdentifyButton()->isHidden(), c.identify) << c.type;
        EXPECT_EQ(!tile->FirmwareButton()->isHidden(), c.firmware) << c.type;
        EXPECT_EQ(!tile->SharingButton()->isHidden(), c.sharing) << c.type;
        EXPECT_EQ(!tile->SettingsButton()->isHidden(), c.settings) << c.type;
        EXPECT_EQ(!tile->MeterArea()->isHidden(), c.meterArea) << c.type;
    }
    // An I/O tile shows each button by its own flag.
    auto io = Tile(ZCDeviceControl::eTileIODevice);
    // The flags are set before the assignment, which must respect them and not simply show what
    // the type allows.
    io->SetSharingBtnShown(false);
    io->SetSettingsBtnShown(false);
    io->SetAssigned(true);
    EXPECT_TRUE(io->SharingButton()->isHidden());
    EXPECT_TRUE(io->SettingsButton()->isHidden());
    EXPECT_FALSE(io->IdentifyButton()->isHidden());
}

// The words must fit on one line at the font the tile is given, since wrapping is off and a longer
// text would be cut. The second half checks that suffixes replace each other and never pile up.
TEST(DeviceControl, StatusWordsShowWholeAndSuffixesFollowTheMode)
{
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(11);
    for (const char* word : {"ON -  VNP MODE", "N/A  LOCAL", "ON -  VNP MODE SR HD", "OFFLINE"})
    {
        auto tile = Occupied(ZCDeviceControl::eTileIODevice, QStringLiteral("aa"));
        tile->SetFonts(font, font);
        tile->SetStatus(QString::fromLatin1(word), QStringLiteral("INT 48k"), QStringLiteral("color: gray;"),
                        QString());
        QLabel* status = tile->StatusLabel();
        EXPECT_EQ(status->text(), QString::fromLatin1(word));
        EXPECT_LE(QFontMetrics(status->font()).horizontalAdvance(status->text()), status->contentsRect().width())
            << word;
        // The word stays on its line above the picture.
        EXPECT_LE(status->geometry().bottom(), tile->ImageLabel()->geometry().top()) << word;
        EXPECT_FALSE(status->wordWrap());
    }

    auto tile = Occupied(ZCDeviceControl::eTileIODevice, QStringLiteral("aa"));
    tile->SetStatus(QStringLiteral("ON"), QString(), QString(), QString());
    tile->ShowModeSuffix();
    EXPECT_EQ(tile->StatusLabel()->text(), QStringLiteral("ON I/O MODE"));
    // Repeating the call must change nothing: the suffix is recognised in the text and not added a
    // second time. The same holds for the other suffix below.
    tile->ShowModeSuffix();
    EXPECT_EQ(tile->StatusLabel()->text(), QStringLiteral("ON I/O MODE"));
    tile->ShowSrHdSuffix();
    EXPECT_EQ(tile->StatusLabel()->text(), QStringLiteral("ON SR HD"));
    tile->ShowSrHdSuffix();
    EXPECT_EQ(tile->StatusLabel()->text(), QStringLiteral("ON SR HD"));
    // Here the word already names a mode, so the mode suffix leaves it as it is. The other suffix
    // takes the place of "VNP MODE" but keeps the dash before it.
    tile->SetStatus(QStringLiteral("ON - VNP MODE"), QString(), QString(), QString());
    tile->ShowModeSuffix();
    EXPECT_EQ(tile->StatusLabel()->text(), QStringLiteral("ON - VNP MODE"));
    tile->ShowSrHdSuffix();
    EXPECT_EQ(tile->StatusLabel()->text(), QStringLiteral("ON - SR HD"));

    // A sync text hides the three labels and shows itself.
    tile->SetStatus(QStringLiteral("ON"), QStringLiteral("INT"), QString(), QStringLiteral("SYNCING"));
    EXPECT_TRUE(tile->StatusLabel()->isHidden());
    EXPECT_TRUE(tile->ClockLabel()->isHidden());
    EXPECT_EQ(tile->SyncStatusText()->text(), QStringLiteral("SYNCING"));
    // The role label shows a short form, "M" for "MASTER", whatever the caller's full word.
    tile->SetRole(QStringLiteral("MASTER"), QString());
    EXPECT_EQ(tile->RoleLabel()->text(), QStringLiteral("M"));
}

// The second argument of the update is the reverse of sharing: false switches sharing on and true
// switches it off. An update for another MAC changes nothing.
TEST(DeviceControl, SharingButtonFollowsItsDeviceAndReportsItsState)
{
    auto tile = Occupied(ZCDeviceControl::eTileIODevice, QStringLiteral("aa"));
    QSignalSpy spy(tile.get(), &ZCDeviceControl::sharingButtonClicked);
    tile->UpdateSharingBtn(QStringLiteral("aa"), false);
    EXPECT_TRUE(tile->IsSharingOn());
    EXPECT_EQ(Style(tile->SharingButton(), "sharing"), QStringLiteral("true"));
    tile->UpdateSharingBtn(QStringLiteral("bb"), true);  // another device
    EXPECT_TRUE(tile->IsSharingOn());
    tile->SharingButton()->click();
    // The test stops here when no signal came, because the next lines index into the recorded one.
    // The signal carries the tile's MAC and the sharing state it shows.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toString(), QStringLiteral("aa"));
    EXPECT_TRUE(spy[0][1].toBool());
    tile->UpdateSharingBtn(QStringLiteral("aa"), true);
    EXPECT_EQ(Style(tile->SharingButton(), "sharing"), QStringLiteral("false"));
}

// The tile on the page's dark face, as the page shows it.
struct ZSTileOnPage
{
    // Declared first, so it exists when the constructor makes the tile as its child. The page then
    // owns the tile, and the raw pointer below must not be deleted or used after this record is
    // gone.
    QWidget m_Page;
    ZCDeviceControl* m_pTile = nullptr;

    explicit ZSTileOnPage(int type)
    {
        m_Page.resize(140, 150);
        QPalette palette = m_Page.palette();
        palette.setColor(QPalette::Window, QColor(0x1b, 0x1d, 0x1f));
        m_Page.setPalette(palette);
        // The page paints its dark colour itself, so a grab of it shows the tile against the
        // background the user sees and not on a default one.
        m_Page.setAutoFillBackground(true);
        m_pTile = new ZCDeviceControl_Simple(&m_Page, type, 0, 0);
        // The page is 140 by 150, so a tile of 120 by 130 at (10, 10) leaves a margin of 10 pixels
        // all round.
        m_pTile->setGeometry(10, 10, 120, 130);
        m_pTile->SetMacAddressAndKey(QStringLiteral("00:00:00:00:00:aa"), QStringLiteral("key"));
        m_pTile->SetAssigned(true);
        m_pTile->SetOwnershipState(1);
        m_pTile->SetDeviceVisible(true);
        m_Page.ensurePolished();
    }
};

TEST(DeviceControl, StatusWordsReadInEveryColourOnThePagesFace)
{
    using namespace tqMixerAppUtils;
    const struct
    {
        const char* name;
        QString style;
    } colours[] = {{"grey", kStyleStatusGray},
                   {"green", kStyleStatusGreen},
                   {"orange", kStyleStatusOrange},
                   {"red", kStyleStatusRed},
                   {"blue", kStyleStatusBlue}};
    for (const auto& c : colours)
    {
        ZSTileOnPage page(ZCDeviceControl::eTileIODevice);
        page.m_pTile->SetStatus(QStringLiteral("N/A  LOCAL"), QString(), c.style, QString());
        QLabel* status = page.m_pTile->StatusLabel();
        // The whole page is grabbed and not just the label, so that the faces behind the letters
        // count as well. The label's place is therefore converted to the page's coordinates before
        // measuring.
        const QImage image = page.m_Page.grab().toImage();
        const QRect area(status->mapTo(&page.m_Page, QPoint(0, 0)), status->size());
        EXPECT_GE(tqMixerTest::TextContrast(image, area), 4.5) << c.name;
    }
}

TEST(DeviceControl, TheTilesTextsAreInTheLooksFamily)
{
    auto tile = Occupied(ZCDeviceControl::eTileIODevice, QStringLiteral("aa"));
    tile->SetHeaderText(QStringLiteral("1 -"));
    tile->SetDeviceName(QStringLiteral("Stage A"));
    tile->SetStatus(QStringLiteral("ON"), QStringLiteral("INT (48k Hz)"), QString(), QString());
    tile->SetRole(QStringLiteral("MASTER"), QString());
    tile->ensurePolished();
    // QFontInfo tells the family actually used for drawing, where the font itself would merely
    // repeat the one asked for. The test thus also fails when the family is not installed and the
    // system puts another in its place.
    for (QWidget* w : {static_cast<QWidget*>(tile->IndexLabel()), static_cast<QWidget*>(tile->NameEdit()),
                       static_cast<QWidget*>(tile->StatusLabel()), static_cast<QWidget*>(tile->ClockLabel()),
                       static_cast<QWidget*>(tile->RoleLabel())})
        EXPECT_EQ(QFontInfo(w->font()).family(), QStringLiteral("Liberation Sans")) << w->objectName().toStdString();
}

// The number's label grows with its text and the name gives way on its left side, while its right
// edge stays fixed. "10 -" must fit as well as "1 -" without pushing the name under the overlay
// button.
TEST(DeviceControl, TheHeadersNumberFitsAndTheNameTakesTheRest)
{
    for (const char* number : {"1 -", "9 -", "10 -", "16 -"})
    {
        auto tile = Occupied(ZCDeviceControl::eTileIODevice, QStringLiteral("aa"));
        tile->SetHeaderText(QString::fromLatin1(number));
        tile->SetDeviceName(QStringLiteral("A long device name"));
        QLabel* index = tile->IndexLabel();
        QWidget* name = tile->NameEdit();
        EXPECT_LE(index->fontMetrics().horizontalAdvance(index->text()), index->contentsRect().width()) << number;
        EXPECT_GE(index->width(), 16) << number;  // never narrower than the form's
        // The right edge of a QRect is its last pixel inside, so "less than" allows the two to
        // touch but not to share a pixel.
        EXPECT_LT(index->geometry().right(), name->geometry().left()) << number;
        EXPECT_EQ(name->geometry().right(), 95) << number;  // up to the overlay button, as the form's
        EXPECT_LT(name->geometry().right(), tile->OverlayButton()->geometry().left()) << number;
        // A narrower field must not shorten the stored name: these 18 characters are below the
        // length limit and come back whole.
        EXPECT_EQ(tile->GetDeviceName(), QStringLiteral("A long device name")) << number;
    }
}

TEST(DeviceControl, TheBackdropCoversTheTileAtTheSizeThePageGivesIt)
{
    QWidget page;
    auto* tile = new ZCDeviceControl_Simple(&page, ZCDeviceControl::eTileIODevice, 0, 0);
    EXPECT_EQ(tile->BackgroundWidget()->geometry(), QRect(0, 0, 128, 135));  // the form's own size
    tile->setGeometry(10, 10, 120, 130);
    // Qt holds back the resize event of a widget that is not shown yet and delivers it on showing.
    // Before this line the backdrop may still have the form's size.
    page.show();
    EXPECT_EQ(tile->BackgroundWidget()->geometry(), QRect(0, 0, 120, 130));
    tile->RebuildForm();  // the form sizes the tile again: the new backdrop covers it whole
    // The comparison is with the tile's own rectangle and not with fixed numbers, because the
    // rebuild may change the tile's size.
    EXPECT_EQ(tile->BackgroundWidget()->geometry(), tile->rect());
}

TEST(DeviceControl, TheDeviceAreasTextsLieClearOfEachOtherAndOfTheMeters)
{
    // A server: status word, temperature and processor meters; an I/O device: status word, clock
    // and role. Only what shows counts.
    auto server = Occupied(ZCDeviceControl::eTileServer, QStringLiteral("ss"));
    server->SetStatus(QStringLiteral("ON - VNP MODE"), QString(), QString(), QString());
    server->SetRole(QString(), QString());
    tqMixerNS::ZSMixerParamVNTemperature reading;
    reading.m_Reading = 47;
    // Mode 2 gives the two-line text, the tallest one, and 8 cores bring out both meter groups, so
    // the server is tried at its fullest.
    server->SetTemperature(reading, 2);
    tqMixerNS::ZSMixerParamCPUUsageByCore usage;
    usage.m_NumCores = 8;
    server->SetCpuUsage(usage);
    server->ShowCpuMeters(true);
    auto io = Occupied(ZCDeviceControl::eTileIODevice, QStringLiteral("io"));
    io->SetStatus(QStringLiteral("ON"), QStringLiteral("INT (48k Hz)"), QString(), QString());
    io->SetRole(QStringLiteral("MASTER"), QString());
    // The meters lie on their area, and it within the device area.
    const QRect frame = server->DeviceFrame()->rect();
    EXPECT_TRUE(frame.contains(server->MeterArea()->geometry()));
    for (QWidget* meters :
         {static_cast<QWidget*>(server->FirstMeters()), static_cast<QWidget*>(server->SecondMeters())})
    {
        ASSERT_NE(meters, nullptr);
        EXPECT_FALSE(meters->isHidden());
        // Both geometries must be in the same parent's coordinates for this to mean anything, so
        // the meter groups have to be siblings of the area and not its children.
        EXPECT_TRUE(server->MeterArea()->geometry().contains(meters->geometry())) << meters->objectName().toStdString();
    }
    EXPECT_FALSE(server->FirstMeters()->geometry().intersects(server->SecondMeters()->geometry()));
    for (ZCDeviceControl* tile : {server.get(), io.get()})
    {
        std::vector<QWidget*> shown;
        for (QWidget* w : {static_cast<QWidget*>(tile->StatusLabel()), static_cast<QWidget*>(tile->ClockLabel()),
                           static_cast<QWidget*>(tile->RoleLabel()), static_cast<QWidget*>(tile->TemperatureLabel()),
                           static_cast<QWidget*>(tile->MeterArea())})
            if (!w->isHidden())
                shown.push_back(w);
        // The server shows status, temperature and meters, the I/O device status, clock and role.
        // Fixing the count keeps the pairwise check below from passing just because something was
        // left hidden.
        EXPECT_EQ(shown.size(), 3u);
        // Starting the inner index one past the outer compares each pair once, here three pairs,
        // and no widget with itself.
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << shown[i]->objectName().toStdString() << " over " << shown[j]->objectName().toStdString();
        // The status word still shows whole.
        QLabel* status = tile->StatusLabel();
        EXPECT_LE(QFontMetrics(status->font()).horizontalAdvance(status->text()), status->contentsRect().width());
    }
    // Without the meters the word has the whole width again.
    server->ShowCpuMeters(false);
    EXPECT_EQ(server->StatusLabel()->geometry().right(), 118);
    EXPECT_TRUE(server->FirstMeters()->isHidden());
}

// The tile is first given a name, versions, a clock role and a running identify, so that each
// check afterwards proves something was really reset and not merely never set.
TEST(DeviceControl, ClearDeviceRestoresTheEmptyLook)
{
    auto tile = Occupied(ZCDeviceControl::eTileIODevice, QStringLiteral("aa"));
    tile->SetDeviceName(QStringLiteral("Stage A"));
    tile->SetVersions("1.2", "0.9");
    tile->SetClockRole(2);
    tile->SetIdentifyState(true);
    // The spy is made after identify was switched on, so the one signal counted below can come
    // only from clearing the tile.
    QSignalSpy identify(tile.get(), &ZCDeviceControl::IdentifyButtonClicked);
    ASSERT_EQ(Style(tile->HeaderFrame(), "device"), QStringLiteral("bank_a"));
    // The versions are passed with the application's first, but the text lists the boot version
    // first.
    EXPECT_EQ(tile->GetVersionText(), QStringLiteral("boot(0.9), app(1.2)"));
    EXPECT_TRUE(tile->IsClockMaster());

    tile->ClearDevice();
    EXPECT_EQ(identify.count(), 1);  // the page is told to stop identifying
    EXPECT_FALSE(tile->IdentifyTimer()->isActive());
    EXPECT_EQ(tile->GetDeviceName(), QString());
    EXPECT_FALSE(tile->NameEdit()->isEnabled());
    EXPECT_TRUE(tile->DeviceFrame()->isHidden());
    EXPECT_EQ(tile->StatusLabel()->text(), QStringLiteral("N/A"));
    EXPECT_EQ(tile->ClockLabel()->text(), QString());
    EXPECT_EQ(tile->GetAppVersion(), QString());
    EXPECT_FALSE(tile->IsClockMaster());
    EXPECT_FALSE(tile->IsAssigned());
    EXPECT_EQ(tile->GetMacAddress(), QString());
    EXPECT_EQ(tile->GetOwnershipState(), 0);
    EXPECT_FALSE(tile->IsOccupied());
    EXPECT_EQ(Style(tile->HeaderFrame(), "device"), QStringLiteral("empty"));
    EXPECT_TRUE(tile->OverlayButton()->isHidden());
    EXPECT_FALSE(tile->AssignButton()->isHidden());
    EXPECT_TRUE(tile->AssignButton()->isEnabled());
    EXPECT_TRUE(tile->IdentifyButton()->isHidden());
    EXPECT_EQ(Style(tile->BackgroundWidget(), "device"), QStringLiteral("unassign"));
}

TEST(DeviceControl, HidingAnIdentifyingTileTellsThePageAndTheFormIsRebuiltWhole)
{
    auto tile = Occupied(ZCDeviceControl::eTileIODevice, QStringLiteral("aa"));
    // A widget that was never shown gets no hide event, so without this the later hide would pass
    // unnoticed and no signal would be sent.
    tile->show();
    tile->SetIdentifyState(true);
    QSignalSpy identify(tile.get(), &ZCDeviceControl::IdentifyButtonClicked);
    tile->hide();
    EXPECT_EQ(identify.count(), 1);

    QSignalSpy settings(tile.get(), &ZCDeviceControl::settingsButtonClicked);
    tile->RebuildForm();
    // The old form has to be gone as soon as the rebuild returns. Widgets merely marked for later
    // deletion would still be found here, and the count would be 2.
    EXPECT_EQ(tile->findChildren<QFrame*>(QStringLiteral("m_pHeaderFrame")).size(), 1);
    EXPECT_EQ(tile->objectName(), QStringLiteral("SystemInventoryDeviceContorl"));
    // The button is fetched again because the rebuild replaced it. Exactly one signal shows that
    // the new button is connected, and connected once.
    tile->SettingsButton()->click();
    EXPECT_EQ(settings.count(), 1);
}

}  // namespace

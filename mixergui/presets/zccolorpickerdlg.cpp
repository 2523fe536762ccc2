// The track colour picker (see zccolorpickerdlg.h).
#include "zccolorpickerdlg.h"

#include <cmath>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <memory>

#include "utils/zlog.h"
#include "zcmainwndevents.h"
#include "zcmainwndinterface.h"
#include "zemixercontrolids.h"
#include "zemixerparamtype.h"
#include "zsmixercontrol.h"
#include "zsmixerparamconfig.h"

using namespace tqMixerNS;

namespace {
// The value selector that makes ReadColour ask for the track's default colour; its current colour
// is read with 0.
constexpr int32_t kDefaultValue = 2;
// Goes into m_Extra1 of a colour write that is not committed; a committed one carries 0 there.
constexpr int32_t kPreviewFlag = 8;
const char* const kImages = ":/Resources/Images/custom_controls/";

// The control record every read and write of the dialog uses: a track's section, nothing else set.
ZSMixerControl TrackControl(const ZSTrackID& track, int32_t section)
{
    ZSMixerControl control;
    control.SetTrackID(track);
    control.m_ControlRef.m_Section = section;
    control.m_Scope = -1;
    control.m_ScopeExtra = -1;
    return control;
}

// An index read as a double: negative or not a number reads as 0, as a truncation would not.
std::size_t IndexOf(double value)
{
    // Both comparisons are false for NaN, which therefore gives 0. The upper bound keeps huge
    // values away from the cast, whose result is undefined when the integer type cannot hold them.
    // Fractions are dropped: 7.9 gives 7.
    return value >= 0.0 && value < 1e18 ? static_cast<std::size_t>(value) : 0;
}

// A failed read and an empty palette both return an empty list. The dialog still opens then, with
// its colour buttons hidden.
std::vector<ZCColorPickerDlg::ZSPaletteColour> GetPalette(ZCMainWndInterface* wnd)
{
    std::vector<ZCColorPickerDlg::ZSPaletteColour> palette;
    auto record = std::make_unique<ZSMixerParamColorPalette>();
    if (!wnd || wnd->GetMixerStruct(record.get()) != 0)
    {
        ZLOG(6, "failed to get color palette");
        return palette;
    }
    if (record->m_Count == 0)
    {
        ZLOG(4, "empty color palette");
        return palette;
    }
    for (uint32_t i = 0; i < record->GetNumColors(); ++i)
        palette.push_back({record->m_Colors[i].m_Red, record->m_Colors[i].m_Green, record->m_Colors[i].m_Blue});
    return palette;
}

ZSTrackID GetTrackID(ZCMainWndInterface* wnd)
{
    ZSTrackID track(-1, -1);
    if (!wnd || wnd->GetCurrentChannelTrackID(track) != 0)
    {
        ZLOG(6, "failed to get track ID");
        // A fresh invalid id is returned, not the local one, which a failed call may have partly
        // filled.
        return ZSTrackID(-1, -1);
    }
    return track;
}

// A failed read gives index 0, the same answer as for a track that really has colour 0; only the
// log tells them apart.
std::size_t ReadColour(ZCMainWndInterface* wnd, const ZSTrackID& track, int32_t selector, const char* failure)
{
    ZSMixerControl control = TrackControl(track, eSection_Colour);
    control.m_ValueSelector = selector;
    if (!wnd || wnd->GetMixerStruct(&control) != 0)
    {
        ZLOG(6, failure);
        return 0;
    }
    return IndexOf(control.m_Value);
}

std::size_t GetTrackColor(ZCMainWndInterface* wnd, const ZSTrackID& track)
{
    return ReadColour(wnd, track, 0, "failed to get track color");
}

std::size_t GetDefaultColor(ZCMainWndInterface* wnd, const ZSTrackID& track)
{
    return ReadColour(wnd, track, kDefaultValue, "failed to get default color");
}

// Channel names travel as UTF-8.
QString GetTrackName(ZCMainWndInterface* wnd, const ZSTrackID& track)
{
    ZSMixerControl control = TrackControl(track, eSection_ChannelName);
    if (!wnd || wnd->GetMixerStruct(&control) != 0)
        ZLOG(6, "failed to get track name");
    // The length is passed explicitly, so the conversion does not depend on a NUL ending the
    // field.
    return QString::fromUtf8(control.m_Text, static_cast<int>(TextFieldLength(control.m_Text, sizeof control.m_Text)));
}

// Whether white text stands further from the colour than black text does (relative luminances).
bool WhiteReadsBetter(const ZCColorPickerDlg::ZSPaletteColour& c)
{
    // Undoes the sRGB transfer curve, because luminance is a weighted sum of linear light and not
    // of the stored 0 to 255 values.
    const auto channel = [](int v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    const double luminance = 0.2126 * channel(c.m_Red) + 0.7152 * channel(c.m_Green) + 0.0722 * channel(c.m_Blue);
    // Compares the contrast ratio against white with the one against black; they meet at a
    // luminance of about 0.18. Pure blue (0.0722) gives about 8.6 to 2.4, so white; a grey of 128
    // (about 0.216) gives about 3.9 to 5.3, so black.
    return (1.05 / (luminance + 0.05)) > ((luminance + 0.05) / 0.05);
}

// The pictures are dark faces: captions in the primary text colour.
QString ImageButtonStyle(const char* pressed, const char* normal)
{
    return QStringLiteral("QPushButton:pressed{border:0px;background-image: url(%1%2);}"
                          "QPushButton{border:0px;background-image: url(%1%3); color: rgb(232,232,232);}")
        .arg(QString::fromLatin1(kImages), QString::fromLatin1(pressed), QString::fromLatin1(normal));
}

// The images carry no words: a button that needs a caption says it with its text.
QPushButton* ImageButton(QWidget* parent, const char* name, const QRect& geometry, const char* pressed,
                         const char* normal, const QString& caption = QString())
{
    auto* button = new QPushButton(caption, parent);
    // setupUI finds the buttons again by these names to connect them, so a name changed in one
    // place only would leave findChild with a null pointer.
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setStyleSheet(ImageButtonStyle(pressed, normal));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
}  // namespace

ZCColorPickerDlg::ZCColorPickerDlg(ZCMainWndInterface* mainWnd, ZCMainWndEvents* channelSource, QWidget* parent,
                                   Qt::WindowFlags flags)
    : QDialog(parent, flags),
      m_pMainWndInterface(mainWnd)
{
    // The palette has to be read before setupUI, which decides from it which colour buttons are
    // shown. The track is taken up last, because that writes to the label and buttons setupUI
    // makes.
    m_Palette = GetPalette(m_pMainWndInterface);
    if (channelSource)
        connect(channelSource, qOverload<unsigned int>(&ZCMainWndEvents::currentChannelChanged), this,
                &ZCColorPickerDlg::onCurrentChannelChanged);
    setupUI();
    UpdateFromCurrentTrack();
}

ZCColorPickerDlg::~ZCColorPickerDlg() = default;

void ZCColorPickerDlg::setupUI()
{
    setObjectName(QStringLiteral("ColorPickerDialog"));
    resize(366, 458);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Its least size too: a window that could still be made smaller gets the window manager's
    // resize bar drawn along its bottom edge.
    setMinimumSize(366, 458);
    setMaximumSize(366, 458);
    setStyleSheet(
        QStringLiteral("QDialog {background-image: url(:/Resources/Images/custom_controls/bg_palette.png);}"));
    setSizeGripEnabled(true);
    setWindowTitle(QCoreApplication::translate("ColorPickerDialog", "Color Picker"));

    const auto caption = [](const char* text) { return QCoreApplication::translate("ColorPickerDialog", text); };
    ImageButton(this, "m_pBtnCancel", QRect(24, 414, 71, 23), "cancel_on.png", "cancel_off.png", caption("Cancel"));
    ImageButton(this, "m_pBtnOK", QRect(271, 414, 71, 23), "ok_on.png", "ok_off.png", caption("OK"));
    ImageButton(this, "m_pBtnPrev", QRect(252, 364, 34, 25), "prev_track_on.png", "prev_track_off.png");
    ImageButton(this, "m_pBtnNext", QRect(294, 364, 34, 25), "next_track_on.png", "next_track_off.png");
    ImageButton(this, "m_pBtnDefaultColor", QRect(148, 414, 71, 23), "default_pushed.png", "default_idle.png",
                caption("Default"));
    static const int kColumnX[] = {31, 109, 186, 264};
    static const int kColumnWidth[] = {72, 71, 72, 71};
    static const int kRowY[] = {82, 115, 147, 180, 212, 244, 277, 309};
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 4; ++column)
        {
            // No placeholder text: a palette button shows its colour even before a track is taken up.
            auto* button = new QPushButton(this);
            // The number is the palette index, counted along the rows: row 1, column 2 gives 6 and
            // the name "colorButton_06". The zero padding makes name order equal number order;
            // without it "10" would sort before "2".
            button->setObjectName(QStringLiteral("colorButton_%1").arg(row * 4 + column, 2, 10, QLatin1Char('0')));
            button->setGeometry(kColumnX[column], kRowY[row], kColumnWidth[column], 26);
            button->setFocusPolicy(Qt::NoFocus);
        }
    m_pChannelInfoLabel = new QLabel(this);
    m_pChannelInfoLabel->setObjectName(QStringLiteral("m_pChannelInfoLabel"));
    m_pChannelInfoLabel->setGeometry(30, 361, 199, 26);
    m_pChannelInfoLabel->setFont(QFont(QStringLiteral("Arial"), 12));
    // A name band in the track's colour, not a field: the name is centred on a rounded band and
    // cannot be edited here.
    m_pChannelInfoLabel->setAlignment(Qt::AlignCenter);
    m_pChannelInfoLabel->setStyleSheet(QStringLiteral("border-radius: 4px; font-weight: bold;"));
    // Kept as the base that UpdateTrackDisplay adds colours to. Adding to the label's current
    // style instead would make it longer with each change.
    m_LabelStyle = m_pChannelInfoLabel->styleSheet();

    setWindowFlags(Qt::Dialog);
    setModal(true);

    // Bound to the dialog's outcome and not to the two buttons, so that Escape and closing the
    // window, which reject the dialog, also put the colour back.
    connect(this, &QDialog::accepted, this, &ZCColorPickerDlg::Commit);
    connect(this, &QDialog::rejected, this, &ZCColorPickerDlg::Restore);
    connect(findChild<QPushButton*>(QStringLiteral("m_pBtnOK")), &QPushButton::clicked, this, &QDialog::accept);
    connect(findChild<QPushButton*>(QStringLiteral("m_pBtnCancel")), &QPushButton::clicked, this, &QDialog::reject);
    // Previous and next neither accept nor reject: the dialog stays open and moves on to another
    // track.
    connect(findChild<QPushButton*>(QStringLiteral("m_pBtnPrev")), &QPushButton::clicked, this, [this] { Step(-1); });
    connect(findChild<QPushButton*>(QStringLiteral("m_pBtnNext")), &QPushButton::clicked, this, [this] { Step(1); });
    connect(findChild<QPushButton*>(QStringLiteral("m_pBtnDefaultColor")), &QPushButton::clicked, this,
            &ZCColorPickerDlg::SelectDefault);

    // The first call has to come after the grid is made, since the list is searched for among the
    // existing children and then kept.
    const QList<QPushButton*>& buttons = Buttons();
    // A mismatch is only logged. The grid has 32 buttons: with 20 colours the last 12 are hidden,
    // and with 40 the last 8 colours have no button.
    if (buttons.size() != static_cast<int>(m_Palette.size()))
        ZLOG(4, buttons.size() << " buttons for " << m_Palette.size() << " colours");
    for (int i = 0; i < buttons.size(); ++i)
    {
        // A button without a palette entry has no colour to offer.
        if (!InPalette(static_cast<std::size_t>(i)))
        {
            buttons[i]->hide();
            continue;
        }
        StyleColorButton(static_cast<std::size_t>(i), nullptr);
        // The index is captured by value, because the loop variable is gone by the time a button
        // is clicked.
        connect(buttons[i], &QPushButton::clicked, this, [this, i] { SelectColor(static_cast<std::size_t>(i)); });
    }
}

const QList<QPushButton*>& ZCColorPickerDlg::Buttons()
{
    if (m_ColorButtons.isEmpty())
    {
        m_ColorButtons = findChildren<QPushButton*>(QRegularExpression(QStringLiteral("colorButton_.+")));
        // A button's position in this list is used as its palette index throughout, so the order
        // must follow the numbers in the names.
        std::sort(m_ColorButtons.begin(), m_ColorButtons.end(),
                  [](const QPushButton* a, const QPushButton* b) { return a->objectName() < b->objectName(); });
        if (m_ColorButtons.isEmpty())
            ZLOG(4, "no colour buttons");
    }
    return m_ColorButtons;
}

void ZCColorPickerDlg::onCurrentChannelChanged(unsigned int)
{
    UpdateFromCurrentTrack();
}

void ZCColorPickerDlg::UpdateFromCurrentTrack()
{
    const ZSTrackID track = GetTrackID(m_pMainWndInterface);
    // A repeated notice for the same track must change nothing: going on would read the colour
    // anew and lose both the pending choice and the colour that Cancel returns to.
    if (track == m_CurrentTrack)
        return;
    m_CurrentTrack = track;
    // Both start out equal, which means nothing has been chosen yet. Commit and SelectColor
    // compare them to tell a real change from none.
    m_StartingColour = m_SelectedColour = GetTrackColor(m_pMainWndInterface, m_CurrentTrack);
    if (!InPalette(m_StartingColour))
        ZLOG(0, "colour index " << m_StartingColour << " is outside the palette");
    UpdateTrackDisplay();
    // All palette buttons are restyled, not just the new one, which clears the white and yellow
    // borders left from the track before. The palette check ends the loop at the first button
    // without a colour.
    for (int i = 0; i < Buttons().size() && InPalette(static_cast<std::size_t>(i)); ++i)
        StyleColorButton(static_cast<std::size_t>(i),
                         static_cast<std::size_t>(i) == m_StartingColour ? "white" : nullptr);
}

void ZCColorPickerDlg::UpdateTrackDisplay()
{
    m_pChannelInfoLabel->setText(GetTrackName(m_pMainWndInterface, m_CurrentTrack));
    QString style = m_LabelStyle;
    // An index outside the palette shows the name on the dialog's own background.
    if (InPalette(m_SelectedColour))
    {
        const ZSPaletteColour& c = m_Palette[m_SelectedColour];
        style += QStringLiteral("background-color: rgb(%1, %2, %3);").arg(c.m_Red).arg(c.m_Green).arg(c.m_Blue);
        // The name takes black or white, whichever stands further from the colour: one of them is
        // always readable (4.5:1 or more) on any colour.
        style +=
            WhiteReadsBetter(c) ? QStringLiteral("color: rgb(255, 255, 255);") : QStringLiteral("color: rgb(0, 0, 0);");
    }
    m_pChannelInfoLabel->setStyleSheet(style);
}

void ZCColorPickerDlg::StyleColorButton(std::size_t index, const char* border)
{
    // Callers may pass any index: a track's colour can lie outside the palette, and SelectColor
    // hands over the previous choice unchecked. Such an index has no button to style.
    if (!InPalette(index) || index >= static_cast<std::size_t>(Buttons().size()))
        return;
    const ZSPaletteColour& c = m_Palette[index];
    QString style = QStringLiteral("background-color: rgb(%1, %2, %3);").arg(c.m_Red).arg(c.m_Green).arg(c.m_Blue);
    if (border)
        style += QStringLiteral("border-width: %1px; border-style: solid; border-color: %2;")
                     .arg(3)
                     .arg(QLatin1String(border));
    else
        style += QStringLiteral("border: none;");
    QPushButton* button = Buttons()[static_cast<int>(index)];
    button->setText(QString());
    button->setStyleSheet(style);
}

void ZCColorPickerDlg::SelectColor(std::size_t index)
{
    if (index == m_SelectedColour)
        return;
    // White marks the colour the track started with and stays on; only the yellow mark moves.
    // Starting at 4, choosing 7 turns 7 yellow; choosing 9 then clears 7 and marks 9; going back
    // to 4 clears 9 and leaves just the white border.
    if (m_SelectedColour != m_StartingColour)
        StyleColorButton(m_SelectedColour, nullptr);
    if (index != m_StartingColour)
        StyleColorButton(index, "yellow");
    // Set only after the old mark is cleared, which needs the previous index, and before
    // UpdateTrackDisplay, which takes the label's colour from this field.
    m_SelectedColour = index;
    UpdateTrackDisplay();
    // Sent as a preview, so the choice can be seen outside the dialog before it is confirmed.
    BroadcastTrackColor(index, false);
    emit ColorSelected(index);
}

void ZCColorPickerDlg::BroadcastTrackColor(std::size_t index, bool committed)
{
    // Addressed to the track the dialog has taken up, not to whichever is current at this moment,
    // so a write cannot land on a track whose colours are not the ones displayed.
    ZSMixerControl control = TrackControl(m_CurrentTrack, eSection_Colour);
    control.m_Extra1 = committed ? 0 : kPreviewFlag;
    control.m_Value = static_cast<double>(index);
    if (!m_pMainWndInterface || m_pMainWndInterface->SetMixerStruct(&control) != 0)
        ZLOG(6, "failed to broadcast new track color");
}

void ZCColorPickerDlg::Commit()
{
    // Counts as committed only if the choice differs from the start. Starting at 4 and confirming
    // 7 writes 7 with 0 in m_Extra1; confirming 4 again writes 4 with the preview flag.
    BroadcastTrackColor(m_SelectedColour, m_SelectedColour != m_StartingColour);
    emit SelectionConfirmed();
}

void ZCColorPickerDlg::Restore()
{
    // Writes the starting colour over any preview. It reaches only the track now shown: colours
    // committed on other tracks by stepping are not undone.
    BroadcastTrackColor(m_StartingColour, false);
    emit SelectionCanceled();
}

void ZCColorPickerDlg::Step(int step)
{
    // Must come before the step: the channel change can lead to UpdateFromCurrentTrack, which
    // replaces the track and the choice that Commit writes. SelectionConfirmed is therefore
    // emitted on each step too, not just on OK.
    Commit();
    if (m_pMainWndInterface)
        m_pMainWndInterface->StepCurrentChannel(step);
}

void ZCColorPickerDlg::SelectDefault()
{
    // Takes the same route as a click on a colour button, so the default is only previewed until
    // it is confirmed, and nothing happens if it is already selected. A failed read selects index
    // 0.
    SelectColor(GetDefaultColor(m_pMainWndInterface, m_CurrentTrack));
}

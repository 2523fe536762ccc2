// The buttons of a patch selector panel (see zcscrollablebtnpanel.h).
#include "zcscrollablebtnpanel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

#include "zcformtaborder.h"
#include "zcsubviewpanel.h"
#include "zlog.h"

namespace {

constexpr int kLabelSize = 71;
constexpr int kImageHeight = 45;
constexpr int kStatusHeight = 20;
// The status word is shrunk to fit the button down to this size; below it would not be readable.
constexpr int kLargestStatusPixels = 10;
constexpr int kSmallestStatusPixels = 7;
const char* const kCaptionFont = "font: normal Arial; font-size: 10px;";
const char* const kCaptionStyle = "font: normal Arial; font-size: 10px; color:white;";
const char* const kPlaceholderStyle = "QLabel{border:1px solid black; background-color: black; color:white} "
                                      "QToolButton{border:none; background-color: transparent;}";
// Only the panel and its strip: the buttons keep the looks their records give them.
const char* const kPanelStyle = "ZCScrollableBtnPanel, ZCScrollableBtnPanel > QWidget, QWidget#kq4SelectorStrip"
                                "{background: transparent; border: none}";

// The largest pixel size, from the largest down to the smallest, at which the bold text fits the
// width on one line; 0 when none does.
int FittingPixels(const QString& text, int width)
{
    QFont font = QApplication::font("QLabel");
    font.setBold(true);
    for (int pixels = kLargestStatusPixels; pixels >= kSmallestStatusPixels; --pixels)
    {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            return pixels;
    }
    return 0;
}

}  // namespace

ZCScrollableBtnPanel::ZCScrollableBtnPanel(bool vertical, int spacing, ZCSubViewPanel* owner)
    : QScrollArea(owner),
      m_bVertical(vertical),
      m_Spacing(spacing),
      m_pBtnGrp(new QButtonGroup()),
      m_pOwner(owner)
{}

ZCScrollableBtnPanel::~ZCScrollableBtnPanel()
{
    delete m_pBtnGrp;
}

QPoint ZCScrollableBtnPanel::PositionOf(int index) const
{
    const int step = index * (kButtonSize + m_Spacing);
    return m_bVertical ? QPoint(0, step) : QPoint(step, 0);
}

void ZCScrollableBtnPanel::SetRoom(int buttons)
{
    m_RoomButtons = std::max(kRoomButtons, buttons);
    const int length = m_RoomButtons * kButtonSize + (m_RoomButtons - 1) * m_Spacing;
    if (m_pStrip)
        m_pStrip->setFixedSize(m_bVertical ? QSize(kButtonSize, length) : QSize(length, kButtonSize));
}

void ZCScrollableBtnPanel::AddButton(QToolButton* button)
{
    // Made on the strip already (a move between parents would style it twice); it shows with the
    // strip, or at once when the strip shows already.
    if (button->parentWidget() != m_pStrip)
        button->setParent(m_pStrip);
    button->move(PositionOf(static_cast<int>(m_Buttons.size())));
    if (m_pStrip->isVisible())
        button->show();
    m_Buttons.push_back(button);
}

void ZCScrollableBtnPanel::Init()
{
    setObjectName(QStringLiteral("kq4SelectorPanel"));
    setStyleSheet(QString::fromLatin1(kPanelStyle));
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWidgetResizable(false);
    m_pStrip = new QWidget();
    m_pStrip->setObjectName(QStringLiteral("kq4SelectorStrip"));
    SetRoom(kRoomButtons);
    setWidget(m_pStrip);
    // The panel lies over the tab's own background, as the buttons do.
    viewport()->setAutoFillBackground(false);
    m_pStrip->setAutoFillBackground(false);
    ZSSelectorBtn empty;
    empty.strStyleSheet = QString::fromLatin1(kPlaceholderStyle);
    m_Records.assign(kRoomButtons, empty);
    connect(m_pBtnGrp, &QButtonGroup::idClicked, m_pOwner, &ZCSubViewPanel::OnPanelButtonClicked);
    connect(this, &ZCScrollableBtnPanel::mouseWheelMoved, m_pOwner, &ZCSubViewPanel::HandleMouseWheelEvent);
}

void ZCScrollableBtnPanel::showEvent(QShowEvent* event)
{
    // The strip shows already: the buttons show as they are made.
    EnsureButtons();
    QScrollArea::showEvent(event);
}

void ZCScrollableBtnPanel::EnsureButtons()
{
    if (m_bButtonsMade || !m_pStrip)
        return;
    m_bButtonsMade = true;
    MakeButtons();
    // Every check given while the buttons waited holds, the last one given last (the group's own
    // last checked), whatever the group's mode now: each was taken in the mode it had then.
    const bool exclusive = m_pBtnGrp->exclusive();
    m_pBtnGrp->setExclusive(false);
    for (int id : m_PendingChecks)
    {
        if (QAbstractButton* button = m_pBtnGrp->button(id))
            button->setChecked(true);
    }
    m_pBtnGrp->setExclusive(exclusive);
    m_PendingChecks.clear();
}

void ZCScrollableBtnPanel::MakeButtons()
{
    for (const ZSSelectorBtn& record : m_Records)
    {
        QToolButton* button = CreateButton(record);
        AddButton(button);
        if (record.iBtnId != -1)
            m_pBtnGrp->addButton(button, record.iBtnId);
    }
    // The strip holds the new buttons alone: the old ones are gone.
    tqMixerAppUtils::PlaceFormInTabOrder(m_pStrip);
}

QButtonGroup* ZCScrollableBtnPanel::ButtonGroup()
{
    EnsureButtons();
    return m_pBtnGrp;
}

const std::vector<QToolButton*>& ZCScrollableBtnPanel::Buttons()
{
    EnsureButtons();
    return m_Buttons;
}

int ZCScrollableBtnPanel::GroupButtonCount() const
{
    if (m_bButtonsMade)
        return static_cast<int>(m_pBtnGrp->buttons().size());
    return static_cast<int>(std::count_if(m_Records.begin(), m_Records.end(),
                                          [](const ZSSelectorBtn& record) { return record.iBtnId != -1; }));
}

QToolButton* ZCScrollableBtnPanel::CreateButton(const ZSSelectorBtn& record)
{
    auto* button = new QToolButton(m_pStrip);
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setStyleSheet(record.strStyleSheet);
    button->setCheckable(true);
    button->setEnabled(record.bEnabled != 0);
    auto* layout = new QVBoxLayout(button);
    layout->setSpacing(0);
    if (record.strImagePath.isEmpty())
    {
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setAlignment(Qt::AlignCenter);
        auto* caption = new QLabel(record.strCaption, button);
        caption->setFixedSize(kLabelSize, kLabelSize);
        caption->setAlignment(Qt::AlignCenter);
        // A face whose record names its text colour (dark text on a light face) keeps it.
        static const QRegularExpression textColour(QStringLiteral("(^|[^-])color\\s*:"));
        const bool ownInk = record.strStyleSheet.contains(textColour);
        caption->setStyleSheet(QString::fromLatin1(ownInk ? kCaptionFont : kCaptionStyle));
        layout->addWidget(caption);
        return button;
    }
    layout->setContentsMargins(4, 4, 0, 0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* caption = new QLabel(record.strCaption, button);
    caption->setFixedSize(kLabelSize, 26);
    caption->setStyleSheet(QString::fromLatin1(kCaptionStyle));
    auto* image = new QLabel(button);
    image->setFixedSize(kLabelSize, kImageHeight);
    const QPixmap picture(record.strImagePath);
    if (!picture.isNull())
        image->setPixmap(picture.copy(std::abs(picture.width() - kLabelSize) / 2,
                                      std::abs(picture.height() - kImageHeight) / 2, kLabelSize, kImageHeight));
    // A device button carries its status; a record without both entries shows none. The status
    // lies on a band of its own over the top of the picture, in the largest size that shows it
    // whole: a word such as "ON - VNP MODE" is read, not cut, and never over the picture's lines.
    if (record.lstStatus.size() >= 2)
    {
        const QString text = QLatin1Char(' ') + record.lstStatus.at(1);
        auto* status = new QLabel(text, image);
        status->setObjectName(QStringLiteral("status"));
        status->setFixedSize(kLabelSize, kStatusHeight);
        status->move(0, 0);
        // A word too long for one line even in the smallest size takes two lines of the band.
        const int pixels = FittingPixels(text, kLabelSize);
        status->setWordWrap(pixels == 0);
        status->setStyleSheet(record.lstStatus.at(0) +
                              QStringLiteral("background: black; border: none; font-size: %1px; font-weight: bold;")
                                  .arg(pixels == 0 ? kSmallestStatusPixels : pixels));
    }
    layout->addWidget(caption);
    layout->addWidget(image);
    return button;
}

void ZCScrollableBtnPanel::RefreshBtns(const std::vector<ZSSelectorBtn>& list)
{
    if (!m_pStrip)
    {
        ZLOG(6, "ZCScrollableBtnPanel::RefreshBtns: the panel has no strip before Init");
        return;
    }
    m_Records = list;
    m_PendingChecks.clear();
    // Every button of the list can be scrolled to, however long the list.
    SetRoom(static_cast<int>(list.size()));
    if (!m_bButtonsMade)
        return;
    for (QAbstractButton* button : m_pBtnGrp->buttons())
        m_pBtnGrp->removeButton(button);
    // The focus leaves with the old buttons rather than wandering to the first new one.
    if (QWidget* focus = m_pStrip->focusWidget())
        focus->clearFocus();
    for (QToolButton* button : m_Buttons)
        delete button;
    m_Buttons.clear();
    MakeButtons();
}

void ZCScrollableBtnPanel::ScrollToPos(int pos)
{
    QScrollBar* bar = m_bVertical ? verticalScrollBar() : horizontalScrollBar();
    bar->setValue(pos * (m_Spacing + kButtonSize));
}

int ZCScrollableBtnPanel::CheckBtn(int id)
{
    if (!m_bButtonsMade)
    {
        const bool known = id != -1 && std::any_of(m_Records.begin(), m_Records.end(),
                                                   [id](const ZSSelectorBtn& record) { return record.iBtnId == id; });
        if (!known)
            return -1;
        // As the group does: a checked button stays as it is; otherwise, in one-at-a-time mode, the
        // button checked last goes.
        if (std::find(m_PendingChecks.begin(), m_PendingChecks.end(), id) != m_PendingChecks.end())
            return 0;
        if (m_pBtnGrp->exclusive() && !m_PendingChecks.empty())
            m_PendingChecks.pop_back();
        m_PendingChecks.push_back(id);
        return 0;
    }
    QAbstractButton* button = m_pBtnGrp->button(id);
    if (!button)
        return -1;
    button->setChecked(true);
    return 0;
}

void ZCScrollableBtnPanel::SetMultiSelect(bool multi)
{
    m_pBtnGrp->setExclusive(!multi);
}

void ZCScrollableBtnPanel::wheelEvent(QWheelEvent* event)
{
    emit mouseWheelMoved(event->angleDelta().y() < 0);
    event->accept();
}

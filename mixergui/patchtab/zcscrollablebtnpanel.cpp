// The buttons of a patch selector panel (see zcscrollablebtnpanel.h).
#include "zcscrollablebtnpanel.h"

#include <QButtonGroup>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

#include "zcsubviewpanel.h"
#include "zlog.h"

namespace
{

constexpr int kLabelSize = 71;
constexpr int kImageHeight = 45;
const char* const kCaptionStyle = "font: normal Arial; font-size: 10px; color:white;";
const char* const kPlaceholderStyle =
    "QLabel{border:1px solid black; background-color: black; color:white} "
    "QToolButton{border:none; background-color: transparent;}";

}  // namespace

ZCScrollableBtnPanel::ZCScrollableBtnPanel(bool vertical, int spacing, ZCSubViewPanel* owner)
    : QGraphicsView(owner), m_bVertical(vertical), m_Spacing(spacing), m_pBtnGrp(new QButtonGroup()), m_pOwner(owner)
{
}

ZCScrollableBtnPanel::~ZCScrollableBtnPanel()
{
    delete m_pBtnGrp;
}

QPointF ZCScrollableBtnPanel::PositionOf(int index) const
{
    const qreal step = index * (kButtonSize + m_Spacing);
    return m_bVertical ? QPointF(0, step) : QPointF(step, 0);
}

void ZCScrollableBtnPanel::SetSceneRoom(int buttons)
{
    m_SceneButtons = std::max(kSceneButtons, buttons);
    const int length = m_SceneButtons * kButtonSize + (m_SceneButtons - 1) * m_Spacing;
    if (QGraphicsScene* s = scene())
        s->setSceneRect(m_bVertical ? QRectF(0, 0, kButtonSize, length) : QRectF(0, 0, length, kButtonSize));
}

void ZCScrollableBtnPanel::Init()
{
    setStyleSheet(QStringLiteral("background: transparent; border: none"));
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* graphics = new QGraphicsScene(this);
    setScene(graphics);
    SetSceneRoom(kSceneButtons);
    ZSSelectorBtn empty;
    empty.strStyleSheet = QString::fromLatin1(kPlaceholderStyle);
    for (int i = 0; i < kSceneButtons; ++i)
    {
        QGraphicsProxyWidget* proxy = graphics->addWidget(CreateButton(empty));
        proxy->setPos(PositionOf(i));
        proxy->show();
    }
    connect(m_pBtnGrp, QOverload<int>::of(&QButtonGroup::buttonClicked), m_pOwner, &ZCSubViewPanel::OnPanelButtonClicked);
    connect(this, &ZCScrollableBtnPanel::mouseWheelMoved, m_pOwner, &ZCSubViewPanel::HandleMouseWheelEvent);
}

QToolButton* ZCScrollableBtnPanel::CreateButton(const ZSSelectorBtn& record)
{
    auto* button = new QToolButton();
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
        caption->setStyleSheet(QString::fromLatin1(kCaptionStyle));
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
    // A device button carries its status; a record without both entries shows none.
    if (record.lstStatus.size() >= 2)
    {
        auto* status = new QLabel(QLatin1Char(' ') + record.lstStatus.at(1), image);
        status->setObjectName(QStringLiteral("status"));
        status->setFixedSize(kLabelSize, 20);
        status->move(0, 0);
        status->setStyleSheet(record.lstStatus.at(0) +
                              QStringLiteral("background: rgba(0,0,0,0.5); border: none; font-size: 10px; "
                                             "font-weight: bold;"));
    }
    layout->addWidget(caption);
    layout->addWidget(image);
    return button;
}

void ZCScrollableBtnPanel::RefreshBtns(const std::vector<ZSSelectorBtn>& list)
{
    QGraphicsScene* graphics = scene();
    if (!graphics)
    {
        ZLOG(6, "ZCScrollableBtnPanel::RefreshBtns: pScene is null and shouldn't be");
        return;
    }
    for (QAbstractButton* button : m_pBtnGrp->buttons())
        m_pBtnGrp->removeButton(button);
    graphics->clearFocus();
    graphics->clear();
    // Every button of the list can be scrolled to, however long the list.
    SetSceneRoom(static_cast<int>(list.size()));
    int index = 0;
    for (const ZSSelectorBtn& record : list)
    {
        QToolButton* button = CreateButton(record);
        QGraphicsProxyWidget* proxy = graphics->addWidget(button);
        proxy->setPos(PositionOf(index++));
        proxy->show();
        if (record.iBtnId != -1)
            m_pBtnGrp->addButton(button, record.iBtnId);
    }
}

void ZCScrollableBtnPanel::ScrollToPos(int pos)
{
    QScrollBar* bar = m_bVertical ? verticalScrollBar() : horizontalScrollBar();
    bar->setValue(pos * (m_Spacing + kButtonSize));
}

int ZCScrollableBtnPanel::CheckBtn(int id)
{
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

// The toast centre (see zcqttoastcenter.h).
#include "zcqttoastcenter.h"

#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <algorithm>

#include "utils/zcstmemobj.h"
#include "utils/zlog.h"
#include "zcmainwndinterface.h"
#include "zctoastwidget.h"
#include "zcworkarea.h"
#include "zemixercommandtype.h"
#include "zsmixercommand.h"
#include "zsrecordlayout.h"
#include "zssurfaceevent.h"

namespace {
#pragma pack(push, 1)
// The answer to a toast: the common command header, then the pressed button and the request it
// answers.
struct ZSToastAnswerCommand : tqMixerNS::ZSMixerCommand
{
    static constexpr int32_t kSize = 1093;

    uint32_t m_ButtonId;
    uint32_t m_RequestNumber;

    ZSToastAnswerCommand(uint32_t buttonId, uint32_t requestNumber)
        : ZSMixerCommand(tqMixerNS::eMixerCommandType_ToastAnswer, kSize),
          m_ButtonId(buttonId),
          m_RequestNumber(requestNumber)
    {}
};
#pragma pack(pop)
ZS_ASSERT_SIZE(ZSToastAnswerCommand, 1093);
ZS_ASSERT_OFFSET(ZSToastAnswerCommand, m_ButtonId, 1085)
ZS_ASSERT_OFFSET(ZSToastAnswerCommand, m_RequestNumber, 1089)

const char kIdentifierProperty[] = "toastIdentifier";

// Beside the anchor: right of it, else left of it when there is no room, always inside the work
// area of the anchor's screen, its top level with the anchor's.
void PlaceBeside(QWidget* toast, const QWidget* anchor)
{
    const QRect at(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const QRect area = ZCWorkArea::At(at.center());
    int x = at.right() + 1 + ZCQtToastCenter::kAnchorGap;
    if (!area.isEmpty() && x + toast->width() - 1 > area.right())
        x = at.left() - ZCQtToastCenter::kAnchorGap - toast->width();
    const QRect placed(QPoint(x, at.top()), toast->size());
    toast->move(area.isEmpty() ? placed.topLeft() : ZCWorkArea::PlaceInside(placed, area));
}

QRect getMainDisplaySize()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    ZLOG(6, "Couldn't retrieve primary screen!");
    return QRect();
}
}  // namespace

class ZCQtToastCenter::TCInternal
{
public:
    explicit TCInternal(std::function<QRect()> workArea) : m_WorkArea(std::move(workArea)) {}

    int RemoveToast(QWidget* toast)
    {
        m_Anchors.remove(toast);
        if (!m_Toasts.removeOne(toast))
        {
            ZLOG(6, "Toast not found");
            return kToastNotFound;
        }
        return 0;
    }

    void LayoutToasts()
    {
        const QRect area = m_WorkArea ? m_WorkArea() : getMainDisplaySize();
        int y = area.bottom();
        for (QWidget* toast : m_Toasts)
        {
            const auto anchored = m_Anchors.constFind(toast);
            if (anchored != m_Anchors.constEnd())
            {
                // A toast whose widget is gone is closing: it stays where it stood.
                if (const QWidget* anchor = anchored.value())
                    PlaceBeside(toast, anchor);
                continue;
            }
            // Once the next toast would not fit below the top edge, the rest sit on the last one.
            const int candidate = y - toast->height() - kStackGap;
            if (candidate > area.top())
                y = candidate;
            // From the work area's own left edge: a task bar on the left, or a primary screen
            // that is not the leftmost, moves the area away from 0.
            toast->move(area.left() + area.width() - toast->width() - kRightMargin, y);
        }
    }

    // The widget a toast belongs to, while it exists; null once it went.
    QWidget* AnchorOf(const QWidget* toast) const { return m_Anchors.value(toast); }

    std::function<QRect()> m_WorkArea;
    QList<QWidget*> m_Toasts;  // oldest first
    // The toasts that belong to a widget, with that widget.
    QHash<const QWidget*, QPointer<QWidget>> m_Anchors;
};

ZCQtToastCenter* ZCQtToastCenter::Instance(ZCMainWndInterface* mainWnd)
{
    static ZCQtToastCenter center(mainWnd);
    return &center;
}

ZCQtToastCenter::ZCQtToastCenter(ZCMainWndInterface* mainWnd, std::function<QRect()> workArea)
    : QObject(nullptr),
      m_pMainWndInterface(mainWnd),
      m_pInternal(std::make_shared<TCInternal>(std::move(workArea)))
{
    if (QCoreApplication::instance())
    {
        if (QScreen* screen = QGuiApplication::primaryScreen())
        {
            std::shared_ptr<TCInternal> internal = m_pInternal;
            // Connected for the center's life only: the work-area function may read what its
            // owner holds, which goes with the center.
            connect(
                screen, &QScreen::availableGeometryChanged, this,
                [internal](const QRect&) { internal->LayoutToasts(); }, Qt::DirectConnection);
        }
    }
}

ZCQtToastCenter::~ZCQtToastCenter()
{
    // Widgets can only go while the application still exists; at program exit it may be gone.
    if (!QCoreApplication::instance())
        return;
    const QList<QWidget*> open = m_pInternal->m_Toasts;
    m_pInternal->m_Toasts.clear();
    m_pInternal->m_Anchors.clear();
    for (QWidget* toast : open)
    {
        toast->disconnect(this);
        delete toast;
    }
}

void ZCQtToastCenter::PoseToast(const ZSMixerMsgSurfaceData& request)
{
    QStringList captions;
    for (const ZCFixedString<15>& caption :
         tqTarnoV12_3_0_112::Utils::ZCStMemObjVecConst<ZCFixedString<15>>(request.m_Payload.m_Items))
        captions.append(QString::fromUtf8(caption.c_str()));
    if (captions.size() < 1 || captions.size() > 2)
    {
        ZLOG(6, "Number of button captions is out of bounds [1-2].");
        return;
    }

    const QString title = QString::fromUtf8(request.m_Payload.m_Name.c_str());
    const QString identifier = QString::fromUtf8(request.m_MsgText.c_str());
    auto* toast = new ZCToastWidget(title, QString::fromUtf8(request.m_Payload.m_DriverName.c_str()), captions);
    toast->setProperty(kIdentifierProperty, identifier);
    if (QWidget* anchor = m_AnchorFinder ? m_AnchorFinder(identifier) : nullptr)
    {
        m_pInternal->m_Anchors.insert(toast, anchor);
        toast->setWindowTitle(title);
        // The widget stands still on the screen only while its window and every widget around it
        // do: the whole application is watched for their moves.
        QCoreApplication::instance()->installEventFilter(this);
        // A toast that outlives its widget has nothing left to stand by.
        connect(anchor, &QObject::destroyed, toast, &QWidget::close);
    }

    const uint32_t requestNumber = static_cast<uint32_t>(request.m_Payload.m_Value);
    connect(
        toast, &ZCToastWidget::buttonClicked, this,
        [this, requestNumber](uint32_t buttonId) {
            ZSToastAnswerCommand answer(buttonId, requestNumber);
            if (m_pMainWndInterface)
                m_pMainWndInterface->SendMixerCommand(&answer);
            emit toastButtonClicked(requestNumber, buttonId);
        },
        Qt::DirectConnection);
    std::shared_ptr<TCInternal> internal = m_pInternal;
    connect(
        toast, &QObject::destroyed, this,
        [internal, toast] {
            internal->RemoveToast(toast);
            internal->LayoutToasts();
        },
        Qt::DirectConnection);

    m_pInternal->m_Toasts.append(toast);
    m_pInternal->LayoutToasts();
    toast->setWindowModality(Qt::NonModal);
    toast->show();
}

void ZCQtToastCenter::DismissToast(const ZSMixerMsg& withdrawal)
{
    const QByteArray identifier(withdrawal.m_MsgText.c_str(), static_cast<int>(withdrawal.m_MsgText.size()));
    // Closing deletes later, so the list does not change under the walk; a copy keeps it so.
    const QList<QWidget*> open = m_pInternal->m_Toasts;
    for (QWidget* toast : open)
    {
        const QVariant property = toast->property(kIdentifierProperty);
        if (property.isValid() && property.toString().toUtf8() == identifier)
            toast->close();
    }
}

void ZCQtToastCenter::SetAnchorFinder(ZTAnchorFinder finder)
{
    m_AnchorFinder = std::move(finder);
}

bool ZCQtToastCenter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool moved = type == QEvent::Move || type == QEvent::Resize || type == QEvent::ParentChange;
    if ((!moved && type != QEvent::Hide) || !watched->isWidgetType() || m_pInternal->m_Anchors.isEmpty())
        return QObject::eventFilter(watched, event);
    const auto* widget = static_cast<const QWidget*>(watched);
    const QList<QWidget*> open = m_pInternal->m_Toasts;
    for (QWidget* toast : open)
    {
        QWidget* anchor = m_pInternal->AnchorOf(toast);
        if (!anchor)
            continue;
        if (type == QEvent::Hide && widget == anchor)
            toast->close();
        else if (moved && (widget == anchor || widget->isAncestorOf(anchor)))
            PlaceBeside(toast, anchor);
    }
    return QObject::eventFilter(watched, event);
}

QList<QWidget*> ZCQtToastCenter::GetToasts() const
{
    return m_pInternal->m_Toasts;
}

int ZCQtToastCenter::RemoveToast(QWidget* toast)
{
    return m_pInternal->RemoveToast(toast);
}

void ZCQtToastCenter::LayoutToasts()
{
    m_pInternal->LayoutToasts();
}

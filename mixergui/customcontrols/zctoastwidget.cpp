// The toast and its buttons (see zctoastwidget.h).
#include "zctoastwidget.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMetaType>
#include <QPainter>
#include <QStyleOption>

#include "utils/zlog.h"

namespace {
// The signals carry the engine's unsigned 32-bit numbers; queued connections and connections by
// name need Qt to know the type under this name.
void RegisterButtonIdType()
{
    qRegisterMetaType<uint32_t>("uint32_t");
}

// The toast shows on the plain window background: no background image is drawn for it.
const char kToastStyle[] =
    "QLabel { font-family: \"Arial\"; color: black; }"
    "QLabel#title { font-size: 14px; }"
    "QLabel#message { font-size: 10px; }"
    "QPushButton { font-family: \"Arial\"; font-size: 10px; border: none; color: black; background: transparent; }"
    "QPushButton:pressed { color: rgb(70,74,80); }";

// The captions the engine may send, and what the button then shows and answers.
struct ZSButtonIdentity
{
    const char* m_Caption;
    uint32_t m_Id;
};
const ZSButtonIdentity kButtonIdentities[] = {
    {"YES", ZCToastWidget::kYes},
    {"NO", ZCToastWidget::kNo},
    {"OK", ZCToastWidget::kOk},
};

void setButtonIdentity(QPushButton* button, const QString& caption)
{
    const QString upper = caption.toUpper();
    for (const ZSButtonIdentity& identity : kButtonIdentities)
    {
        if (upper == QLatin1String(identity.m_Caption))
        {
            button->setText(QLatin1String(identity.m_Caption));
            button->setProperty("buttonId", static_cast<unsigned int>(identity.m_Id));
            return;
        }
    }
    ZLOG(6, "Bogus button text");
}

QLabel* MakeLabel(QWidget* parent, const char* name, int y, const QString& text)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(85, y, 226, 20);
    label->setFixedSize(226, 20);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(false);
    label->setText(text);
    return label;
}

ZCToastPushButton* MakeToastButton(QWidget* parent, const char* name, int x, const char* text)
{
    auto* button = new ZCToastPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(x, 89, 40, 20);
    button->setMinimumSize(0, 0);
    button->setMaximumSize(40, 20);
    button->setText(QLatin1String(text));
    return button;
}
}  // namespace

ZCToastPushButton::ZCToastPushButton(QWidget* parent) : QPushButton(parent)
{
    RegisterButtonIdType();
    connect(this, &QPushButton::clicked, this, [this](bool) {
        bool ok = false;
        const uint32_t id = property("buttonId").toUInt(&ok);
        if (ok)
            emit clicked(id);
    });
}

ZCToastWidget::ZCToastWidget(const QString& title, const QString& message, const QStringList& captions)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    RegisterButtonIdType();
    setAttribute(Qt::WA_DeleteOnClose);
    // The console's word comes while the user works: it is answered with the pointer and never
    // takes the keys from the field the user is typing in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setObjectName(QStringLiteral("ToastWidget"));
    setFixedSize(326, 115);
    setWindowTitle(QCoreApplication::translate("ToastWidget", "Form"));
    setStyleSheet(QLatin1String(kToastStyle));

    m_pDecline = MakeToastButton(this, "buttonDecline", 218, "NO");
    m_pMessage = MakeLabel(this, "message", 45, message);
    m_pConfirm = MakeToastButton(this, "buttonConfirm", 271, "YES");
    m_pTitle = MakeLabel(this, "title", 25, title);

    ZCToastPushButton* const buttons[2] = {m_pConfirm, m_pDecline};
    for (int n = 0; n < 2; ++n)
    {
        if (n < captions.size())
            setButtonIdentity(buttons[n], captions[n]);
        else
            buttons[n]->hide();
        // The answer goes out before the toast closes; the event loop deletes it afterwards.
        connect(buttons[n], qOverload<uint32_t>(&ZCToastPushButton::clicked), this, [this](uint32_t id) {
            emit buttonClicked(id);
            close();
        });
    }
}

ZCToastWidget::~ZCToastWidget() = default;

void ZCToastWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// The preset selector dialog (see zcpresetselectordlg.h).
#include "zcpresetselectordlg.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "uiconstants.h"
#include "zcscrollareastyle.h"

namespace {
// The list and radio backgrounds are transparent so that the dialog's own image shows through. The
// item margins, 11 pixels above and 11 below, add up to the 22 that FillPresetList adds to each
// row's height; change the two together.
const char* const kListStyle =
    "QListWidget, QRadioButton { background: transparent; }\n"
    "QListWidget::item { margin-top: 11px; margin-bottom: 11px; }\n"
    "QRadioButton { font: bold 16px \"Arial\"; color: rgb(255, 255, 255); }\n"
    "QRadioButton::indicator { width: 27px; height: 25px; }\n"
    "QRadioButton::indicator, QRadioButton::indicator:unchecked { image: "
    "url(:/Resources/Images/preset_selector_radio_off.png); }\n"
    "QRadioButton::indicator:checked { image: url(:/Resources/Images/preset_selector_radio_on.png); }\n"
    "QScrollBar:vertical { border: none; margin: 16px 0px 16px 0px; background: "
    "url(:/Resources/Images/preset_selector_scroll_bg.png); }\n"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: "
    "url(:/Resources/Images/preset_selector_scroll_bg.png); }\n"
    "QScrollBar::add-line:vertical { width: 17px; height: 16px; background: transparent; subcontrol-position: bottom; "
    "subcontrol-origin: margin; }\n"
    "QScrollBar::sub-line:vertical { width: 17px; height: 16px; background: transparent; subcontrol-position: top; "
    "subcontrol-origin: margin; }\n"
    "QScrollBar::down-arrow:vertical { image: url(:/Resources/Images/preset_selector_down_idle.png); }\n"
    "QScrollBar::down-arrow:vertical:pressed { image: url(:/Resources/Images/preset_selector_down_push.png); }\n"
    "QScrollBar::up-arrow:vertical { image: url(:/Resources/Images/preset_selector_up_idle.png); }\n"
    "QScrollBar::up-arrow:vertical:pressed { image: url(:/Resources/Images/preset_selector_up_push.png); }\n"
    "QScrollBar::handle:vertical { image: url(:/Resources/Images/preset_selector_scroll_handle.png); margin: 3px; }\n";

// The images carry no words: each button says what it does with its text.
QPushButton* SelectorImageButton(QWidget* parent, const char* name, const QRect& geometry, const char* pressed,
                                 const char* normal, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    // The :pressed rule wins while the button is held down because its selector is more specific,
    // not because it comes first. The pictures are backgrounds, so the caption is drawn over them.
    button->setStyleSheet(
        QStringLiteral("QPushButton:pressed{border:0px;background-image: url(:/Resources/Images/custom_controls/%1);}"
                       "QPushButton{border:0px;background-image: url(:/Resources/Images/custom_controls/%2);}")
            .arg(QLatin1String(pressed), QLatin1String(normal)));
    return button;
}
}  // namespace

ZCPresetSelectorDlg::ZCPresetSelectorDlg(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    // Frameless before the form is built: changing the flags of a built, styled dialog restyles it.
    setWindowFlags(UIConst::kFramelessDialogFlags);
    // The style sheet set below selects the dialog by this name, which keeps the background
    // picture off the child widgets. Renaming one without the other loses the picture.
    setObjectName(QStringLiteral("PresetSelectorDlg"));
    resize(340, 658);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMaximumSize(340, 658);
    setStyleSheet(
        QStringLiteral("#PresetSelectorDlg { background-image: url(:/Resources/Images/preset_selector.png); }"));
    setWindowTitle(QCoreApplication::translate("PresetSelectorDlg", "Preset Selector"));
    const auto caption = [](const char* text) { return QCoreApplication::translate("PresetSelectorDlg", text); };
    QPushButton* load =
        SelectorImageButton(this, "m_pBtnLoad", QRect(257, 614, 71, 23), "ok_on.png", "ok_off.png", caption("OK"));
    QPushButton* cancel = SelectorImageButton(this, "m_pBtnCancel", QRect(15, 614, 71, 23), "cancel_on.png",
                                              "cancel_off.png", caption("Cancel"));
    m_pList = new QListWidget(this);
    m_pList->setObjectName(QStringLiteral("listWidget"));
    m_pList->setGeometry(34, 89, 288, 505);
    m_pList->setFrameShape(QFrame::NoFrame);
    m_pList->setAutoFillBackground(false);
    m_pList->setDropIndicatorShown(true);
    // Set so that the bars wear it whatever window the dialog is shown over, or none.
    ZCScrollAreaStyle::SetStyleSheet(m_pList, QString::fromLatin1(kListStyle));
    setModal(true);
    connect(load, &QPushButton::clicked, this, &ZCPresetSelectorDlg::onLoadPresetSelected);
    connect(cancel, &QPushButton::clicked, this, &ZCPresetSelectorDlg::onCancelSelection);
}

// Replaces the whole list with one row per text, in the given order. No radio button starts
// checked, and an empty list of texts leaves the list empty.
void ZCPresetSelectorDlg::FillPresetList(const QStringList& texts)
{
    m_pList->clear();
    for (const QString& text : texts)
    {
        // Constructing the item with the list as parent appends it, which has to happen before
        // setItemWidget can find its row.
        auto* item = new QListWidgetItem(m_pList);
        auto* radio = new QRadioButton(text);
        // The list takes ownership of the radio button and makes it a child of its viewport.
        // Sharing that one parent is what makes the buttons exclusive: checking one unchecks the
        // others.
        m_pList->setItemWidget(item, radio);
        // The item has no text of its own to size the row, so the height comes from the radio
        // button plus the 22 pixels of item margin: a hint of 25 gives a row of 47.
        item->setSizeHint(radio->sizeHint() + QSize(0, 22));
        // Without the selectable flag a click beside the radio button can't highlight the row, so
        // the checked button is the one mark of the choice.
        item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
        // clicked comes from the user's click and not from setChecked; clicking a button that is
        // already checked reports it again.
        connect(radio, &QRadioButton::clicked, this, &ZCPresetSelectorDlg::onPresetSelected);
    }
}

// Finds the clicked button through sender(), so it works only as a slot: called directly, it gets
// null and emits nothing. The preset is reported by its text alone, so two rows with equal texts
// can't be told apart.
void ZCPresetSelectorDlg::onPresetSelected()
{
    if (auto* radio = qobject_cast<QRadioButton*>(sender()))
        emit PresetSelected(radio->text());
}

void ZCPresetSelectorDlg::onLoadPresetSelected()
{
    // Emitted before accept(), so directly connected receivers run while the dialog is still open.
    // It carries no preset and comes even when none was picked; the choice was reported earlier by
    // PresetSelected.
    emit loadPresetClicked();
    accept();
}

void ZCPresetSelectorDlg::onCancelSelection()
{
    // As with loading, the signal goes out ahead of the close, here with the rejected result.
    emit CancelSelection();
    reject();
}

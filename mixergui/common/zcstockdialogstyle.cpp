#include "zcstockdialogstyle.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QIcon>
#include <QInputDialog>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QTreeView>

namespace ZCStockDialogStyle {

namespace {

// The look guide's palette: panels, raised faces, separators, text, the amber accent.
const char kStyle[] =
    "QDialog { background-color: #24272a; color: #e8e8e8; font-family: \"Arial\"; font-size: 13px; }"
    "QLabel { color: #e8e8e8; background: transparent; }"
    "QPushButton, QToolButton { color: #e8e8e8; background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
    "stop:0 #34373b, stop:1 #2b2e31); border: 1px solid #3c4045; border-radius: 3px; padding: 4px 12px; "
    "min-width: 56px; }"
    "QToolButton { min-width: 0px; padding: 3px; }"
    "QPushButton:hover, QToolButton:hover { border-color: #50555b; }"
    "QPushButton:pressed, QToolButton:pressed { background-color: #26292c; }"
    "QPushButton:default { border-color: #f0a030; }"
    "QPushButton:disabled, QToolButton:disabled { color: #62676d; background-color: #2b2e31; "
    "border-color: #73787e; }"
    "QLineEdit, QSpinBox, QComboBox { color: #e8e8e8; background-color: #1b1d1f; border: 1px solid #3c4045; "
    "border-radius: 2px; padding: 2px 4px; selection-background-color: #f0a030; selection-color: #1b1d1f; }"
    // A styled number field draws its step buttons only as the sheet says: a raised face each, as
    // wide as a finger needs, with a light arrow.
    "QSpinBox { padding-right: 22px; min-height: 22px; }"
    "QSpinBox::up-button, QSpinBox::down-button { subcontrol-origin: border; width: 20px; "
    "background-color: #34373b; border-left: 1px solid #3c4045; }"
    "QSpinBox::up-button { subcontrol-position: top right; border-bottom: 1px solid #3c4045; }"
    "QSpinBox::down-button { subcontrol-position: bottom right; }"
    "QSpinBox::up-button:hover, QSpinBox::down-button:hover { background-color: #3c4045; }"
    "QSpinBox::up-button:pressed, QSpinBox::down-button:pressed { background-color: #26292c; }"
    "QSpinBox::up-arrow { image: url(:/Resources/Images/stepper_raise.png); width: 12px; height: 7px; }"
    "QSpinBox::down-arrow { image: url(:/Resources/Images/stepper_lower.png); width: 12px; height: 7px; }"
    "QSpinBox::up-arrow:disabled, QSpinBox::up-arrow:off { image: url(:/Resources/Images/stepper_raise_dis.png); }"
    "QSpinBox::down-arrow:disabled, QSpinBox::down-arrow:off { "
    "image: url(:/Resources/Images/stepper_lower_dis.png); }"
    // The program's own dialogs have plain captions on their buttons: no stock icons here either.
    "QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 0; }"
    "QComboBox QAbstractItemView { color: #e8e8e8; background-color: #24272a; "
    "selection-background-color: #f0a030; selection-color: #1b1d1f; }"
    "QTreeView, QListView { color: #e8e8e8; background-color: #1b1d1f; alternate-background-color: #202325; "
    "border: 1px solid #3c4045; selection-background-color: #f0a030; selection-color: #1b1d1f; }"
    "QHeaderView::section { color: #e8e8e8; background-color: #2f3236; border: none; "
    "border-right: 1px solid #3c4045; padding: 2px 6px; }"
    "QProgressBar { color: #e8e8e8; background-color: #1b1d1f; border: 1px solid #3c4045; border-radius: 3px; "
    "text-align: center; }"
    "QProgressBar::chunk { background-color: #3cba6e; }"
    "QScrollBar { background-color: #1b1d1f; }"
    "QScrollBar::handle { background-color: #3c4045; border-radius: 3px; }";

bool IsStockDialog(QObject* o)
{
    return qobject_cast<QMessageBox*>(o) || qobject_cast<QInputDialog*>(o) || qobject_cast<QFileDialog*>(o) ||
           qobject_cast<QProgressDialog*>(o);
}

// The file list's size, type and date columns as wide as their widest entry at the dialog's font,
// so that no size or date is cut; the name takes the width that is left.
void FitColumnsToContents(QFileDialog& dialog)
{
    for (QTreeView* list : dialog.findChildren<QTreeView*>())
    {
        QHeaderView* header = list->header();
        if (!header || header->count() < 2)
            continue;
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

class ZCWatch : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Polish comes before the first show, once the dialog's children are made.
        if (e->type() == QEvent::Polish && o->isWidgetType() && IsStockDialog(o))
        {
            auto* dialog = static_cast<QWidget*>(o);
            if (dialog->styleSheet().isEmpty())
                dialog->setStyleSheet(StyleSheet());
        }
        if (e->type() != QEvent::Show || !o->isWidgetType() || !IsStockDialog(o))
            return false;
        // A dialog that built its buttons before it took the sheet (an input dialog given its texts
        // first) has them with the platform's icons: captions alone, as everywhere.
        for (QDialogButtonBox* box : static_cast<QWidget*>(o)->findChildren<QDialogButtonBox*>())
            for (QAbstractButton* button : box->buttons())
                button->setIcon(QIcon());
        if (auto* files = qobject_cast<QFileDialog*>(o))
            FitColumnsToContents(*files);
        // An input dialog (a number, a name) keeps the size its field and buttons need: left
        // resizable, the window manager draws its resize handle as a bar along the bottom edge.
        if (auto* input = qobject_cast<QInputDialog*>(o); input && input->layout())
        {
            input->layout()->setSizeConstraint(QLayout::SetFixedSize);
            input->layout()->activate();
        }
        return false;
    }
};

QPointer<ZCWatch>& Installed()
{
    static QPointer<ZCWatch> watch;
    return watch;
}

}  // namespace

const QString& StyleSheet()
{
    static const QString style = QString::fromLatin1(kStyle);
    return style;
}

void Install(QCoreApplication* app)
{
    if (!app || Installed())
        return;
    Installed() = new ZCWatch(app);
    app->installEventFilter(Installed());
}

}  // namespace ZCStockDialogStyle

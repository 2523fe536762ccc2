// Message box with a check-list of scenes.
#include "zcsnapshotselectionmsgbox.h"

#include "zcqcustompushbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

// Keeps the pointer to the caller's entries without copying them, so the vector must outlive the
// box and keep its order until the checked scenes are collected. A null pointer gives an empty
// list.
ZCSnapshotSelectionMSGBox::ZCSnapshotSelectionMSGBox(QWidget* parent, const std::vector<SceneListEntry>* entries,
                                                     const QString& text, const QStringList& captions, int defaultIndex,
                                                     int escapeIndex, bool escapeAllowed, int iconType)
    : ZCBaseCustomMsgBox(parent, text, captions, defaultIndex, escapeIndex, escapeAllowed, iconType),
      m_pEntries(entries)
{
    // Its callers pass fixed arguments; an invalid box still builds nothing rather than crash.
    if (!IsValid())
        return;
    // Nothing is checked at the start, so the button waits for onListWidgetItemClicked to enable
    // it.
    m_pButtons[0]->setEnabled(false);

    m_pSelectionLayout = new QVBoxLayout();
    m_pSelectionLayout->setObjectName(QStringLiteral("m_pSelectionLayout"));
    m_pSelectionLayout->setContentsMargins(0, 0, 0, 0);
    m_pSelectionLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* column = new QVBoxLayout();
    column->setObjectName(QStringLiteral("layout"));
    column->addWidget(m_pMessageText);
    column->addLayout(m_pSelectionLayout);
    m_pMessageTextHLayout->addLayout(column);
    m_pMainVerticalLayout->addLayout(m_pMessageTextHLayout);
    m_pMainVerticalLayout->addLayout(m_pBtnsHLayout);

    m_pListWidget = new QListWidget();
    m_pSelectionLayout->addWidget(m_pListWidget);
    if (m_pEntries)
    {
        for (const SceneListEntry& entry : *m_pEntries)
        {
            auto* item = new QListWidgetItem(entry.m_strName);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            // Inserting at the current count appends, so row i stands for entry i;
            // GetCheckedSnapshots relies on this.
            m_pListWidget->insertItem(m_pListWidget->count(), item);
        }
    }

    // The list and the nested layouts were made without a parent; installing the main layout hands
    // them to the background label.
    m_pLabelBackground->setLayout(m_pMainVerticalLayout);
    ApplyStyleSheet();
    ConnectButtons();
    connect(m_pListWidget, &QListWidget::itemClicked, this, &ZCSnapshotSelectionMSGBox::onListWidgetItemClicked);
}

// Scans the rows again instead of using the clicked item, since unchecking one scene must leave
// the button enabled while another is still checked.
void ZCSnapshotSelectionMSGBox::onListWidgetItemClicked(QListWidgetItem*)
{
    bool anyChecked = false;
    for (int i = 0; i < m_pListWidget->count() && !anyChecked; ++i)
        anyChecked = m_pListWidget->item(i)->checkState() == Qt::Checked;
    m_pButtons[0]->setEnabled(anyChecked);
}

// Appends without clearing, so the caller passes an empty vector to get only this selection.
// Nothing is added if the box was invalid or had no entries; the double bound keeps the index
// inside both the list and the vector.
void ZCSnapshotSelectionMSGBox::GetCheckedSnapshots(std::vector<SceneListEntry>& checked) const
{
    if (!m_pListWidget || !m_pEntries)
        return;
    for (int i = 0; i < m_pListWidget->count() && i < static_cast<int>(m_pEntries->size()); ++i)
    {
        if (m_pListWidget->item(i)->checkState() == Qt::Checked)
            checked.push_back((*m_pEntries)[static_cast<size_t>(i)]);
    }
}

// The preset selector dialog: when a preset file holds several channel presets, a scrolling list
// of radio buttons, one per preset, with Load and Cancel. It only reports what was clicked.
#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

class ZCPresetSelectorDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ZCPresetSelectorDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Replaces the list by one radio button per text, in order, none checked.
    void FillPresetList(const QStringList& texts);
    QListWidget* List() const { return m_pList; }

signals:
    void loadPresetClicked();
    void CancelSelection();
    void PresetSelected(const QString& name);

public slots:
    void onPresetSelected();
    void onLoadPresetSelected();
    void onCancelSelection();

private:
    QListWidget* m_pList;
};

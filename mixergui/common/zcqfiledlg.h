// The one road every "save as" file choice takes, so the choice of dialog is made in one place.
#pragma once

#include <QFileDialog>
#include <QString>

class ZCQFileDlg
{
public:
    // Shows the save-file dialog; the chosen full path, or an empty string when cancelled.
    // selectedFilter, when given, receives the filter the user chose.
    static QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter, QString* selectedFilter = nullptr,
                                   QFileDialog::Options options = QFileDialog::Options());
    // The open-file dialog, answered by the same test answerer as the save-file dialog.
    static QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter);
};

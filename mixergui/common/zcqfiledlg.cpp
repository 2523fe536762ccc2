// The save-file dialog road; a test answerer (ZCDialogHooks) replaces the dialog when installed.
#include "zcqfiledlg.h"

#include "zcdialoghooks.h"

QString ZCQFileDlg::GetSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                    const QString& filter, QString* selectedFilter, QFileDialog::Options options)
{
    if (const ZCDialogHooks::FileDlgAnswerer& answerer = ZCDialogHooks::GetFileDlgAnswerer())
        return answerer(ZSFileDlgRequest{parent, caption, directory, filter, options}, selectedFilter);
    // Qt's own dialog, which takes the program's dark face; a desktop's dialog would not.
    return QFileDialog::getSaveFileName(parent, caption, directory, filter, selectedFilter,
                                        options | QFileDialog::DontUseNativeDialog);
}

QString ZCQFileDlg::GetOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                    const QString& filter)
{
    if (const ZCDialogHooks::FileDlgAnswerer& answerer = ZCDialogHooks::GetFileDlgAnswerer())
        return answerer(ZSFileDlgRequest{parent, caption, directory, filter, QFileDialog::Options()}, nullptr);
    return QFileDialog::getOpenFileName(parent, caption, directory, filter, nullptr, QFileDialog::DontUseNativeDialog);
}

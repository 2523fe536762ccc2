// The save-file choice shared by every "save as" of the program.
#include "commonutils_savefile.h"

#include <QFile>
#include <QFileInfo>

#include <string>
#include <vector>

#include "commonutils_msgbox.h"
#include "zcqfiledlg.h"
#include "zssavetarget.h"

namespace tqMixerAppUtils {

QString ReplaceFileQuestion(const QString& path)
{
    return QFileInfo(path).fileName() + QStringLiteral(" already exists.\nDo you want to replace it?");
}

QString ChooseSaveFile(QWidget* parent, const ZSSaveFileChoice& choice, ESaveFileChoice* outcome)
{
    std::vector<std::string> reserved;
    for (const QString& file : choice.m_Reserved)
        if (!file.isEmpty())
            reserved.push_back(QFile::encodeName(file).toStdString());
    const std::string extension = QFile::encodeName(choice.m_Extension).toStdString();
    QString directory = choice.m_Directory;
    for (;;)
    {
        // The dialog's own question would be about the name as typed, not the file written: the
        // question is asked here, once, about that file.
        const QString chosen = ZCQFileDlg::GetSaveFileName(parent, choice.m_Caption, directory, choice.m_Filter,
                                                           nullptr, QFileDialog::DontConfirmOverwrite);
        if (chosen.isEmpty())
        {
            if (outcome)
                *outcome = ESaveFileChoice::eCancelled;
            return QString();
        }
        std::string target;
        const int checked =
            tqMixerNS::MakeSaveTarget(QFile::encodeName(chosen).toStdString(), extension, reserved, target);
        if (checked == tqMixerNS::eSaveTargetReserved)
        {
            ShowErrorMessage(parent, choice.m_ReservedText);
            if (outcome)
                *outcome = ESaveFileChoice::eReserved;
            return QString();
        }
        if (checked != tqMixerNS::eSaveTargetOk)
        {
            ShowErrorMessage(parent, QStringLiteral("\"%1\" is not a file name that can be saved to: a name of its "
                                                    "own is needed, without \".\" or \"..\" folders.")
                                         .arg(chosen));
            directory = QFileInfo(chosen).absolutePath();
            continue;
        }
        const QString file = QFile::decodeName(QByteArray::fromStdString(target));
        const QString caveat = choice.m_Caveat ? choice.m_Caveat(file) : QString();
        if (!caveat.isEmpty() &&
            AskMsgBox(parent, caveat, {QStringLiteral("Yes"), QStringLiteral("No")}, 0, 1, 1) != eMsgBoxBtnYes)
        {
            directory = file;
            continue;
        }
        const QFileInfo info(file);
        // A folder is never replaced (the save says why it fails); a link, even a broken one, is.
        if ((info.exists() || info.isSymLink()) && !info.isDir() &&
            !ConfirmDestructive(parent, ReplaceFileQuestion(file)))
        {
            directory = file;
            continue;
        }
        if (outcome)
            *outcome = ESaveFileChoice::eChosen;
        return file;
    }
}

}  // namespace tqMixerAppUtils

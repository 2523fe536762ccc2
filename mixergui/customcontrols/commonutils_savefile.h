// The save-file choice that every "save as" of the program makes: the file dialog, then the file
// that the save will really write (the extension added, as the console adds it), a refusal of the
// files no save may replace, and a question before a file that exists is replaced. The dialog and
// the console name the file by one rule (zssavetarget.h), so the question is about the file that
// is written.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace tqMixerAppUtils {

// What a save asks for and what it may write.
struct ZSSaveFileChoice
{
    QString m_Caption;
    QString m_Directory;  // where the dialog starts
    QString m_Filter;
    QString m_Extension;     // with its dot (".qrv"); added to a name that does not end in it
    QStringList m_Reserved;  // files no save may replace
    QString m_ReservedText;  // told when the user chose one of them
    // What a file of that name would go without once saved, as a question whether to save it all the
    // same ("Yes" / "No"), asked before it is written; empty when it lacks nothing. None: nothing is
    // asked.
    std::function<QString(const QString& file)> m_Caveat;
};

enum class ESaveFileChoice
{
    eChosen,     // the file may be written: new, or the user agreed to replace it
    eCancelled,  // the user cancelled the dialog
    eReserved,   // the user chose a file no save may replace; told with the choice's text
};

// Shows the save-file dialog until the user chooses a file that may be written, or cancels. A name
// the console would refuse is told and the dialog comes again; a name the choice's caveat names is
// written only after "Yes" to the question that says it, "No" bringing the dialog back on that name;
// a file that exists is replaced only after "Yes" to the question that names it,
// and "No" brings the dialog back on that name. The
// file to write (empty unless eChosen); outcome, when given, says why.
QString ChooseSaveFile(QWidget* parent, const ZSSaveFileChoice& choice, ESaveFileChoice* outcome = nullptr);

// The question before a file is replaced: "<file name> already exists.\nDo you want to replace it?".
QString ReplaceFileQuestion(const QString& path);

}  // namespace tqMixerAppUtils

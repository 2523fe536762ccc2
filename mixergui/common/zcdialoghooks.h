// Seams through which tests answer the program's message boxes and file dialogs without showing
// them. With no answerer installed (the program) every dialog runs for real.
#pragma once

#include <QFileDialog>
#include <QString>

#include <functional>

class ZCBaseCustomMsgBox;

// What a save-file dialog was asked to show.
struct ZSFileDlgRequest
{
    QWidget* parent = nullptr;
    QString caption;
    QString directory;
    QString filter;
    QFileDialog::Options options;
};

class ZCDialogHooks
{
public:
    // Answers a message box in place of its modal run: gets the fully built box (text, captions,
    // icon type, buttons, list entries of the variants) and returns what exec() would return.
    using MsgBoxAnswerer = std::function<int(ZCBaseCustomMsgBox& box)>;
    // Answers a save-file dialog: returns the chosen path (empty = cancelled) and may set the
    // chosen filter.
    using FileDlgAnswerer = std::function<QString(const ZSFileDlgRequest& request, QString* selectedFilter)>;

    static void SetMsgBoxAnswerer(MsgBoxAnswerer answerer);
    static const MsgBoxAnswerer& GetMsgBoxAnswerer();
    static void SetFileDlgAnswerer(FileDlgAnswerer answerer);
    static const FileDlgAnswerer& GetFileDlgAnswerer();
};

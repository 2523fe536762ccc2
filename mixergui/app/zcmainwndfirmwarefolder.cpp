// The firmware folder's watch (see zcmainwndfirmwarefolder.h).
#include "zcmainwndfirmwarefolder.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QStringList>

#include "utils/zlog.h"
#include "zcmainwndinterface.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zsmixercommand.h"
#include "zsmixerparambasic.h"

ZCMainWndFirmwareFolder::ZCMainWndFirmwareFolder(ZCMainWndInterface& wnd) : m_Wnd(wnd)
{
    m_SettleTimer.setSingleShot(true);
    m_SettleTimer.setInterval(kSettleMs);  // every change restarts it with this interval
    connect(&m_SettleTimer, &QTimer::timeout, this, &ZCMainWndFirmwareFolder::SendRescanFWFolderCommand);
}

ZCMainWndFirmwareFolder::~ZCMainWndFirmwareFolder() = default;

void ZCMainWndFirmwareFolder::Start()
{
    tqMixerNS::ZSMixerParamStr folderParam(tqMixerNS::eMixerParamType_SysInvFWFolderPath);
    // A failed read and an empty path both end the start here, before a path is watched or the
    // timer runs.
    if (m_Wnd.GetMixerParam(&folderParam) != 0 || folderParam.m_Str.empty())
        return;
    const QString folder = QString::fromUtf8(folderParam.m_Str.c_str());
    if (!QDir(folder).exists())
        return;
    // QFileSystemWatcher does not descend into subfolders by itself, so each entry found below the
    // folder is added by its own path, hidden and system entries included.
    QStringList watched{folder};
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        const QString path = it.next();
        watched << path;
        qDebug() << path;
    }
    m_Watcher.addPaths(watched);
    // UniqueConnection keeps a second Start() from connecting the slot twice.
    connect(&m_Watcher, &QFileSystemWatcher::directoryChanged, this, &ZCMainWndFirmwareFolder::VNFWDirectoryUpdated,
            Qt::UniqueConnection);
    connect(&m_Watcher, &QFileSystemWatcher::fileChanged, this, &ZCMainWndFirmwareFolder::VNFWDirectoryFileUpdated,
            Qt::UniqueConnection);
    // A rescan follows even when nothing changes, which covers files put into the folder before
    // the watch began.
    m_SettleTimer.start(kSettleMs);
}

void ZCMainWndFirmwareFolder::VNFWDirectoryUpdated(const QString&)
{
    // start() on a running timer begins the interval anew: changes at 0, 400 and 900 ms lead to
    // one rescan at 1900 ms.
    m_SettleTimer.start();
}

void ZCMainWndFirmwareFolder::VNFWDirectoryFileUpdated(const QString& completeFilePath)
{
    // The suffix test is case-sensitive: a change to a.log is dropped here, one to a.LOG restarts
    // the timer.
    if (completeFilePath.endsWith(QStringLiteral(".log"), Qt::CaseSensitive))
        return;
    m_SettleTimer.start();
}

void ZCMainWndFirmwareFolder::SendRescanFWFolderCommand()
{
    tqMixerNS::ZSMixerCommand command(tqMixerNS::eMixerCommandType_RescanFirmwareFolder);
    const int result = m_Wnd.SendMixerCommand(&command);
    if (result != 0)
        ZLOG(6, "rescan of the firmware folder failed " << result);
}

// The user-key handler as the main window drives it: it keeps which function and parameters each
// user key holds, the captions and the channel history. The product's handler implements it.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "zctx_app_interface.h"
#include "zssurfaceids.h"
#include "zsuserkeydata.h"

class QMenu;

class ZCUserKeyHandler : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    ~ZCUserKeyHandler() override = default;

    // Stores the record, emits userKeyItemSelected and tells the surfaces.
    virtual void AssignUserKey(const ZTUserKey& key, const ZSUserKeyData& data, bool fromSurface) = 0;
    // The key's record; the default record (function 0, parameters -1) for a key without function.
    virtual ZSUserKeyData GetUserKeyData(const ZTUserKey& key) = 0;
    virtual int UpdateUserKeyTexts(const QStringList& texts) = 0;
    // The long description of a function index; empty for an index without text.
    virtual QString GetIndexDescriptionText(int functionIndex) = 0;
    // The previous channel of the history; {-1, -1} with fewer than two entries.
    virtual tqMixerNS::ZSTrackID PopPreviousChannel() = 0;
    // Records the current channel in the history.
    virtual void OnCurrentChannelChanged() = 0;
    // Prepares the key's menu and returns it.
    virtual QMenu* PrepareKeyMenu(QMenu* menu, const ZTUserKey& key) = 0;
    // The key the menu is about to be shown for (row and column).
    virtual void SetMenuKey(int32_t row, int16_t column) = 0;

signals:
    void userKeyItemSelected(int source, int key, ZSUserKeyData data);
};

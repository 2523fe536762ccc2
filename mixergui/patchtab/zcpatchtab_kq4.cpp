// The KQ4 console's PATCH page (see zcpatchtab_kq4.h).
#include "zcpatchtab_kq4.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

#include "uiconstants.h"
#include "zcsubviewpanel.h"

namespace {

// Builds a patch page from a constant table of sub views. The constructor copies the table into
// two maps keyed by sub view id, and CompleteInitialization later walks those maps to set each
// view's properties and write its corner picture into the matrix manager's records.
// SendViewProperties goes last, once the records are filled.
struct ZSSubViewEntry
{
    int m_SubView;
    const QString& m_Caption;
    const QString& m_CornerImage;
};

// The id is a key, not a row position: there is no 2, so the third row is sub view 3.
const ZSSubViewEntry kSubViews[] = {
    {0, UIConst::kStrChannelsInputA, UIConst::kImgPatchCornerInputA},
    {1, UIConst::kStrChannelsInputB, UIConst::kImgPatchCornerInputB},
    {3, UIConst::kStrChannelsDirectOutputs, UIConst::kImgPatchCornerOutput},
    {4, UIConst::kStrMixOutputs, UIConst::kImgPatchCornerOutput},
    {5, UIConst::kStrInternalRouting, UIConst::kImgPatchCornerInternal},
    {6, UIConst::kStrDeviceToDevice, UIConst::kImgPatchCornerDevice},
    {7, UIConst::kStrDelayGroups, UIConst::kImgPatchCornerDelay},
};

}  // namespace

ZCPatchTab_KQ4::ZCPatchTab_KQ4(ZCMainWndInterface* mainWnd, ZCMainWndEvents* signalEmitter, int windowFlags)
    : IPatchTab(mainWnd, signalEmitter, windowFlags, 0)
{
    // The maps are constructed before this body runs, and a virtual call made here reaches this
    // class's version, not one in a derived class.
    RegisterSubViews();
    SetRequestedSubView(0);
    SetLastOutputSubView(3);
    setObjectName(QStringLiteral("PatchTabFrame"));
}

ZCPatchTab_KQ4::~ZCPatchTab_KQ4() = default;

void ZCPatchTab_KQ4::RegisterSubViews()
{
    for (const ZSSubViewEntry& entry : kSubViews)
    {
        AddSubView(entry.m_SubView);
        m_SubViewCaptions[entry.m_SubView] = entry.m_Caption;
        m_SubViewCornerImages[entry.m_SubView] = entry.m_CornerImage;
    }
}

void ZCPatchTab_KQ4::SetAllMatrixViewProperties()
{
    for (const auto& entry : m_SubViewCaptions)
        SetMatrixViewProperties(entry.first);
}

int ZCPatchTab_KQ4::CompleteInitialization()
{
    SetAllMatrixViewProperties();
    SetSelectedSubViewIndex(0);
    RefreshRowSelectorPanel(0);
    SelectRowPanelButtons(0);
    if (!m_pMatrixManager)
        return 0;
    for (const auto& entry : m_SubViewCornerImages)
    {
        ZSMatrixViewData* pViewData = m_pMatrixManager->GetViewData(entry.first);
        Q_ASSERT_X(pViewData != 0, Q_FUNC_INFO, "pViewData != 0");
        // Q_ASSERT_X vanishes in release builds, so there this check is what skips a view without
        // data.
        if (!pViewData || !pViewData->pViewProperties)
            continue;
        ZSMatrixViewProperties& properties = *pViewData->pViewProperties;
        const QByteArray path = entry.second.toUtf8();
        // Counts UTF-8 bytes and keeps one for the terminator: in a 64-byte field a 70-byte path
        // is cut to 63, and index 63 gets the zero.
        const size_t length = std::min<size_t>(static_cast<size_t>(path.size()), sizeof(properties.szCornerImage) - 1);
        std::memcpy(properties.szCornerImage, path.constData(), length);
        properties.szCornerImage[length] = '\0';
        // The corner shows the picture, not the manager's caption.
        std::memset(properties.szCornerText, 0, 24);
    }
    Q_ASSERT_X(m_pMatrixManager != 0, Q_FUNC_INFO, "m_pMatrixManager != 0");
    m_pMatrixManager->SendViewProperties();
    return 0;
}

// The matrix manager's members, lifetime and its link to the matrix-control library.
#include "zcmatrixmanager.h"

#include "ipatchtabclient.h"
#include "zlog.h"
#include "zterr.h"

// Starts and stops the matrix-control library through a table of two entry points and carries
// events to it. StartMatrixControl has to succeed before anything can be sent; until then Send
// logs and answers an error. The row and column senders pick the tree of the current sub view,
// SendHeaderTree wraps it in an event record, and the payload-free events go straight to Send. The
// manager owns the view data and passes itself to the library as its client.
ZSMatrixControlEntries ZSMatrixControlEntries::Library()
{
    ZSMatrixControlEntries entries;
    entries.pInitialize = &InitializeMatrixControl;
    entries.pUnInitialize = &UnInitializeMatrixControl;
    return entries;
}

// The control must not be null; Send checks that beforehand. The reset matters when a caller
// reuses its record, since payloads such as the one in SendHeaderTree are locals that die soon
// after the call.
int32_t SendMatrixControlEvent(ZCMatrixControl* control, ZSMatrixControlEvent& event, int32_t type, void* payload)
{
    event.iType = type;
    event.pData = payload;
    const int32_t result = control->SendEvent(&event);
    event.Reset();
    return result;
}

ZCMatrixManager::ZCMatrixManager(const char* name) : ZCMatrixManager(name, ZSMatrixControlEntries::Library()) {}

// The 8 is a bucket count, not a number of colours: the table is empty until FillColorTable runs.
// A null name is stored as an empty string, as std::string cannot be built from a null pointer.
ZCMatrixManager::ZCMatrixManager(const char* name, const ZSMatrixControlEntries& entries)
    : m_Entries(entries),
      m_ColorTable(8),
      m_Name(name ? name : "")
{
    FillColorTable();
}

ZCMatrixManager::~ZCMatrixManager()
{
    // Every record the library may still point to goes first, while the library is alive; then the
    // library is stopped (also when it never started) and nothing calls it afterwards.
    if (m_pMatrixData)
    {
        delete m_pMatrixData;
        m_pMatrixData = nullptr;
    }
    if (m_Entries.pUnInitialize)
        m_Entries.pUnInitialize(m_pMatrixControl);
    m_pMatrixControl = nullptr;
}

ZSMatrixViewData* ZCMatrixManager::GetViewData(int subView)
{
    Q_ASSERT_X(m_pMatrixData != nullptr, "ZCMatrixManager::GetViewData", "m_pMatrixData != 0");
    // The assertion vanishes in release builds, so this test is what protects callers there; they
    // have to expect null.
    if (!m_pMatrixData)
        return nullptr;
    return m_pMatrixData->GetViewData(subView);
}

int32_t ZCMatrixManager::StartMatrixControl(QWidget* frame, int32_t width, int32_t height)
{
    // Refused before any member changes, so the running control keeps its frame and data.
    if (m_pMatrixControl)
    {
        ZLOG(6, "The matrix control is already running.");
        return eSomeThingInitailzedTwice;
    }
    m_pControlFrame = frame;
    // Made before the library receives this manager as its client. The data survives a failed
    // start, and as the control is then still null, a later call may try again with the same data.
    if (!m_pMatrixData)
        m_pMatrixData = new ZSMatrixData;
    if (!m_Entries.pInitialize)
    {
        ZLOG(6, "The matrix control library has no entry point.");
        return eSomeThingNotInitailzed;
    }
    // The library keeps what it needs of the settings before it returns; this copy dies here.
    const ZSMatrixControlSettings settings(m_MatrixSettings);
    m_pMatrixControl = m_Entries.pInitialize(frame, this, width, height, &settings);
    if (!m_pMatrixControl)
    {
        ZLOG(6, "The matrix control library failed to start; the patch grid stays empty.");
        return eSomeThingNotInitailzed;
    }
    return eNoErr;
}

int32_t ZCMatrixManager::Send(int32_t type, void* payload)
{
    if (!m_pMatrixControl)
    {
        ZLOG(6, "Matrix event " << type << " not sent: the matrix control is not running.");
        return eSomeThingNotInitailzed;
    }
    ZSMatrixControlEvent event;
    return SendMatrixControlEvent(m_pMatrixControl, event, type, payload);
}

int32_t ZCMatrixManager::SendHeaderTree(int32_t type, ZSMatrixHeaderTree* tree)
{
    // This wrapper lives only for the call, while the tree it points to stays with the view. A
    // null tree is sent on as a null payload inside the wrapper.
    ZSMatrixEventData data;
    data.pData = tree;
    return Send(type, &data);
}

int32_t ZCMatrixManager::SendRowHeaders()
{
    ZSMatrixViewData* viewData = GetViewData(m_CurrentSubView);
    Q_ASSERT_X(viewData != nullptr, "ZCMatrixManager::SendRowHeaders", "pViewData != 0");
    // The tree is read from the view at the moment of sending, so a rebuilt tree reaches the
    // library only by sending again.
    return viewData ? SendHeaderTree(eMatrixEvent_RowHeaders, viewData->pRowTree) : eSomeThingNotInitailzed;
}

int32_t ZCMatrixManager::SendColumnHeaders()
{
    ZSMatrixViewData* viewData = GetViewData(m_CurrentSubView);
    Q_ASSERT_X(viewData != nullptr, "ZCMatrixManager::SendColumnHeaders", "pViewData != 0");
    return viewData ? SendHeaderTree(eMatrixEvent_ColumnHeaders, viewData->pColTree) : eSomeThingNotInitailzed;
}

int32_t ZCMatrixManager::SendMatrixEvent(int32_t type)
{
    return Send(type, nullptr);
}

// The matrix-control library's entry points and its control object.
#include "zcmatrixcontrol.h"

#include <QWidget>

ZCMatrixControlImpl::ZCMatrixControlImpl(QWidget* host, ZCMatrixControlClientInterface* client, int32_t width,
                                         int32_t height, const ZSMatrixControlSettings& settings)
    : m_pModel(new ZCMatrixControlModel(client, settings))
{
    m_pWidget = new ZCMatrixControlWidget(m_pModel.get(), host);
    m_pWidget->setGeometry(0, 0, width, height);
    m_pWidget->show();
}

ZCMatrixControlImpl::~ZCMatrixControlImpl()
{
    delete m_pWidget.data();
}

int32_t ZCMatrixControlImpl::SendEvent(const ZSMatrixControlEvent* event)
{
    return m_pModel->HandleEvent(event);
}

ZCMatrixControl* InitializeMatrixControl(QWidget* host, ZCMatrixControlClientInterface* client, int32_t width,
                                         int32_t height, const ZSMatrixControlSettings* settings)
{
    // The control lives in a frame and answers a client; without either, or without settings, or
    // with no room to draw, it does not start.
    if (!host || !client || !settings || width <= 0 || height <= 0)
        return nullptr;
    return new ZCMatrixControlImpl(host, client, width, height, *settings);
}

void UnInitializeMatrixControl(ZCMatrixControl* control)
{
    delete ZCMatrixControlImpl::From(control);
}

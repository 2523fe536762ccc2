// The matrix control object the library's entry point returns: the model and the widget it puts
// into the host frame. Tests and benchmarks reach both through this class.
#pragma once

#include <QPointer>

#include <memory>

#include "zcmatrixcontrollib.h"
#include "zcmatrixcontrolmodel.h"
#include "zcmatrixcontrolwidget.h"

class ZCMatrixControlImpl final : public ZCMatrixControl
{
public:
    ZCMatrixControlImpl(QWidget* host, ZCMatrixControlClientInterface* client, int32_t width, int32_t height,
                        const ZSMatrixControlSettings& settings);
    ~ZCMatrixControlImpl();

    void Reserved0() override {}
    void Reserved1() override {}
    int32_t SendEvent(const ZSMatrixControlEvent* event) override;

    ZCMatrixControlModel& Model() { return *m_pModel; }
    // Null once the host frame deleted it.
    ZCMatrixControlWidget* Widget() const { return m_pWidget; }

    static ZCMatrixControlImpl* From(ZCMatrixControl* control) { return static_cast<ZCMatrixControlImpl*>(control); }

private:
    std::unique_ptr<ZCMatrixControlModel> m_pModel;
    QPointer<ZCMatrixControlWidget> m_pWidget;
};

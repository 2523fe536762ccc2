// The console's messages to the program: where their deliveries go and the fixture's script.
#include "zcsimconsole.h"

void ZCSimConsole::SeedMessages(const ZSSimFixture& fixture)
{
    m_Messages.SetSinks([this](const tqMixerNS::ZSMixerParam& r) { EnqueueParam(r); },
                        [this](ZCSimNotifier::ZTDelivery d) { m_Notifier.Enqueue(std::move(d)); });
    SeedOutputTakeover();
    m_Messages.SetDeviceKinds([this](const std::string& mac) { return m_Devices.DeviceKind(mac); });
    m_Messages.Seed(fixture.m_Script);
}

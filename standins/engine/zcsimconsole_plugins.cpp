// The console's road to its plug-in windows (zcsimplugins.h): the program's writes that concern
// them, with what the windows need of the console's other parts (a slot's bypass, a channel's name).
#include "zcsimconsole.h"

#include "zsmixercontrol.h"

void ZCSimConsole::OnPluginControlSet(const tqMixerNS::ZSMixerControl& control)
{
    const auto& ref = control.m_ControlRef;
    const ZCSimControlStore::ZTKey bypassKey{ref.m_TrackType,
                                             ref.m_TrackIndex,
                                             ZCSimPlugins::kPluginSection,
                                             ref.m_Element,
                                             -1,
                                             ZCSimPlugins::kBypassControl};
    const ZCSimControlStore::ZSEntry* bypass = m_Controls.Find(bypassKey);
    m_Plugins.OnControlSet(control, bypass != nullptr && bypass->m_Value == 1.0, m_Notifier,
                           [this](int32_t trackType, int32_t trackIndex) {
                               return m_TopBar.ChannelName(tqMixerNS::ZSTrackID(trackType, trackIndex), m_Controls);
                           });
}

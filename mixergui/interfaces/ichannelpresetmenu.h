// The channel context menu with presets, as the main window fills and drives it.
#pragma once

class QMenu;

class IChannelPresetMenu
{
public:
    virtual ~IChannelPresetMenu() = default;
    // Channel presets and the channel colour entries.
    virtual void PrepareChannelPresetMenu(QMenu* menu, int argument) = 0;
    // Session, export and load entries.
    virtual void PrepareSessionMenu(QMenu* menu, int argument) = 0;
    // Channel recall-safe and scene-update entries.
    virtual void PrepareChannelSceneMenu(QMenu* menu, int argument) = 0;
};

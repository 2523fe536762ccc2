// What the SETUP tab asks of a settings page it hosts (the mixer settings and the user-interface
// settings pages): surface information addressed to the page, and the build of its control map.
#pragma once

class ZSSurfaceControlInfo;

class ZISetupSettingsPage
{
public:
    virtual ~ZISetupSettingsPage() = default;
    virtual int UpdateViewBySurfaceCInfo(const ZSSurfaceControlInfo* info) = 0;
    virtual int BuildControlMaps() = 0;
};

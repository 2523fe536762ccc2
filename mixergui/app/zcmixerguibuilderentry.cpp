// This build carries no GUI builder yet: the start-up reports its absence at the GUI-builder phase
// and ends there (the builder, the main window and their completion are added with their own code).
#include "zcmixerguibuilderentry.h"

IMixerGUIBuilder* CreateMixerGUIBuilder()
{
    return nullptr;
}

void ReleaseMixerGUIBuilder()
{
}

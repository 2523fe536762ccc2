// Where the application object gets the product's GUI builder: one process-wide instance, made on
// the first call and released at the end of the start-up's uninitialisation.
#pragma once

class IMixerGUIBuilder;

// The product's GUI builder; null when this build holds none.
IMixerGUIBuilder* CreateMixerGUIBuilder();
void ReleaseMixerGUIBuilder();

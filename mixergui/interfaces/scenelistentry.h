// One scene of the engine's scene list as the main window hands it out (GetScenesList) and as the
// scene-selection box shows and returns it.
#pragma once

#include <QString>

#include <cstdint>

struct SceneListEntry
{
    int32_t m_nSceneIndex = -1;  // 0-based scene index
    int32_t m_nSecond = -1;      // kept as the engine gave it
    int32_t m_nField = 0;        // the engine's 32-bit field of the scene entry
    QString m_strName;           // the scene's name
    bool m_bFlag = false;
    int32_t m_nLast = -1;
};

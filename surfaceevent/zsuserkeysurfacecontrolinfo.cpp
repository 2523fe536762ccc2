// The user-key control information (zsuserkeysurfacecontrolinfo.h).
#include "zsuserkeysurfacecontrolinfo.h"

#include <cstring>

ZSUserKeySurfaceControlInfo::ZSUserKeySurfaceControlInfo()
{
    m_Size = kSize;
    // The key record is the only field of this class without an initializer in its declaration.
    std::memset(m_KeyRecord, 0, sizeof m_KeyRecord);
}

ZSUserKeySurfaceControlInfo::~ZSUserKeySurfaceControlInfo() = default;

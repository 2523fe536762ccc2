// The record a user key carries: its function, the function's parameter, the channel it acts on
// and the two texts a key shows. 146 packed bytes, the same bytes the user-key surface command
// carries from its offset 157; it travels in queued signals and in menu actions.
#pragma once

#include <QByteArray>
#include <QMetaType>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "uiconstants.h"
#include "zutf8cut.h"

#pragma pack(push, 1)
struct ZSUserKeyData
{
    static constexpr int kTextSize = 65;  // 64 bytes and a terminator

    int32_t m_Function = 0;    // function index; 0: none
    int32_t m_Param = -1;      // scene, hot scene, slot, view or preset; -1 when unused
    int32_t m_TrackType = -1;  // the channel the function acts on; -1 when unused
    int32_t m_TrackIndex = -1;
    char m_LongText[kTextSize];
    char m_ShortText[kTextSize];

    // A key with no texts of its own shows the table's word for nothing, on the key and in its menus.
    ZSUserKeyData() { SetNoTexts(); }
    ZSUserKeyData(int32_t function, int32_t param, int32_t trackType = -1, int32_t trackIndex = -1)
        : m_Function(function),
          m_Param(param),
          m_TrackType(trackType),
          m_TrackIndex(trackIndex)
    {
        SetNoTexts();
    }

    // Both texts, each cut to its field in whole characters.
    void SetTexts(const char* longText, const char* shortText)
    {
        CopyText(m_LongText, longText);
        CopyText(m_ShortText, shortText);
    }

private:
    void SetNoTexts()
    {
        const QByteArray none = UIConst::kStrNone.toUtf8();
        SetTexts(none.constData(), none.constData());
    }
    static void CopyText(char* field, const char* text)
    {
        std::memset(field, 0, kTextSize);
        std::memcpy(field, text, Utf8TerminatedCutLength(text, kTextSize - 1));
    }
};
#pragma pack(pop)
static_assert(sizeof(ZSUserKeyData) == 146, "ZSUserKeyData is 146 bytes");
static_assert(offsetof(ZSUserKeyData, m_Param) == 4, "param at 4");
static_assert(offsetof(ZSUserKeyData, m_TrackType) == 8, "track type at 8");
static_assert(offsetof(ZSUserKeyData, m_TrackIndex) == 12, "track index at 12");
static_assert(offsetof(ZSUserKeyData, m_LongText) == 16, "long text at 16");
static_assert(offsetof(ZSUserKeyData, m_ShortText) == 81, "short text at 81");

Q_DECLARE_METATYPE(ZSUserKeyData)

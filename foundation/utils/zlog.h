// The log-site macros of the whole program. A site asks the module's logger whether its level is
// enabled and only then formats the message (at most 2047 characters, on the stack of an
// out-of-line helper) and logs it. With no back end installed a site costs one load and a branch.
//
//   ZLOG(6, "open failed: " << path << " err " << err);
//   ZLOG_CAT(6, "MxCOMMON", "bad size " << size);
//
// The stream expression is appended to a ZCFixedString<2047> with operator<<; it is not evaluated
// at all when the level is disabled. Records carry the file, line, "Class::Method", the level, the
// domain "MIXER" and the category ("general" for ZLOG).
#pragma once

#include "zcfixedstring.h"
#include "zlogproxy.h"

#define ZLOG_CAT(level, category, streamExpr)                                                                          \
    do                                                                                                                 \
    {                                                                                                                  \
        const int zlog_level_ = (level);                                                                               \
        if (__builtin_expect(::tqTarnoV12_3_0_112::Utils::tlog_detail::IsLevelEnabled(zlog_level_), 0))                \
        {                                                                                                              \
            const char* const zlog_function_ = __PRETTY_FUNCTION__;                                                    \
            /* Out of line: the 2 KB message buffer is no part of the calling function's frame. */                     \
            [&]() __attribute__((noinline, cold))                                                                      \
            {                                                                                                          \
                ZCFixedString<2047> zlog_message_;                                                                     \
                static_cast<ZCFixedStringBase&>(zlog_message_) << streamExpr;                                          \
                ::tqTarnoV12_3_0_112::Utils::tlog_detail::LogMessage(zlog_level_, (category), __FILE__, __LINE__,      \
                                                                     zlog_function_, zlog_message_.c_str(),            \
                                                                     zlog_message_.size());                            \
            }                                                                                                          \
            ();                                                                                                        \
        }                                                                                                              \
    } while (0)

#define ZLOG(level, streamExpr) ZLOG_CAT(level, "general", streamExpr)

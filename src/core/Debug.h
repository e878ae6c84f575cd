#pragma once
// Debug is the client's log facade. Development builds write through zt::Log (stderr, secrets masked); the shipped
// build (NDEBUG) is silent. The texts passed here are diagnostics, never shown to the user.
#include <string_view>

#include "platform/log/Log.h"

namespace zt {

struct Debug {
    static void Log(std::string_view message) { zt::Log::Info(message); }
    static void LogWarning(std::string_view message) { zt::Log::Warning(message); }
    static void LogError(std::string_view message) { zt::Log::Error(message); }
    static void LogException(std::string_view message) { zt::Log::Error(message); }
};

}  // namespace zt

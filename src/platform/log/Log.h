#pragma once
// Log is the one diagnostic sink of the client. Debug builds write to stderr; release builds (NDEBUG) are silent
// unless a sink is installed (tests install one to read what was logged). Secrets registered with AddSecret (the
// bearer token, OTPs) are replaced by "***" before a line leaves this class, and so is anything following
// "Bearer ". Main thread only.
#include <functional>
#include <string>
#include <string_view>

namespace zt {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Registers a secret to mask in every later line; an empty text is ignored.
    static void AddSecret(std::string_view secret);
    static void ForgetSecret(std::string_view secret);
    // Returns the text as it would be logged.
    [[nodiscard]] static std::string Redact(std::string_view text);

    // Replaces the destination; an empty sink restores the default (stderr in debug builds, nothing in release).
    static void SetSink(Sink sink);
    // Forces stderr output in release builds too (the command line's --verbose).
    static void SetVerbose(bool verbose);
};

}  // namespace zt

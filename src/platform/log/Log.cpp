/*
 * Masks each diagnostic line and hands it to the installed sink or, when verbose, to stderr. The
 * sink, the secrets and the verbose flag live in one process-wide state that every call reaches
 * without a lock. Masking happens as a line is written, so a secret has to be registered before
 * the first line that mentions it.
 */
#include "platform/log/Log.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace zt {
namespace {

struct LogState {
    Log::Sink sink;
    std::vector<std::string> secrets;
#ifdef NDEBUG
    bool verbose = false;
#else
    bool verbose = true;
#endif
};

// Built on first use, so logging also works from the constructor of another static object.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    if (!state.sink && !state.verbose) return;
    std::string line = Redact(text);
    if (state.sink) {
        state.sink(level, line);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", LevelName(level), line.c_str());
}

void Log::AddSecret(std::string_view secret) {
    if (secret.empty()) return;
    auto& secrets = State().secrets;
    // A repeated secret is stored once, so one ForgetSecret is enough to end its masking.
    if (std::find(secrets.begin(), secrets.end(), secret) == secrets.end()) secrets.emplace_back(secret);
    // Longest first, so a secret that contains another is masked whole.
    std::sort(secrets.begin(), secrets.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
}

void Log::ForgetSecret(std::string_view secret) {
    auto& secrets = State().secrets;
    secrets.erase(std::remove(secrets.begin(), secrets.end(), secret), secrets.end());
}

std::string Log::Redact(std::string_view text) {
    std::string out(text);
    for (const auto& secret : State().secrets) {
        // The search resumes behind the three asterisks just written, so it ends even for a secret
        // that is itself an asterisk.
        for (size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + 3)) {
            out.replace(at, secret.size(), "***");
        }
    }
    // Whatever follows a bearer prefix is a credential even when nobody registered it.
    static constexpr std::string_view kBearer = "Bearer ";
    for (size_t at = out.find(kBearer); at != std::string::npos; at = out.find(kBearer, at + kBearer.size())) {
        size_t begin = at + kBearer.size();
        size_t end = begin;
        while (end < out.size() && out[end] != ' ' && out[end] != '"' && out[end] != '\n' && out[end] != ',') ++end;
        // "Bearer abc, next" becomes "Bearer ***, next"; a prefix with nothing behind it stays as
        // it is.
        if (end > begin) out.replace(begin, end - begin, "***");
    }
    return out;
}

void Log::SetSink(Sink sink) {
    State().sink = std::move(sink);
}

void Log::SetVerbose(bool verbose) {
    State().verbose = verbose;
}

}  // namespace zt

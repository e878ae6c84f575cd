/*
 * Turns the argument list into one checked AppConfig, or into an error that names the option at
 * fault. ParseAppConfig keeps two tables, one of switches and one of options with values, whose
 * entries write straight into its local config through pointers and references. Each value handler
 * checks its text before storing anything and returns an empty string on success, and the first
 * error ends the parse. The rule that depends on two options together, plain http and the switch
 * that permits it, is applied only after the loop, and then the config is copied into the result.
 */
#include "app/AppConfig.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "platform/net/http/TransportSecurity.h"

namespace zt {
namespace {

// Refuses ASCII control characters only. An empty text passes, so callers that need some content
// test for that themselves.
bool Printable(const std::string& text) {
    for (char c : text) {
        // Without the cast, bytes of UTF-8 text from 0x80 up would be negative where char is
        // signed and would be refused as below 0x20.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

// An http or https address with a host and no spaces or control characters.
bool WebAddress(const std::string& url) {
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) == 0x7F) return false;
    for (const char* scheme : {"http://", "https://"}) {
        std::string prefix = scheme;
        // The comparison is case-sensitive, so a scheme in capitals is refused. A text shorter
        // than the prefix simply compares unequal.
        if (url.compare(0, prefix.size(), prefix) != 0) continue;
        std::string rest = url.substr(prefix.size());
        // The host part ends at the first slash, question mark or hash, or at the end of the text
        // when there is none. It may still carry a port, and a part that starts with the colon has
        // a port but no host, so it is refused.
        std::string host = rest.substr(0, rest.find_first_of("/?#"));
        return !host.empty() && host[0] != ':';
    }
    return false;
}

// Accepts a text only if all of it is one finite number: "2.5" gives 2.5, while "2.5x", " 2" and
// the empty text give nothing. The isfinite test is needed because from_chars also reads "inf" and
// "nan".
std::optional<double> Number(const std::string& text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Follows the same whole-text rule for decimal integers. A value too large for long sets ec and is
// refused, not clamped; a minus sign is accepted, so callers check the lower bound.
std::optional<long> Integer(const std::string& text) {
    long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

using Handler = std::function<std::string(const std::string&)>;  // returns an error, or "" when fine

// The options that take a value: each checks it and stores it in `config`.
std::map<std::string, Handler> ValuedOptions(AppConfig& config) {
    // Builds a handler for one path field. The handler keeps a reference to that field, so the
    // config passed to ValuedOptions must stay in place for as long as the map is used.
    auto pathOption = [](std::optional<std::filesystem::path>& into, const char* what) {
        return [&into, what](const std::string& v) -> std::string {
            if (v.empty() || !Printable(v)) return std::string("needs a ") + what;
            into = v;
            return "";
        };
    };
    auto urlOption = [](std::optional<std::string>& into) {
        return [&into](const std::string& v) -> std::string {
            if (!WebAddress(v)) return "needs an http:// or https:// address with a host";
            // A single trailing slash is dropped so that paths can be appended to the base:
            // "host/" becomes "host". The loop stops at a doubled slash, so "host//" stays as it
            // was given.
            std::string url = v;
            while (url.size() > 1 && url.back() == '/' && url[url.size() - 2] != '/') url.pop_back();
            into = url;
            return "";
        };
    };
    return {
        {"--screenshot", pathOption(config.screenshotDir, "folder")},
        {"--data-dir", pathOption(config.dataDir, "folder")},
        {"--report", pathOption(config.reportFile, "file name")},
        {"--server", urlOption(config.serverUrl)},
        {"--probe", urlOption(config.probeUrl)},
        {"--time-scale",
         [&](const std::string& v) -> std::string {
             auto k = Number(v);
             // Zero is excluded as well as negative numbers, so the stored scale is always
             // positive.
             if (!k || *k <= 0 || *k > 1000) return "needs a number above 0 and at most 1000";
             config.timeScale = *k;
             return "";
         }},
        {"--contest",
         [&](const std::string& v) -> std::string {
             if (v.empty() || v.size() > 128 || !Printable(v)) return "needs a contest id";
             config.contestId = v;
             return "";
         }},
        {"--phone",
         [&](const std::string& v) -> std::string {
             // The number is kept as text, so leading zeros survive.
             if (v.size() != 10 || v.find_first_not_of("0123456789") != std::string::npos)
                 return "needs a ten-digit phone number";
             config.phone = v;
             return "";
         }},
        {"--frames",
         [&](const std::string& v) -> std::string {
             auto n = Integer(v);
             // The upper limit of 1000000000 fits a long even where long has 32 bits.
             if (!n || *n < 1 || *n > 1000000000L) return "needs a whole number of frames from 1";
             config.frames = *n;
             return "";
         }},
        {"--seconds",
         [&](const std::string& v) -> std::string {
             auto s = Number(v);
             if (!s || *s <= 0 || *s > 1e6) return "needs a number of seconds above 0";
             config.seconds = *s;
             return "";
         }},
        {"--size",
         [&](const std::string& v) -> std::string {
             auto x = v.find('x');
             if (x == std::string::npos) return "needs WIDTHxHEIGHT, e.g. 540x960";
             // For "540x960" the split at index 3 gives "540" and "960". A second x, as in
             // "540x960x2", leaves "960x2" for the height, which Integer refuses.
             auto w = Integer(v.substr(0, x)), h = Integer(v.substr(x + 1));
             if (!w || !h || *w < 64 || *h < 64 || *w > 16384 || *h > 16384)
                 return "needs WIDTHxHEIGHT with each side from 64 to 16384";
             // Both sides have passed the range check as long values by now, so narrowing to int
             // loses nothing and a bad height never leaves a new width behind.
             config.width = static_cast<int>(*w);
             config.height = static_cast<int>(*h);
             return "";
         }},
    };
}

// A plain http address to another machine, refused unless --insecure-dev-server: the error, or "".
std::string PlainToAnotherMachine(const AppConfig& config) {
    if (config.insecureDevServer) return "";
    // The pairs hold pointers to the optionals, so an address that was not given is skipped. The
    // server comes first and is the one named when both addresses break the rule.
    for (auto [name, url] : {std::pair{"--server", &config.serverUrl}, std::pair{"--probe", &config.probeUrl}}) {
        if (!*url) continue;
        std::string host = TransportSecurity::HostOf(**url);
        if (TransportSecurity::IsPlain(**url) && !TransportSecurity::IsLoopbackHost(host))
            return std::string(name) + " " + **url +
                   " is plain http to another machine: use https, or --insecure-dev-server for a development server";
    }
    return "";
}

}  // namespace

// This text is separate from the option tables, so an option added to ValuedOptions or to the
// flags in ParseAppConfig appears here only when a line is written for it.
std::string AppConfigUsage() {
    return "usage: zentaro [options]\n"
           "  --headless           run with no window and no audio device\n"
           "  --screenshot DIR     write PNG frames to DIR (scene changes and every 3 s; works headless)\n"
           "  --server URL         REST and Socket.IO server (https://; http:// only on this machine)\n"
           "  --insecure-dev-server  allow plain http:// to a server on another machine (development only)\n"
           "  --probe URL          page fetched to test the internet connection\n"
           "  --data-dir DIR       folder of the preference stores\n"
           "  --time-scale K       run waits, timers and animations K times faster (0 < K <= 1000)\n"
           "  --bot                let the built-in player drive the screens\n"
           "  --contest ID         contest the bot joins\n"
           "  --phone N            the bot's ten-digit phone number\n"
           "  --report FILE        where the bot writes its result\n"
           "  --verbose            log to stderr\n"
           "  --frames N           quit after N frames\n"
           "  --seconds S          quit after S seconds\n"
           "  --demo               show the theme demo screen instead of the client\n"
           "  --size WxH           window size in pixels (e.g. 540x960)\n"
           "  --help               this text\n";
}

// Walks the arguments once from left to right. A valued option given twice keeps its last value,
// and a switch given twice stays on.
AppConfigResult ParseAppConfig(const std::vector<std::string>& args) {
    AppConfig config;
    std::map<std::string, Handler> valued = ValuedOptions(config);
    std::map<std::string, bool*> flags = {{"--headless", &config.headless},
                                          {"--bot", &config.bot},
                                          {"--verbose", &config.verbose},
                                          {"--insecure-dev-server", &config.insecureDevServer},
                                          {"--demo", &config.demo},
                                          {"--help", &config.help},
                                          {"-h", &config.help}};

    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        // Only arguments that start with two dashes are split, and at the first equals sign, so a
        // value may contain more of them. With "--contest=a=b" the option is "--contest" and the
        // value "a=b".
        if (arg.rfind("--", 0) == 0) {
            if (auto eq = arg.find('='); eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        if (auto flag = flags.find(arg); flag != flags.end()) {
            if (inlineValue) return {std::nullopt, arg + " takes no value"};
            *flag->second = true;
            continue;
        }
        auto option = valued.find(arg);
        if (option == valued.end()) {
            // The argument is echoed only if it is printable, which keeps control characters out
            // of the message.
            std::string shown = Printable(arg) ? arg : "(unprintable)";
            return {std::nullopt, "unknown option " + shown};
        }
        std::string value;
        // An inline value counts even when empty, so "--phone=" reaches the handler and gets its
        // error instead of taking the next argument.
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            // The next argument is taken as it stands, even if it starts with dashes. Advancing i
            // here keeps the loop from reading it again as an option.
            value = args[++i];
        } else {
            return {std::nullopt, arg + " needs a value"};
        }
        if (std::string error = option->second(value); !error.empty()) return {std::nullopt, arg + " " + error};
    }
    // Checked once every flag is read, so --insecure-dev-server may stand anywhere on the line.
    if (std::string error = PlainToAnotherMachine(config); !error.empty()) return {std::nullopt, error};
    return {config, ""};
}

}  // namespace zt

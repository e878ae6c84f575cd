/*
 * Decides from the text of an address alone whether a connection to it may be opened. A plain
 * address is reduced to its host, which is compared with the spellings of this machine; no name is
 * looked up. The answer is an error text, empty when the address may be used, and it depends on
 * one process-wide setting.
 */
#include "platform/net/http/TransportSecurity.h"

#include <algorithm>
#include <cctype>

namespace zt {
namespace {

TransportSecurity::Plain& PlainSetting() {
    static TransportSecurity::Plain plain = TransportSecurity::Plain::LoopbackOnly;
    return plain;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Only the text is lower-cased, so the prefix has to be given in lower case.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && Lower(text.substr(0, prefix.size())) == prefix;
}

// Four decimal parts of at most three digits, the first 127.
bool IsLoopbackV4(std::string_view host) {
    int parts = 0;
    size_t at = 0;
    std::string_view first;
    // The bound includes the end, so a trailing dot yields an empty last part and fails, as in
    // "127.0.0.".
    while (at <= host.size()) {
        size_t dot = host.find('.', at);
        std::string_view part = host.substr(at, dot == host.npos ? host.npos : dot - at);
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != part.npos) return false;
        // At most three digits are left here, so stoi cannot go out of range.
        if (std::stoi(std::string(part)) > 255) return false;
        if (parts++ == 0) first = part;
        if (dot == host.npos) break;
        at = dot + 1;
    }
    return parts == 4 && first == "127";
}

}  // namespace

void TransportSecurity::SetPlainAllowed(Plain plain) {
    PlainSetting() = plain;
}

TransportSecurity::Plain TransportSecurity::PlainAllowed() {
    return PlainSetting();
}

std::string TransportSecurity::HostOf(std::string_view url) {
    size_t scheme = url.find("://");
    if (scheme == url.npos) return "";
    std::string_view rest = url.substr(scheme + 3);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (size_t at = authority.rfind('@'); at != authority.npos) authority.remove_prefix(at + 1);
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        if (close == authority.npos) return "";
        return Lower(authority.substr(1, close - 1));
    }
    return Lower(authority.substr(0, authority.find(':')));
}

bool TransportSecurity::IsLoopbackHost(std::string_view host) {
    std::string lower = Lower(host);
    if (!lower.empty() && lower.back() == '.') lower.pop_back();  // "localhost." is the same name
    // The length test asks for at least one character before the ten of ".localhost".
    if (lower == "localhost" || (lower.size() > 10 && lower.ends_with(".localhost"))) return true;
    if (lower == "::1" || lower == "0:0:0:0:0:0:0:1") return true;
    return IsLoopbackV4(lower);
}

bool TransportSecurity::IsPlain(std::string_view url) {
    return StartsWith(url, "http://") || StartsWith(url, "ws://");
}

std::string TransportSecurity::Refusal(std::string_view url) {
    if (!IsPlain(url) || PlainAllowed() == Plain::Anywhere) return "";
    std::string host = HostOf(url);
    // An empty host is not loopback, so a plain address without one is refused too.
    if (IsLoopbackHost(host)) return "";
    return "plain http to " + (host.empty() ? std::string("an address without a host") : host) +
           " is refused: a server on another machine must use https (--insecure-dev-server allows it for development)";
}

}  // namespace zt

#include "platform/net/socketio/SocketIOUrl.h"

#include <algorithm>
#include <cctype>

namespace zt::socketio {
namespace {

void SetError(std::string* error, std::string_view text) {
    if (error) error->assign(text);
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsHostChar(char c) {
    return IsAlnum(c) || c == '-' || c == '.' || c == '_';
}

}  // namespace

std::optional<SocketIOUrl> SocketIOUrl::Parse(std::string_view url, std::string* error) {
    SocketIOUrl out;
    std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) {
        SetError(error, "address has no scheme");
        return std::nullopt;
    }
    std::string scheme = Lower(url.substr(0, schemeEnd));
    if (scheme == "http" || scheme == "ws") {
        out.secure = false;
        out.port = 80;
    } else if (scheme == "https" || scheme == "wss") {
        out.secure = true;
        out.port = 443;
    } else {
        SetError(error, "unsupported scheme");
        return std::nullopt;
    }
    std::string_view rest = url.substr(schemeEnd + 3);
    std::size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    // substr would throw for a start of npos, so an address that ends after the authority gets an
    // empty tail here.
    std::string_view tail = authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
    if (authority.find('@') != std::string_view::npos) {
        SetError(error, "credentials in the address are not supported");
        return std::nullopt;
    }
    std::string_view portText;
    if (!authority.empty() && authority[0] == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            SetError(error, "unterminated IPv6 address");
            return std::nullopt;
        }
        // For "[::1]:8080" the bracket closes at index 4, so the host is "::1" and the port text
        // "8080". Unlike a name, the literal keeps its letter case.
        out.host.assign(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') {
                SetError(error, "bad host");
                return std::nullopt;
            }
            portText = after.substr(1);
        }
        bool ok = !out.host.empty() && std::all_of(out.host.begin(), out.host.end(),
                                                   [](char c) { return IsAlnum(c) || c == ':' || c == '.'; });
        if (!ok) {
            SetError(error, "bad IPv6 address");
            return std::nullopt;
        }
    } else {
        // Splits at the first colon, so "a:b:80" leaves "b:80" as port text, which the digit check
        // below refuses.
        std::size_t colon = authority.find(':');
        out.host = Lower(authority.substr(0, colon));
        if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
        if (out.host.empty() || !std::all_of(out.host.begin(), out.host.end(), IsHostChar)) {
            SetError(error, "bad host");
            return std::nullopt;
        }
    }
    if (!portText.empty() || authority.find(':') != std::string_view::npos) {
        if (portText.empty() || portText.size() > 5 ||
            !std::all_of(portText.begin(), portText.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            SetError(error, "bad port");
            return std::nullopt;
        }
        // At most five digits get here, so the value is 99999 at most and std::stoul can neither
        // throw nor overflow.
        unsigned long port = std::stoul(std::string(portText));
        if (port == 0 || port > 65535) {
            SetError(error, "bad port");
            return std::nullopt;
        }
        out.port = static_cast<std::uint16_t>(port);
    }
    std::size_t hash = tail.find('#');
    // A fragment is dropped before the query is looked for, so a '?' behind '#' does not start
    // one.
    if (hash != std::string_view::npos) tail = tail.substr(0, hash);
    std::size_t question = tail.find('?');
    std::string_view path = tail.substr(0, question);
    if (question != std::string_view::npos) out.rawQuery.assign(tail.substr(question + 1));
    out.nsp = path.empty() ? "/" : std::string(path);
    // The namespace and the query end up in a request line and a packet: no spaces or control characters.
    auto clean = [](std::string_view text) {
        // The cast matters where char is signed: without it, UTF-8 bytes from 0x80 up would be
        // negative and count as control characters.
        return std::none_of(text.begin(), text.end(),
                            [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 127; });
    };
    // A comma ends the namespace inside a Socket.IO packet, so one in the path would cut the name
    // short.
    if (!clean(out.nsp) || !clean(out.rawQuery) || out.nsp.find(',') != std::string::npos) {
        SetError(error, "bad characters in the path or query");
        return std::nullopt;
    }
    return out;
}

std::string SocketIOUrl::HostHeader() const {
    std::string out;
    if (host.find(':') != std::string::npos) {
        out.append(1, '[').append(host).append(1, ']');
    } else {
        out = host;
    }
    // The port is left out when it is the scheme's default: 8080 on a plain connection gives
    // "example.com:8080", 80 gives "example.com".
    if (port != (secure ? 443 : 80)) out.append(1, ':').append(std::to_string(port));
    return out;
}

std::string SocketIOUrl::HandshakeTarget(std::string_view enginePath, const Query& query) const {
    std::string target(enginePath.empty() ? "/socket.io/" : enginePath);
    target += "?EIO=4&transport=websocket";
    // The address's own query is appended as written, while the caller's pairs are encoded. With
    // an empty path, rawQuery "a=b" and the pair token, "x y", the target is
    // "/socket.io/?EIO=4&transport=websocket&a=b&token=x%20y".
    if (!rawQuery.empty()) {
        target += '&';
        target += rawQuery;
    }
    for (const auto& [key, value] : query) {
        target += '&';
        target += PercentEncode(key);
        target += '=';
        target += PercentEncode(value);
    }
    return target;
}

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Works byte by byte, unsigned so that the shift below gives an index from 0 to 15: a
        // space (0x20) becomes "%20", and a two-byte UTF-8 character becomes two escapes.
        auto c = static_cast<unsigned char>(ch);
        if (IsAlnum(ch) || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace zt::socketio

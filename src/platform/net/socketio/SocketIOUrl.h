#pragma once
// A Socket.IO address taken apart: "http(s)://host[:port]/namespace[?query]" becomes the WebSocket endpoint and the
// namespace to join. Pure functions; the handshake query is percent-encoded here and nowhere else.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zt::socketio {

using Query = std::vector<std::pair<std::string, std::string>>;

struct SocketIOUrl {
    bool secure = false;     // wss (from https:// or wss://)
    std::string host;        // without brackets for IPv6 literals
    std::uint16_t port = 0;  // the scheme's default when the address gives none
    std::string nsp = "/";   // the address's path
    std::string rawQuery;    // a query written in the address itself, kept as given (without '?')

    // Accepts http, https, ws and wss addresses; nullopt (with a reason) for anything else.
    [[nodiscard]] static std::optional<SocketIOUrl> Parse(std::string_view url, std::string* error = nullptr);

    // "host" or "host:port" as the Host header wants it (brackets around IPv6 literals).
    [[nodiscard]] std::string HostHeader() const;
    // The request target of the WebSocket handshake: path + "?EIO=4&transport=websocket" + the query.
    [[nodiscard]] std::string HandshakeTarget(std::string_view enginePath, const Query& query) const;
};

// Percent-encodes everything except the unreserved characters (A-Z a-z 0-9 - _ . ~).
[[nodiscard]] std::string PercentEncode(std::string_view text);

}  // namespace zt::socketio

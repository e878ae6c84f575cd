#pragma once
// TransportSecurity is the rule every connection of the client follows: a server on another machine is reached
// only over TLS (https, wss), because the line carries bearer tokens and money. Plain http and ws stay possible for
// a server on this machine (the development server), and for any host when the developer says so on the command
// line (--insecure-dev-server). Process-wide, set once at start-up before anything connects; main thread only.
#include <string>
#include <string_view>

namespace zt {

class TransportSecurity {
  public:
    enum class Plain { LoopbackOnly, Anywhere };

    static void SetPlainAllowed(Plain plain);
    [[nodiscard]] static Plain PlainAllowed();

    // The host of an absolute address ("a.example" of "https://user@a.example:8443/x", "::1" of "http://[::1]/"),
    // lower-cased; "" when the address has none.
    [[nodiscard]] static std::string HostOf(std::string_view url);
    // localhost and its subdomains, 127.0.0.0/8 and ::1.
    [[nodiscard]] static bool IsLoopbackHost(std::string_view host);
    // Whether the address starts with http:// or ws:// (any case).
    [[nodiscard]] static bool IsPlain(std::string_view url);

    // Why the address may not be used ("" when it may): plain to a host that is not this machine, while only
    // loopback may be plain.
    [[nodiscard]] static std::string Refusal(std::string_view url);
};

}  // namespace zt

#pragma once
// The wire format of Engine.IO v4 and Socket.IO v5 as pure functions: text in, values out, no I/O and no state.
// Written by hand because no packaged C++ Socket.IO library exists here. Every decoder takes whatever a hostile
// server may send and answers std::nullopt (with a reason) instead of throwing; the fuzzer drives these.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zt::socketio {

// Engine.IO packet types: the first character of every WebSocket text frame.
enum class EngineType : char {
    Open = '0',
    Close = '1',
    Ping = '2',
    Pong = '3',
    Message = '4',
    Upgrade = '5',
    Noop = '6'
};

struct EnginePacket {
    EngineType type = EngineType::Noop;
    std::string_view data;  // a view into the frame that was decoded
};

// What the server's open packet tells the client. Times are in milliseconds.
struct OpenInfo {
    std::string sid;
    std::int64_t pingInterval = 25000;
    std::int64_t pingTimeout = 20000;
    std::int64_t maxPayload = 1000000;
};

// Socket.IO packet types: the first character of an Engine.IO message's data.
enum class PacketType {
    Connect = 0,
    Disconnect = 1,
    Event = 2,
    Ack = 3,
    ConnectError = 4,
    BinaryEvent = 5,
    BinaryAck = 6
};

struct Packet {
    PacketType type = PacketType::Event;
    std::string nsp = "/";
    std::optional<std::uint64_t> id;  // acknowledgement id
    int attachments = 0;              // binary packets only
    std::string json;                 // the payload's JSON text, empty when the packet has none
};

// An event's name and the one argument this client hands to its handlers.
struct EventData {
    std::string name;
    std::string argument;  // JSON text of the first argument, "null" when the event has none
    std::size_t argumentCount = 0;
    std::string last;  // JSON text of the last argument, "" when the event has none
};

// With connection state recovery the server appends the packet's offset (a JSON string) to every event as one
// more argument. This takes it off: returns the offset and leaves the event as the server's code emitted it (an
// event emitted without arguments has "null" again). Nothing when the last argument is not a string.
[[nodiscard]] std::optional<std::string> TakeOffset(EventData& event);

// Nesting deeper than this is refused: consumers parse the text into trees and walk them recursively.
inline constexpr int kMaxJsonDepth = 128;

[[nodiscard]] std::optional<EnginePacket> DecodeEnginePacket(std::string_view frame, std::string* error = nullptr);
[[nodiscard]] std::optional<OpenInfo> ParseOpen(std::string_view json, std::string* error = nullptr);

[[nodiscard]] std::optional<Packet> DecodePacket(std::string_view data, std::string* error = nullptr);
// The Engine.IO message frame ("4" + Socket.IO packet) for a packet.
[[nodiscard]] std::string EncodePacket(const Packet& packet);

// Reads an EVENT payload: a JSON array whose first element is the name. Zero arguments give "null"; of several
// arguments the first is delivered and argumentCount says how many there were.
[[nodiscard]] std::optional<EventData> ParseEvent(std::string_view jsonArray, std::string* error = nullptr);
// The frame for an event with one argument; nullopt when the argument is not one well-formed JSON value.
[[nodiscard]] std::optional<std::string> EncodeEvent(std::string_view nsp, std::string_view name,
                                                     std::string_view argumentJson);

// The CONNECT auth object of a client that asks to recover its session: `authJson` (an object, or "" for none) with
// the private session id and the last offset received beside its own members ({"token":"...","pid":"...",
// "offset":"..."}); the offset is left out when nothing was received yet.
[[nodiscard]] std::string RecoveryAuth(std::string_view authJson, const std::string& pid, const std::string& offset);

// The message of a CONNECT_ERROR payload ({"message":"..."} or a bare string); "" when it has none.
[[nodiscard]] std::string ConnectErrorMessage(std::string_view json);
// A string member of a JSON object text (the sid of a CONNECT answer); "" when absent or not a string.
[[nodiscard]] std::string StringMember(std::string_view json, std::string_view key);
// True when the text is exactly one JSON value no deeper than kMaxJsonDepth (surrounding whitespace allowed).
[[nodiscard]] bool IsJsonValue(std::string_view text);
// True when the text is one JSON object (the auth payload must be one).
[[nodiscard]] bool IsJsonObject(std::string_view text);

}  // namespace zt::socketio

#pragma once
// WebSocketFrames writes the frames a WebSocket client sends (always masked, never fragmented) and reads the header of
// the frames a server sends, refusing what a server must not send (a masked frame, reserved bits without an agreed
// extension, an unknown opcode, a control frame that is fragmented or longer than 125 bytes, a length past 2^63).
// Plain functions over bytes: no socket, no state; WebSocketTransport drives them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zt::socketio {

enum class Opcode : uint8_t { Continuation = 0, Text = 1, Binary = 2, Close = 8, Ping = 9, Pong = 10 };

// Appends one whole client frame of `payload`, masked with `mask` (four bytes, first byte in the low bits).
void AppendClientFrame(std::string& out, Opcode opcode, std::string_view payload, uint32_t mask);

struct FrameHeader {
    bool fin = false;
    Opcode opcode = Opcode::Continuation;
    uint64_t length = 0;     // payload bytes
    size_t headerBytes = 0;  // bytes before the payload
};

enum class HeaderRead { Incomplete, Ok, Bad };

// Reads the header of a server frame at the start of `data`. On Bad, `error` says what was wrong.
HeaderRead ReadServerFrameHeader(std::string_view data, FrameHeader* header, std::string* error);

}  // namespace zt::socketio

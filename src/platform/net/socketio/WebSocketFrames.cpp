/*
 * Builds masked client frames at the end of a caller's buffer, and decodes the front of a receive
 * buffer into a FrameHeader without consuming anything. The transport batches several frames into
 * one buffer this way, and itself drops headerBytes once a header has been read. After Incomplete
 * it calls again with more data, and decoding restarts at the first byte.
 */
#include "platform/net/socketio/WebSocketFrames.h"

#include <cstring>

namespace zt::socketio {

void AppendClientFrame(std::string& out, Opcode opcode, std::string_view payload, uint32_t mask) {
    const uint64_t length = payload.size();
    out.push_back(static_cast<char>(0x80 | static_cast<uint8_t>(opcode)));
    if (length < 126) {
        out.push_back(static_cast<char>(0x80 | length));
    } else if (length <= 0xFFFF) {
        // The top bit is the mask flag; 126 in the low seven announces a 16-bit big-endian length,
        // so 300 bytes gives 0xFE 0x01 0x2C.
        out.push_back(static_cast<char>(0x80 | 126));
        out.push_back(static_cast<char>(length >> 8));
        out.push_back(static_cast<char>(length & 0xFF));
    } else {
        out.push_back(static_cast<char>(0x80 | 127));
        for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<char>((length >> shift) & 0xFF));
    }
    const unsigned char key[4] = {static_cast<unsigned char>(mask), static_cast<unsigned char>(mask >> 8),
                                  static_cast<unsigned char>(mask >> 16), static_cast<unsigned char>(mask >> 24)};
    out.append(reinterpret_cast<const char*>(key), 4);
    const size_t start = out.size();
    out.append(payload);
    // Masked eight bytes at a time: the key repeated twice, as the bytes lie in memory.
    char* bytes = out.data() + start;
    uint64_t wide = 0;
    std::memcpy(&wide, key, 4);
    std::memcpy(reinterpret_cast<char*>(&wide) + 4, key, 4);
    size_t i = 0;
    for (; i + 8 <= payload.size(); i += 8) {
        uint64_t word = 0;
        // Copied through memcpy because the payload may start at an unaligned address.
        std::memcpy(&word, bytes + i, 8);
        word ^= wide;
        std::memcpy(bytes + i, &word, 8);
    }
    // Here i is a multiple of 8, so the key resumes at its first byte: of 13 bytes, the last five
    // use key[0] to key[3], then key[0].
    for (; i < payload.size(); ++i) bytes[i] = static_cast<char>(bytes[i] ^ key[i & 3]);
}

HeaderRead ReadServerFrameHeader(std::string_view data, FrameHeader* header, std::string* error) {
    if (data.size() < 2) return HeaderRead::Incomplete;
    const auto b0 = static_cast<uint8_t>(data[0]), b1 = static_cast<uint8_t>(data[1]);
    // Callers must pass a non-null error, since each refusal writes to it.
    auto bad = [error](const char* what) {
        *error = what;
        return HeaderRead::Bad;
    };
    if (b0 & 0x70) return bad("reserved bits set without an extension");
    if (b1 & 0x80) return bad("a masked frame from the server");
    const uint8_t opcode = b0 & 0x0F;
    const bool control = opcode >= 8;
    if (!(opcode <= 2 || (opcode >= 8 && opcode <= 10))) return bad("unknown opcode");
    uint64_t length = b1 & 0x7F;
    size_t used = 2;
    if (length == 126) {
        if (data.size() < 4) return HeaderRead::Incomplete;
        // The uint8_t casts keep bytes from 0x80 up from sign-extending where char is signed.
        length = (uint64_t{static_cast<uint8_t>(data[2])} << 8) | static_cast<uint8_t>(data[3]);
        used = 4;
    } else if (length == 127) {
        if (data.size() < 10) return HeaderRead::Incomplete;
        length = 0;
        for (size_t i = 2; i < 10; ++i) length = (length << 8) | static_cast<uint8_t>(data[i]);
        if (length >> 63) return bad("a frame longer than 2^63 bytes");
        used = 10;
    }
    if (control && (!(b0 & 0x80) || length > 125)) return bad("a fragmented or long control frame");
    // Filled in only after every check, so Incomplete and Bad leave the header untouched.
    header->fin = (b0 & 0x80) != 0;
    header->opcode = static_cast<Opcode>(opcode);
    header->length = length;
    header->headerBytes = used;
    return HeaderRead::Ok;
}

}  // namespace zt::socketio

/*
 * Turns Socket.IO text frames into structs and back. Incoming text goes through
 * DecodeEnginePacket, then DecodePacket, then ParseEvent for events, while EncodeEvent and
 * EncodePacket build outgoing frames with the Engine.IO message digit already in front. JSON from
 * outside is checked by JsonCheck first, and the light scanners and the nlohmann parser work only
 * on text that passed. The functions share no state, and the decoders report refusal through an
 * empty optional, with an optional error string for the reason.
 */
#include "platform/net/socketio/SocketIOPacket.h"

#include <nlohmann/json.hpp>

namespace zt::socketio {
namespace {

using nlohmann::json;

// Callers that don't want the reason pass null, so the text is written only when there is
// somewhere to put it.
void SetError(std::string* error, std::string_view text) {
    if (error) error->assign(text);
}

// Checks that a text is one JSON value (RFC 8259: strings of well-formed UTF-8, escapes and surrogate pairs
// included) no deeper than kMaxJsonDepth, in one pass that builds and copies nothing, and notes its top-level kind.
// Every incoming event and every emit passes here, so it is a scanner of its own rather than a parser's SAX pass.
class JsonCheck {
  public:
    // The bytes are read as unsigned because plain char may be signed, and then comparisons such
    // as c < 0x20 or c >= 0xC2 would go wrong for bytes from 0x80 up. Only pointers are kept, so
    // the text must outlive the check.
    explicit JsonCheck(std::string_view text)
        : p_(reinterpret_cast<const unsigned char*>(text.data())), end_(p_ + text.size()) {}

    char kind = 0;  // 'o' object, 'a' array, 's' string, '#' number, 'b' boolean, 'n' null
    bool tooDeep = false;

    bool Run() {
        if (end_ - p_ >= 3 && p_[0] == 0xEF && p_[1] == 0xBB && p_[2] == 0xBF) p_ += 3;  // a byte order mark
        Space();
        if (!Value()) return false;
        Space();
        // Anything left after the value makes the text invalid. This is also what refuses "01":
        // Number() stops after the leading zero and the 1 remains.
        return p_ == end_;
    }

  private:
    void Space() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
    }
    // Only the first call sticks. Container() calls it before descending, so for [1,"a"] the kind
    // stays 'a' whatever the elements are. It returns true so that it can end an && chain.
    bool Note(char k) {
        if (kind == 0) kind = k;
        return true;
    }
    bool Literal(const char* word, char k) {
        for (; *word; ++word, ++p_)
            if (p_ >= end_ || *p_ != static_cast<unsigned char>(*word)) return false;
        return Note(k);
    }
    // Expects p_ on the first byte of the value, with whitespace already skipped. A byte that
    // starts no value, such as a stray ']' or a letter, falls to Number() and fails there.
    bool Value() {
        if (p_ >= end_) return false;
        switch (*p_) {
            case '{':
                return Container('}', 'o');
            case '[':
                return Container(']', 'a');
            case '"':
                return String() && Note('s');
            case 't':
                return Literal("true", 'b');
            case 'f':
                return Literal("false", 'b');
            case 'n':
                return Literal("null", 'n');
            default:
                return Number() && Note('#');
        }
    }
    // Handles objects and arrays alike; the closing byte tells which, and only objects read a key
    // and colon before each value. Value() and Container() call each other, so the depth limit
    // also bounds the call stack on hostile nesting such as a long run of '['. A failure leaves
    // depth_ raised, which does no harm because it ends the whole run.
    bool Container(unsigned char close, char k) {
        Note(k);
        if (++depth_ > kMaxJsonDepth) {
            tooDeep = true;
            return false;
        }
        ++p_;
        Space();
        // The empty container is settled here because the loop below demands a value on every
        // turn. That is how [1,] fails: after the comma, Value() meets the bracket.
        if (p_ < end_ && *p_ == close) {
            ++p_;
            --depth_;
            return true;
        }
        for (;;) {
            if (close == '}') {
                if (p_ >= end_ || *p_ != '"' || !String()) return false;
                Space();
                if (p_ >= end_ || *p_ != ':') return false;
                ++p_;
                Space();
            }
            if (!Value()) return false;
            Space();
            if (p_ >= end_) return false;
            if (*p_ == close) {
                ++p_;
                --depth_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            Space();
        }
    }
    static int Hex(unsigned char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    // Four hex digits after "\u"; -1 when they are not.
    int Code() {
        if (end_ - p_ < 4) return -1;
        int code = 0;
        for (int i = 0; i < 4; ++i) {
            int digit = Hex(p_[i]);
            if (digit < 0) return -1;
            code = code * 16 + digit;
        }
        p_ += 4;
        return code;
    }
    // Called with p_ on the opening quote and leaves it just past the closing one. Raw control
    // bytes below 0x20 are refused, as is text that ends before the closing quote.
    bool String() {
        ++p_;  // the opening quote
        while (p_ < end_) {
            const unsigned char c = *p_;
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c < 0x20) return false;
            if (c == '\\') {
                if (++p_ >= end_) return false;
                const unsigned char e = *p_++;
                if (e == 'u') {
                    int code = Code();
                    if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF)) return false;
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        // A high surrogate stands only before a low one.
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                        p_ += 2;
                        int low = Code();
                        if (low < 0xDC00 || low > 0xDFFF) return false;
                    }
                } else if (e != '"' && e != '\\' && e != '/' && e != 'b' && e != 'f' && e != 'n' && e != 'r' &&
                           e != 't') {
                    return false;
                }
                continue;
            }
            if (c < 0x80) {
                ++p_;
                continue;
            }
            if (!Utf8()) return false;
        }
        return false;
    }
    // One well-formed multi-byte UTF-8 sequence (RFC 3629's table: no overlong forms, surrogates or values past
    // U+10FFFF).
    bool Utf8() {
        const unsigned char c = *p_;
        int more = 0;
        // The range allowed for the second byte; some lead bytes narrow it. E0 80 80 fails because
        // after E0 the second byte must be at least A0, which shuts out overlong forms, and ED A0
        // 80 fails because it would encode a surrogate.
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // The sequence takes more + 1 bytes, so at least that many must remain before p_[1] and
        // later bytes are read.
        if (end_ - p_ <= more) return false;
        if (p_[1] < low || p_[1] > high) return false;
        for (int i = 2; i <= more; ++i)
            if (p_[i] < 0x80 || p_[i] > 0xBF) return false;
        p_ += more + 1;
        return true;
    }
    bool Digits() {
        const unsigned char* start = p_;
        while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        return p_ > start;
    }
    bool Number() {
        if (p_ < end_ && *p_ == '-') ++p_;
        if (p_ >= end_) return false;
        // A leading zero stands alone, so no digits are consumed after it; only a fraction or an
        // exponent may follow.
        if (*p_ == '0') {
            ++p_;
        } else if (!Digits()) {
            return false;
        }
        if (p_ < end_ && *p_ == '.') {
            ++p_;
            if (!Digits()) return false;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!Digits()) return false;
        }
        return true;
    }

    const unsigned char* p_;
    const unsigned char* end_;
    int depth_ = 0;
};

// The top-level kind of a well-formed JSON text, or 0 when it is not one acceptable value.
char JsonKind(std::string_view text, std::string* error = nullptr) {
    JsonCheck check(text);
    if (!check.Run() || check.kind == 0) {
        SetError(error, check.tooDeep ? "JSON nested too deeply" : "payload is not valid JSON");
        return 0;
    }
    return check.kind;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t SkipSpace(std::string_view s, std::size_t i) {
    while (i < s.size() && IsSpace(s[i])) ++i;
    return i;
}

constexpr std::size_t kBad = std::string_view::npos;

// These scanners only run on text that JsonKind accepted; they still stay inside the bounds on their own.
std::size_t SkipString(std::string_view s, std::size_t i) {
    // Takes the index of the opening quote and returns the one just past the closing quote, or
    // kBad.
    ++i;  // opening quote
    while (i < s.size()) {
        if (s[i] == '\\') {
            i += 2;
        } else if (s[i] == '"') {
            return i + 1;
        } else {
            ++i;
        }
    }
    return kBad;
}

// Returns the index just past the value that starts at i. One depth counter serves both bracket
// kinds, which is enough because the text is already known to be balanced. Strings are jumped over
// whole, so in {"a":"]"} the bracket inside the quotes is not counted and the result is 9.
std::size_t SkipValue(std::string_view s, std::size_t i) {
    if (i >= s.size()) return kBad;
    char c = s[i];
    if (c == '"') return SkipString(s, i);
    if (c == '[' || c == '{') {
        int depth = 0;
        while (i < s.size()) {
            c = s[i];
            if (c == '"') {
                i = SkipString(s, i);
                if (i == kBad) return kBad;
                continue;
            }
            if (c == '[' || c == '{') ++depth;
            if (c == ']' || c == '}') {
                if (--depth == 0) return i + 1;
            }
            ++i;
        }
        return kBad;
    }
    while (i < s.size() && !IsSpace(s[i]) && s[i] != ',' && s[i] != ']' && s[i] != '}') ++i;
    return i;
}

std::string_view Trim(std::string_view s) {
    std::size_t begin = SkipSpace(s, 0);
    std::size_t end = s.size();
    while (end > begin && IsSpace(s[end - 1])) --end;
    return s.substr(begin, end - begin);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<EnginePacket> DecodeEnginePacket(std::string_view frame, std::string* error) {
    if (frame.empty()) {
        SetError(error, "empty frame");
        return std::nullopt;
    }
    if (frame[0] < '0' || frame[0] > '6') {
        SetError(error, "unknown Engine.IO packet type");
        return std::nullopt;
    }
    // EngineType takes the character itself as its value, unlike PacketType in DecodePacket, which
    // takes the digit's number. The range check above keeps the cast between '0' and '6'.
    return EnginePacket{static_cast<EngineType>(frame[0]), frame.substr(1)};
}

std::optional<OpenInfo> ParseOpen(std::string_view text, std::string* error) {
    if (JsonKind(text, error) != 'o') {
        SetError(error, "open packet is not a JSON object");
        return std::nullopt;
    }
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        SetError(error, "open packet is not a JSON object");
        return std::nullopt;
    }
    OpenInfo info;
    auto sid = doc.find("sid");
    if (sid == doc.end() || !sid->is_string() || sid->get_ref<const std::string&>().empty()) {
        SetError(error, "open packet has no sid");
        return std::nullopt;
    }
    info.sid = sid->get<std::string>();
    // A period outside one millisecond to one hour is no heartbeat a real server uses.
    auto readPeriod = [&](const char* name, std::int64_t& out, std::int64_t max) {
        auto it = doc.find(name);
        // Only whole JSON numbers count: 25000 is accepted, 25000.0 and "25000" are not. An
        // unsigned value too big for int64_t turns negative in the conversion and is refused by
        // the check for value <= 0.
        if (it == doc.end() || !it->is_number_integer()) return false;
        std::int64_t value = it->get<std::int64_t>();
        if (value <= 0 || value > max) return false;
        out = value;
        return true;
    };
    constexpr std::int64_t kHour = 3600 * 1000;
    if (!readPeriod("pingInterval", info.pingInterval, kHour) || !readPeriod("pingTimeout", info.pingTimeout, kHour)) {
        SetError(error, "open packet has no valid pingInterval/pingTimeout");
        return std::nullopt;
    }
    // maxPayload may be absent, and then OpenInfo's own default stays; if present it must be
    // valid, up to 2^40, or the whole open packet is refused.
    if (doc.contains("maxPayload")) {
        if (!readPeriod("maxPayload", info.maxPayload, std::int64_t{1} << 40)) {
            SetError(error, "open packet has an invalid maxPayload");
            return std::nullopt;
        }
    }
    return info;
}

// Reads the fields in wire order: type digit, attachment count for binary types, namespace,
// acknowledgement id, JSON payload. For 2/gameserver,["start_match",{}] the type is 2, the comma
// at index 12 ends the namespace, and the payload starts at 13.
std::optional<Packet> DecodePacket(std::string_view data, std::string* error) {
    if (data.empty()) {
        SetError(error, "empty Socket.IO packet");
        return std::nullopt;
    }
    if (data[0] < '0' || data[0] > '6') {
        SetError(error, "unknown Socket.IO packet type");
        return std::nullopt;
    }
    Packet packet;
    packet.type = static_cast<PacketType>(data[0] - '0');
    std::size_t i = 1;
    if (packet.type == PacketType::BinaryEvent || packet.type == PacketType::BinaryAck) {
        // At most six digits are taken, so std::stoi cannot overflow; a seventh digit stands where
        // the '-' must be and the packet is refused.
        std::size_t start = i;
        while (i < data.size() && IsDigit(data[i]) && i - start < 6) ++i;
        if (i == start || i >= data.size() || data[i] != '-') {
            SetError(error, "bad attachment count");
            return std::nullopt;
        }
        packet.attachments = std::stoi(std::string(data.substr(start, i - start)));
        ++i;
    }
    if (i < data.size() && data[i] == '/') {
        std::size_t comma = data.find(',', i);
        // Without a comma the namespace runs to the end of the packet and no id or payload
        // follows, as in 0/gameserver.
        if (comma == std::string_view::npos) {
            packet.nsp.assign(data.substr(i));
            i = data.size();
        } else {
            packet.nsp.assign(data.substr(i, comma - i));
            i = comma + 1;
        }
    }
    // Digits here can only be an id, because no packet type accepts a bare number as its payload.
    // The limit of 15 digits keeps std::stoull from overflowing and throwing.
    if (i < data.size() && IsDigit(data[i])) {
        std::size_t start = i;
        while (i < data.size() && IsDigit(data[i])) ++i;
        if (i - start > 15) {
            SetError(error, "acknowledgement id too long");
            return std::nullopt;
        }
        packet.id = std::stoull(std::string(data.substr(start, i - start)));
    }
    std::string_view payload = data.substr(i);
    char kind = 0;
    if (!payload.empty()) {
        kind = JsonKind(payload, error);
        if (kind == 0) return std::nullopt;
        packet.json.assign(payload);
    }
    // kind is 0 here only when there is no payload, since malformed JSON has already returned. So
    // Connect may come bare or with an object, Disconnect must be bare, and the event and
    // acknowledgement types need an array.
    bool valid = true;
    switch (packet.type) {
        case PacketType::Connect:
            valid = kind == 0 || kind == 'o';
            break;
        case PacketType::Disconnect:
            valid = kind == 0;
            break;
        case PacketType::ConnectError:
            valid = kind == 'o' || kind == 's';
            break;
        case PacketType::Event:
        case PacketType::BinaryEvent:
        case PacketType::Ack:
        case PacketType::BinaryAck:
            valid = kind == 'a';
            break;
    }
    if (!valid) {
        SetError(error, "payload does not fit the packet type");
        return std::nullopt;
    }
    return packet;
}

// The inverse of DecodePacket, plus the leading '4' that DecodeEnginePacket takes off. The root
// namespace is left out, which is how the decoder comes to see an empty nsp for it. The JSON is
// appended unchecked, so the caller must supply text that fits the type.
std::string EncodePacket(const Packet& packet) {
    std::string out;
    out.reserve(8 + packet.nsp.size() + packet.json.size());
    out += '4';
    out += static_cast<char>('0' + static_cast<int>(packet.type));
    if (packet.type == PacketType::BinaryEvent || packet.type == PacketType::BinaryAck) {
        out += std::to_string(packet.attachments);
        out += '-';
    }
    if (!packet.nsp.empty() && packet.nsp != "/") {
        out += packet.nsp;
        out += ',';
    }
    if (packet.id) out += std::to_string(*packet.id);
    out += packet.json;
    return out;
}

// Splits the array without building a JSON tree: arguments stay as raw text, and only the first
// and the last are kept. ["move",{"x":1},"abc"] gives the name move, argumentCount 2, argument
// {"x":1} and last "abc" with its quotes, which is what TakeOffset looks at.
std::optional<EventData> ParseEvent(std::string_view text, std::string* error) {
    if (JsonKind(text, error) != 'a') {
        SetError(error, "event payload is not a JSON array");
        return std::nullopt;
    }
    std::size_t i = SkipSpace(text, 0);
    if (i >= text.size() || text[i] != '[') return std::nullopt;
    i = SkipSpace(text, i + 1);
    if (i >= text.size() || text[i] != '"') {
        SetError(error, "event has no name");
        return std::nullopt;
    }
    std::size_t nameEnd = SkipString(text, i);
    if (nameEnd == kBad) return std::nullopt;
    EventData event;
    std::string_view quoted = text.substr(i, nameEnd - i);
    // A name without a backslash is its own decoded form, so the quotes are just cut off; only
    // escaped names pay for a parse.
    if (quoted.find('\\') == std::string_view::npos) {
        event.name.assign(quoted.substr(1, quoted.size() - 2));
    } else {
        json name = json::parse(quoted, nullptr, false);
        if (!name.is_string()) return std::nullopt;
        event.name = name.get<std::string>();
    }
    i = nameEnd;
    while (true) {
        i = SkipSpace(text, i);
        if (i >= text.size()) return std::nullopt;
        if (text[i] == ']') break;
        if (text[i] != ',') return std::nullopt;
        i = SkipSpace(text, i + 1);
        std::size_t end = SkipValue(text, i);
        if (end == kBad) return std::nullopt;
        if (event.argumentCount == 0) event.argument.assign(text.substr(i, end - i));
        event.last.assign(text.substr(i, end - i));
        ++event.argumentCount;
        i = end;
    }
    if (event.argumentCount == 0) event.argument = "null";
    return event;
}

// Removes a trailing string argument and returns it decoded. It cannot tell an offset from an
// ordinary string argument, so it belongs only on events of a session whose server appends
// offsets. With ["move","abc"] the count drops to 0 and the argument becomes null, as if the event
// had none. Clearing last makes a second call return nothing.
std::optional<std::string> TakeOffset(EventData& event) {
    if (event.argumentCount == 0 || event.last.empty() || event.last.front() != '"') return std::nullopt;
    json offset = json::parse(event.last, nullptr, false);
    if (!offset.is_string()) return std::nullopt;
    if (--event.argumentCount == 0) event.argument = "null";
    event.last.clear();
    return offset.get<std::string>();
}

std::string RecoveryAuth(std::string_view authJson, const std::string& pid, const std::string& offset) {
    // Missing or non-object auth text becomes an empty object, so pid always has a place to go.
    // The caller's other members are kept, but its own pid is overwritten, and so is its offset
    // when one is given here.
    json auth = IsJsonObject(authJson) ? json::parse(authJson, nullptr, false) : json::object();
    if (!auth.is_object()) auth = json::object();
    auth["pid"] = pid;
    if (!offset.empty()) auth["offset"] = offset;
    // The replace handler substitutes ill-formed UTF-8, where the default one would throw.
    return auth.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Builds the complete frame: "/gameserver", "player_ready" and "null" give
// 42/gameserver,["player_ready",null]. The argument is pasted in as text, so it must be one valid
// JSON value, otherwise it could break the array around it; empty or blank text is refused.
std::optional<std::string> EncodeEvent(std::string_view nsp, std::string_view name, std::string_view argumentJson) {
    std::string_view argument = Trim(argumentJson);
    if (!IsJsonValue(argument)) return std::nullopt;
    std::string quotedName;
    bool plain = true;  // printable ASCII with nothing to escape: quoted as it is
    // Bytes from 0x80 up fail this test whether char is signed or not: they are either negative or
    // above 0x7E. Such names go through the JSON library for quoting.
    for (char c : name) plain = plain && c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
    if (plain) {
        quotedName.reserve(name.size() + 2);
        quotedName += '"';
        quotedName += name;
        quotedName += '"';
    } else {
        try {
            quotedName = json(std::string(name)).dump(-1, ' ', false, json::error_handler_t::replace);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    std::string out;
    // The 6 covers the two type digits, the comma after the namespace, both brackets and the comma
    // after the name.
    out.reserve(6 + nsp.size() + quotedName.size() + argument.size());
    out += "42";
    if (!nsp.empty() && nsp != "/") {
        out += nsp;
        out += ',';
    }
    out += '[';
    out += quotedName;
    out += ',';
    out += argument;
    out += ']';
    return out;
}

// The payload may be a bare string, which is the message itself, or an object holding it under
// "message". Anything else gives an empty string.
std::string ConnectErrorMessage(std::string_view text) {
    if (JsonKind(text) == 's') return json::parse(text, nullptr, false).get<std::string>();
    return StringMember(text, "message");
}

// A missing key, a value that isn't a string and text that isn't an object all give "", so the
// caller cannot tell them from a member that is really empty.
std::string StringMember(std::string_view text, std::string_view key) {
    if (JsonKind(text) != 'o') return {};
    json doc = json::parse(text, nullptr, false);
    if (!doc.is_object()) return {};
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

bool IsJsonValue(std::string_view text) {
    return !text.empty() && JsonKind(text) != 0;
}

bool IsJsonObject(std::string_view text) {
    return JsonKind(text) == 'o';
}

}  // namespace zt::socketio

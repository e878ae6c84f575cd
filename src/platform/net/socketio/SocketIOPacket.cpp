/*
 * Converts between wire text and packet structs for the Engine.IO and Socket.IO layers. On the way
 * in, DecodeEnginePacket takes off the outer type character, and the remaining text has the form
 * ParseOpen or DecodePacket reads; an event's JSON then fits ParseEvent, whose result TakeOffset
 * can shorten. On the way out, EncodePacket and EncodeEvent build whole frames. Incoming JSON text
 * passes JsonKind before a tree is built from it, so the depth limit applies first. The functions
 * share no state, and the decoders report failure as nullopt.
 */
#include "platform/net/socketio/SocketIOPacket.h"

#include <nlohmann/json.hpp>

namespace zt::socketio {
namespace {

using nlohmann::json;

void SetError(std::string* error, std::string_view text) {
    if (error) error->assign(text);
}

// Checks well-formedness and depth in one pass without building a tree, and notes the top-level kind.
class ShapeCheck : public nlohmann::json_sax<json> {
  public:
    // Set once, by the outermost value, since that is reported first: [1,{}] stays 'a'. Zero means
    // no value was seen.
    char kind = 0;  // 'o' object, 'a' array, 's' string, '#' number, 'b' boolean, 'n' null
    // A callback that returns false stops the parser without giving a reason; this flag lets
    // JsonKind tell excess depth from bad syntax.
    bool tooDeep = false;

    bool null() override { return Scalar('n'); }
    bool boolean(bool) override { return Scalar('b'); }
    bool number_integer(number_integer_t) override { return Scalar('#'); }
    bool number_unsigned(number_unsigned_t) override { return Scalar('#'); }
    bool number_float(number_float_t, const string_t&) override { return Scalar('#'); }
    bool string(string_t&) override { return Scalar('s'); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open('o'); }
    // Keys need no bookkeeping: start_object has already set the kind by the time one arrives.
    bool key(string_t&) override { return true; }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open('a'); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

  private:
    int depth_ = 0;
    bool Scalar(char k) {
        if (kind == 0) kind = k;
        return true;
    }
    bool Open(char k) {
        if (kind == 0) kind = k;
        // Counts the containers open at this moment, not their total: [[1],[2]] peaks at 2.
        // Exactly kMaxJsonDepth levels pass, and one more ends the parse.
        if (++depth_ > kMaxJsonDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    }
    bool Close() {
        --depth_;
        return true;
    }
};

// The top-level kind of a well-formed JSON text, or 0 when it is not one acceptable value.
char JsonKind(std::string_view text, std::string* error = nullptr) {
    ShapeCheck check;
    bool ok = false;
    try {
        // The final true asks for strict parsing: text left over after the first value, as in "{}
        // 1", is a failure.
        ok = json::sax_parse(text.begin(), text.end(), &check, json::input_format_t::json, true);
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok || check.kind == 0) {
        SetError(error, check.tooDeep ? "JSON nested too deeply" : "payload is not valid JSON");
        return 0;
    }
    return check.kind;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Returns s.size() when only whitespace remains, so callers must check the bound before reading
// s[i].
std::size_t SkipSpace(std::string_view s, std::size_t i) {
    while (i < s.size() && IsSpace(s[i])) ++i;
    return i;
}

constexpr std::size_t kBad = std::string_view::npos;

// These scanners only run on text that JsonKind accepted; they still stay inside the bounds on their own.
std::size_t SkipString(std::string_view s, std::size_t i) {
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

// Returns the index just past the value starting at i. Bracket kinds are not matched against each
// other, which is enough because JsonKind has already accepted the text. For [1,{"a":"]"}],2
// starting at 0 the result is 13, the index of the last comma.
std::size_t SkipValue(std::string_view s, std::size_t i) {
    if (i >= s.size()) return kBad;
    char c = s[i];
    if (c == '"') return SkipString(s, i);
    if (c == '[' || c == '{') {
        int depth = 0;
        while (i < s.size()) {
            c = s[i];
            // Strings are skipped whole so that brackets inside them do not change the depth.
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

// The type is cast from the character itself, while DecodePacket casts the digit's value. The
// frame 42["a"] gives type '4' and the rest 2["a"], which is what DecodePacket expects.
std::optional<EnginePacket> DecodeEnginePacket(std::string_view frame, std::string* error) {
    if (frame.empty()) {
        SetError(error, "empty frame");
        return std::nullopt;
    }
    if (frame[0] < '0' || frame[0] > '6') {
        SetError(error, "unknown Engine.IO packet type");
        return std::nullopt;
    }
    return EnginePacket{static_cast<EngineType>(frame[0]), frame.substr(1)};
}

std::optional<OpenInfo> ParseOpen(std::string_view text, std::string* error) {
    if (JsonKind(text, error) != 'o') {
        SetError(error, "open packet is not a JSON object");
        return std::nullopt;
    }
    // With false as the third argument a parse failure yields a discarded value instead of an
    // exception.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        SetError(error, "open packet is not a JSON object");
        return std::nullopt;
    }
    OpenInfo info;
    auto sid = doc.find("sid");
    // The order matters: get_ref throws on a value that is not a string, so is_string has to be
    // tested first.
    if (sid == doc.end() || !sid->is_string() || sid->get_ref<const std::string&>().empty()) {
        SetError(error, "open packet has no sid");
        return std::nullopt;
    }
    info.sid = sid->get<std::string>();
    // A period outside one millisecond to one hour is no heartbeat a real server uses.
    auto readPeriod = [&](const char* name, std::int64_t& out, std::int64_t max) {
        auto it = doc.find(name);
        // Only JSON integers count; 25000.0 is stored as a float and refused.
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
    // The member is optional: when absent, info keeps its default, but a present value outside 1
    // to 2^40 rejects the whole packet.
    if (doc.contains("maxPayload")) {
        if (!readPeriod("maxPayload", info.maxPayload, std::int64_t{1} << 40)) {
            SetError(error, "open packet has an invalid maxPayload");
            return std::nullopt;
        }
    }
    return info;
}

// Reads the fields strictly left to right: type digit, attachment count with '-', namespace with
// ',', acknowledgement id, JSON. For example 2/rummyserver,12["a",1] gives type 2, namespace
// /rummyserver, id 12 and the payload ["a",1].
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
        std::size_t start = i;
        while (i < data.size() && IsDigit(data[i]) && i - start < 6) ++i;
        if (i == start || i >= data.size() || data[i] != '-') {
            SetError(error, "bad attachment count");
            return std::nullopt;
        }
        // At most six digits were scanned, so stoi cannot overflow; a seventh digit would have
        // failed the '-' test above.
        packet.attachments = std::stoi(std::string(data.substr(start, i - start)));
        ++i;
    }
    if (i < data.size() && data[i] == '/') {
        std::size_t comma = data.find(',', i);
        if (comma == std::string_view::npos) {
            // Without a comma the namespace runs to the end of the data, as in 1/gameserver, and
            // no id or payload follows.
            packet.nsp.assign(data.substr(i));
            i = data.size();
        } else {
            packet.nsp.assign(data.substr(i, comma - i));
            i = comma + 1;
        }
    }
    // A digit here can only start an id, because the payloads accepted below begin with '{', '['
    // or '"'.
    if (i < data.size() && IsDigit(data[i])) {
        std::size_t start = i;
        while (i < data.size() && IsDigit(data[i])) ++i;
        // Fifteen digits always fit in 64 bits, so stoull below cannot throw.
        if (i - start > 15) {
            SetError(error, "acknowledgement id too long");
            return std::nullopt;
        }
        packet.id = std::stoull(std::string(data.substr(start, i - start)));
    }
    std::string_view payload = data.substr(i);
    // Stays 0 when there is no payload, which the switch uses to tell absent from present.
    char kind = 0;
    if (!payload.empty()) {
        kind = JsonKind(payload, error);
        if (kind == 0) return std::nullopt;
        packet.json.assign(payload);
    }
    bool valid = true;
    switch (packet.type) {
        case PacketType::Connect:
            valid = kind == 0 || kind == 'o';
            break;
        case PacketType::Disconnect:
            valid = kind == 0;
            break;
        case PacketType::ConnectError:
            // Both forms are let through because ConnectErrorMessage can read either.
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

// Writes the Engine.IO message type '4' as well, so the result is a full frame, one character
// longer than what DecodePacket reads. The JSON is copied unchecked and must already be valid. A
// Connect packet for /gameserver without payload becomes 40/gameserver, with the comma kept.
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

// Cuts the arguments out of the source text instead of serialising them again, so their spelling
// and key order are unchanged. From ["move",{"x":1},"9-0"] come the name move, argument {"x":1},
// last "9-0" still in its quotes, and a count of 2.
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
    // Without a backslash the name is simply the text between the quotes; only escaped names need
    // the parser.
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
        // Overwritten on each pass, so it ends up holding the final argument; with a single
        // argument it equals event.argument.
        event.last.assign(text.substr(i, end - i));
        ++event.argumentCount;
        i = end;
    }
    if (event.argumentCount == 0) event.argument = "null";
    return event;
}

// Removes a trailing string argument and returns it unquoted. It cannot tell an offset from an
// ordinary string, so call it only when the server appends offsets. ["tick","9-0"] leaves a count
// of 0 and the argument "null"; with two arguments the first stays as it was. Clearing last makes
// a second call return nullopt.
std::optional<std::string> TakeOffset(EventData& event) {
    if (event.argumentCount == 0 || event.last.empty() || event.last.front() != '"') return std::nullopt;
    json offset = json::parse(event.last, nullptr, false);
    if (!offset.is_string()) return std::nullopt;
    if (--event.argumentCount == 0) event.argument = "null";
    event.last.clear();
    return offset.get<std::string>();
}

// Adds to the caller's auth members, overwriting a pid already among them. Text that is not an
// object is replaced by {}, and an empty offset is left out.
std::string RecoveryAuth(std::string_view authJson, const std::string& pid, const std::string& offset) {
    json auth = IsJsonObject(authJson) ? json::parse(authJson, nullptr, false) : json::object();
    if (!auth.is_object()) auth = json::object();
    auth["pid"] = pid;
    if (!offset.empty()) auth["offset"] = offset;
    // The replace handler substitutes invalid UTF-8, where the default one would throw.
    return auth.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<std::string> EncodeEvent(std::string_view nsp, std::string_view name, std::string_view argumentJson) {
    std::string_view argument = Trim(argumentJson);
    // The argument is spliced in as raw text, so this check keeps the array well formed: 1],[2 is
    // refused here.
    if (!IsJsonValue(argument)) return std::nullopt;
    std::string quotedName;
    try {
        quotedName = json(std::string(name)).dump(-1, ' ', false, json::error_handler_t::replace);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    std::string out;
    // The 6 covers the fixed characters: 42, the namespace comma, both brackets and the comma
    // between name and argument.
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

std::string ConnectErrorMessage(std::string_view text) {
    if (JsonKind(text) == 's') return json::parse(text, nullptr, false).get<std::string>();
    return StringMember(text, "message");
}

// A missing key, a value that is not a string and an empty string all give "", so callers cannot
// tell them apart.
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

/*
 * Writes a preference map as escaped lines and reads it back strictly. Encode escapes keys and
 * values so that a bare "=" or a newline can only be structure. Decode cuts the text at newlines
 * and runs Unescape twice on each entry, up to the bare "=" and then to the end of the line. The
 * first deviation rejects the whole text, so the caller gets all entries or nothing.
 */
#include "platform/store/PrefsCodec.h"

namespace zt {
namespace {

constexpr std::string_view kHeader = "zentaro-prefs 1";
constexpr std::string_view kEnd = "end";

void Escape(std::string_view text, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (char c : text) {
        // As a signed char, a byte from 0x80 up would be negative and pass for a control byte
        // below. Unsigned, UTF-8 text goes through unchanged.
        auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '=') {
            out += "\\=";
        } else if (byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads escaped text from line[pos] up to a bare '=' (when stopAtEquals) or the end of the line.
bool Unescape(std::string_view line, size_t& pos, bool stopAtEquals, std::string& out) {
    while (pos < line.size()) {
        char c = line[pos];
        if (c == '=' && stopAtEquals) return true;
        if (c != '\\') {
            auto byte = static_cast<unsigned char>(c);
            // A bare "=" gets here only in a value. The line a=b=c is refused, because Encode
            // would have written a=b\=c.
            if (byte < 0x20 || byte == 0x7f || c == '=') return false;
            out += c;
            ++pos;
            continue;
        }
        if (pos + 1 >= line.size()) return false;
        char next = line[pos + 1];
        if (next == '\\' || next == '=') {
            out += next;
            pos += 2;
        } else if (next == 'x') {
            // The escape takes four characters, so pos + 3 must still lie in the line: "\x4" at
            // the end fails, while "\x0a" gives (0 << 4) | 10, a newline.
            if (pos + 3 >= line.size()) return false;
            int high = HexDigit(line[pos + 2]);
            int low = HexDigit(line[pos + 3]);
            if (high < 0 || low < 0) return false;
            out += static_cast<char>((high << 4) | low);
            pos += 4;
        } else {
            return false;
        }
    }
    // Reaching the end of the line completes a value, but for a key it means that the "=" is
    // missing.
    return !stopAtEquals;
}

}  // namespace

std::string PrefsCodec::Encode(const Entries& entries) {
    std::string out;
    out += kHeader;
    out += '\n';
    for (const auto& [key, value] : entries) {
        Escape(key, out);
        out += '=';
        Escape(value, out);
        out += '\n';
    }
    out += kEnd;
    out += '\n';
    return out;
}

std::optional<PrefsCodec::Entries> PrefsCodec::Decode(std::string_view text) {
    Entries entries;
    bool sawHeader = false;
    bool sawEnd = false;
    while (!text.empty()) {
        size_t newline = text.find('\n');
        if (newline == std::string_view::npos) return std::nullopt;  // every line, "end" too, is terminated
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline + 1);
        if (sawEnd) return std::nullopt;  // nothing may follow "end"
        if (!sawHeader) {
            if (line != kHeader) return std::nullopt;
            sawHeader = true;
            continue;
        }
        // No entry can look like this line, since each has a bare "=": the key "end" with an empty
        // value is written "end=".
        if (line == kEnd) {
            sawEnd = true;
            continue;
        }
        std::string key;
        std::string value;
        size_t pos = 0;
        if (!Unescape(line, pos, true, key)) return std::nullopt;
        ++pos;  // the '='
        if (!Unescape(line, pos, false, value)) return std::nullopt;
        if (!entries.emplace(std::move(key), std::move(value)).second) return std::nullopt;  // duplicate key
    }
    // An empty text skips the loop and is refused here as well.
    if (!sawEnd) return std::nullopt;
    return entries;
}

}  // namespace zt

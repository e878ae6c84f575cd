/*
 * Collects members as text in one buffer and adds the braces only when the result is asked for.
 * Every way of adding a member goes through Key, which writes the separator and the name, and then
 * appends exactly one value.
 */
#include "platform/json/JsonObjectWriter.h"

#include "platform/json/JsonText.h"

namespace zt {

void JsonObjectWriter::Key(std::string_view key) {
    // An empty buffer means this is the first member, so "a":1 gets no comma and a following "b":2
    // becomes ,"b":2.
    if (!body_.empty()) body_.push_back(',');
    json::AppendQuoted(body_, key);
    body_.push_back(':');
}

JsonObjectWriter& JsonObjectWriter::Add(std::string_view key, std::string_view text) {
    Key(key);
    json::AppendQuoted(body_, text);
    return *this;
}

JsonObjectWriter& JsonObjectWriter::Add(std::string_view key, const std::optional<std::string>& text) {
    // Only absent text turns into null; text that is present but empty is written as "".
    if (!text) return AddNull(key);
    return Add(key, std::string_view(*text));
}

JsonObjectWriter& JsonObjectWriter::Add(std::string_view key, double value) {
    Key(key);
    json::AppendNumber(body_, value);
    return *this;
}

JsonObjectWriter& JsonObjectWriter::Add(std::string_view key, bool value) {
    Key(key);
    body_.append(value ? "true" : "false");
    return *this;
}

JsonObjectWriter& JsonObjectWriter::AddInteger(std::string_view key, std::int64_t value) {
    Key(key);
    json::AppendInteger(body_, value);
    return *this;
}

JsonObjectWriter& JsonObjectWriter::AddUnsigned(std::string_view key, std::uint64_t value) {
    Key(key);
    json::AppendUnsigned(body_, value);
    return *this;
}

JsonObjectWriter& JsonObjectWriter::AddNull(std::string_view key) {
    Key(key);
    body_.append("null");
    return *this;
}

JsonObjectWriter& JsonObjectWriter::AddRaw(std::string_view key, std::string_view json) {
    Key(key);
    body_.append(json);
    return *this;
}

// Leaves the buffer as it is, so more members can be added afterwards and Str called again.
std::string JsonObjectWriter::Str() const {
    std::string out;
    out.reserve(body_.size() + 2);
    out.push_back('{');
    out.append(body_);
    out.push_back('}');
    return out;
}

}  // namespace zt

/*
 * Builds the inside of a JSON array in one string, each entry preceded by a call to Separator, and
 * adds the brackets when the text is asked for.
 */
#include "platform/json/JsonArrayWriter.h"

#include "platform/json/JsonText.h"

namespace zt {

void JsonArrayWriter::Separator() {
    // An empty body means no entry yet, so the first gets no comma.
    if (!body_.empty()) body_.push_back(',');
}

JsonArrayWriter& JsonArrayWriter::Add(std::string_view text) {
    Separator();
    json::AppendQuoted(body_, text);
    return *this;
}

JsonArrayWriter& JsonArrayWriter::Add(double value) {
    Separator();
    json::AppendNumber(body_, value);
    return *this;
}

JsonArrayWriter& JsonArrayWriter::Add(bool value) {
    Separator();
    body_.append(value ? "true" : "false");
    return *this;
}

JsonArrayWriter& JsonArrayWriter::AddInteger(std::int64_t value) {
    Separator();
    json::AppendInteger(body_, value);
    return *this;
}

JsonArrayWriter& JsonArrayWriter::AddUnsigned(std::uint64_t value) {
    Separator();
    json::AppendUnsigned(body_, value);
    return *this;
}

JsonArrayWriter& JsonArrayWriter::AddNull() {
    Separator();
    body_.append("null");
    return *this;
}

JsonArrayWriter& JsonArrayWriter::AddRaw(std::string_view json) {
    Separator();
    body_.append(json);
    return *this;
}

std::string JsonArrayWriter::Str() const {
    // Builds a fresh string and leaves the body unbracketed, so more entries can be added
    // afterwards.
    return "[" + body_ + "]";
}

}  // namespace zt

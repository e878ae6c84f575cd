#pragma once
// JsonWriteVisitor writes the members of one model into a JsonObjectWriter, and the WriteValue overloads write one
// value of each member type. Only the .cpp files that instantiate WriteJson include this header.
#include <optional>
#include <string>
#include <vector>

#include "platform/json/IsoDateTime.h"
#include "platform/json/JsonArrayWriter.h"
#include "platform/json/JsonObjectWriter.h"
#include "platform/json/JsonText.h"
#include "platform/json/JsonTypes.h"
#include "platform/json/MemberTable.h"

namespace zt::json {

inline void WriteValue(std::string& out, const std::string& text) {
    AppendQuoted(out, text);
}
inline void WriteValue(std::string& out, int value) {
    AppendInteger(out, value);
}
inline void WriteValue(std::string& out, double value) {
    AppendNumber(out, value);
}
inline void WriteValue(std::string& out, bool value) {
    out.append(value ? "true" : "false");
}
inline void WriteValue(std::string& out, const DateTime& time) {
    AppendQuoted(out, FormatIsoDateTime(time));
}
inline void WriteValue(std::string& out, const JsonAny& any) {
    out.append(any.text.empty() ? "null" : any.text);
}
template <Visitable T>
void WriteValue(std::string& out, const T& model);
template <class E>
void WriteValue(std::string& out, const std::vector<E>& list);
template <class E>
void WriteValue(std::string& out, const std::optional<E>& value) {
    if (value)
        WriteValue(out, *value);
    else
        out.append("null");
}

class JsonWriteVisitor {
  public:
    explicit JsonWriteVisitor(JsonObjectWriter& writer) : writer_(writer) {}

    template <class Member>
    void operator()(std::string_view key, const Member& member) {
        if constexpr (requires { member.has_value(); }) {
            if (!member.has_value()) return;
        }
        std::string text;
        WriteValue(text, member);
        writer_.AddRaw(key, text);
    }

  private:
    JsonObjectWriter& writer_;
};

template <Visitable T>
void WriteValue(std::string& out, const T& model) {
    JsonObjectWriter writer;
    JsonWriteVisitor visitor(writer);
    // Models list their members once, through a non-const Visit; this visitor only reads them.
    const_cast<T&>(model).Visit(visitor);
    out.append(writer.Str());
}

template <class E>
void WriteValue(std::string& out, const std::vector<E>& list) {
    out.push_back('[');
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out.push_back(',');
        WriteValue(out, list[i]);
    }
    out.push_back(']');
}

}  // namespace zt::json

#pragma once
// The two pieces of JSON text every writer needs: a quoted, escaped string and a number in the form the server
// expects. Shared by JsonObjectWriter, JsonArrayWriter and JsonNode::Dump.
#include <cstdint>
#include <string>
#include <string_view>

namespace zt::json {

// Appends `text` in double quotes with standard JSON escaping: \" \\ \b \f \n \r \t, other control characters as
// \u00XX. Valid UTF-8 is copied as it is; a byte that is not part of valid UTF-8 becomes U+FFFD, so the output is
// always valid JSON.
void AppendQuoted(std::string& out, std::string_view text);

// Appends a number: whole values up to 2^53 without a fraction (5, not 5.0; -0 as 0), others in the shortest form
// that reads back to the same double (12.5, 0.1, 1e+300). NaN and infinities have no JSON form: they are written
// as null and logged.
void AppendNumber(std::string& out, double value);
void AppendInteger(std::string& out, std::int64_t value);
void AppendUnsigned(std::string& out, std::uint64_t value);

}  // namespace zt::json

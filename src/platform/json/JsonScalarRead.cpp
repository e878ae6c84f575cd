/*
 * Converts one JSON value into one scalar member, the overload being chosen by the type of `out`.
 * Each one asks the node for the matching form, stores it and returns true; otherwise it records
 * the reason in `error` and leaves `out` untouched.
 */
#include "platform/json/JsonScalarRead.h"

#include "platform/json/IsoDateTime.h"

namespace zt::json {

bool ReadValue(JsonNode node, std::string& out, ReadError& error) {
    if (auto text = node.AsText()) {
        out = std::move(*text);
        return true;
    }
    return error.Expected("string", node.Kind());
}

bool ReadValue(JsonNode node, int& out, ReadError& error) {
    if (auto value = node.AsInt32()) {
        out = *value;
        return true;
    }
    JsonKind kind = node.Kind();
    // A number of the wrong size or with a fraction gets its own message, since "expected integer,
    // got integer" would explain nothing.
    if (kind == JsonKind::Integer || kind == JsonKind::Float) {
        return error.Fail("expected a 32-bit integer, got a number that is not one");
    }
    return error.Expected("integer", kind);
}

bool ReadValue(JsonNode node, double& out, ReadError& error) {
    if (auto value = node.AsDouble()) {
        out = *value;
        return true;
    }
    return error.Expected("number", node.Kind());
}

bool ReadValue(JsonNode node, bool& out, ReadError& error) {
    if (auto value = node.AsBool()) {
        out = *value;
        return true;
    }
    return error.Expected("bool", node.Kind());
}

bool ReadValue(JsonNode node, DateTime& out, ReadError& error) {
    auto text = node.AsString();
    if (!text) return error.Expected("ISO 8601 date-time string", node.Kind());
    auto time = ParseIsoDateTime(*text);
    if (!time) return error.Fail("expected an ISO 8601 date-time, got a string that is not one");
    out = *time;
    return true;
}

// Cannot fail, hence the unnamed error parameter; a null node that gets here is kept as the text
// "null".
bool ReadValue(JsonNode node, JsonAny& out, ReadError&) {
    out.text = node.Dump();
    return true;
}

}  // namespace zt::json

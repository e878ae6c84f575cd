#pragma once
// How one JSON value becomes one member value. These are the conversions of the reading rules; what a wrong kind
// does is decided here, in one place:
//   text      string; a number or bool is taken as written ("5", "12.50", "true"); null/absent handled by the caller;
//             an array or object fails.
//   integer   an integer in the 32-bit range, or a number without fraction (3.0); 3.5, out of range, a string
//             ("5") or a bool fail.
//   number    any finite number; a string or bool fails.
//   bool      true or false only; 0/1 and "true" fail.
//   date-time an ISO 8601 string (see ParseIsoDateTime); any other string or kind fails.
//   any       every value, kept as compact JSON text.
// A failure makes the whole body unparsable: the caller gets no model at all, never a half-filled one.
#include <string>

#include "platform/json/JsonNode.h"
#include "platform/json/JsonTypes.h"
#include "platform/json/ReadError.h"

namespace zt::json {

bool ReadValue(JsonNode node, std::string& out, ReadError& error);
bool ReadValue(JsonNode node, int& out, ReadError& error);
bool ReadValue(JsonNode node, double& out, ReadError& error);
bool ReadValue(JsonNode node, bool& out, ReadError& error);
bool ReadValue(JsonNode node, DateTime& out, ReadError& error);
bool ReadValue(JsonNode node, JsonAny& out, ReadError& error);

}  // namespace zt::json

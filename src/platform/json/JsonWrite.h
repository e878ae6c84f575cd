#pragma once
// Writing a whole model back as JSON text (tests, tools, re-sending a payload that was received). Light: no JSON
// library behind it. Members are written in declaration order under their keys; absent members are left out,
// date-times as "YYYY-MM-DDTHH:MM:SS.mmmZ", any members as the JSON text they were read from, so
// ReadJson(WriteJson(m)) gives m back. Request bodies are built with JsonObjectWriter instead, key by key.
#include <string>

namespace zt {

// Instantiated for every model and envelope in zt_models.
template <class T>
[[nodiscard]] std::string WriteJson(const T& value);

}  // namespace zt

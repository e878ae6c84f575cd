#pragma once
// The definition of WriteJson<T>. Include only in the .cpp files that explicitly instantiate it for models.
#include "platform/json/JsonWrite.h"
#include "platform/json/JsonWriteVisitor.h"

namespace zt {

template <class T>
std::string WriteJson(const T& value) {
    std::string out;
    json::WriteValue(out, value);
    return out;
}

}  // namespace zt

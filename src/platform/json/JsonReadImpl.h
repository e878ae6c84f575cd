#pragma once
// The definition of ReadJson<T>. Include only in the .cpp files that explicitly instantiate it for models
// (src/core/models/*Json.cpp); everyone else includes JsonRead.h.
#include <exception>
#include <typeinfo>

#include "platform/json/JsonDocument.h"
#include "platform/json/JsonRead.h"
#include "platform/json/JsonReadVisitor.h"

namespace zt {

template <class T>
std::optional<T> ReadJson(std::string_view body) {
    try {
        std::string parseError;
        auto document = json::JsonDocument::Parse(body, parseError);
        if (!document) {
            json::LogReadFailure(typeid(T), {}, parseError);
            return std::nullopt;
        }
        std::optional<T> value(std::in_place);
        json::ReadError error;
        if (!json::ReadValue(document->Root(), *value, error)) {
            json::LogReadFailure(typeid(T), error.Where(), error.What());
            return std::nullopt;
        }
        return value;
    } catch (const std::exception& e) {
        json::LogReadFailure(typeid(T), {}, e.what());
    } catch (...) {
        json::LogReadFailure(typeid(T), {}, "unknown failure");
    }
    return std::nullopt;
}

}  // namespace zt

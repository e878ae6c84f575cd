#pragma once
// JsonReadVisitor fills one model from one JSON object, member by member in the model's Visit order, and the
// ReadValue/ReadMember templates around it extend the scalar conversions (JsonScalarRead.h) to nested models,
// lists and optional members. Only the .cpp files that instantiate ReadJson include this header.
//
// Member rules: an absent key leaves the member at its default; null leaves an optional member (text, list,
// object, date-time, any, optional number) absent and makes a plain number or bool member fail; keys that fill no
// member are ignored; when several keys fill the same member (duplicates, or names differing only in case) the
// last one in the document wins.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/json/JsonScalarRead.h"
#include "platform/json/MemberTable.h"

namespace zt::json {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <Visitable T>
bool ReadValue(JsonNode node, T& out, ReadError& error);
template <class E>
bool ReadValue(JsonNode node, std::vector<E>& out, ReadError& error);

// One member whose key was present: null is allowed only for optional members.
template <class M>
bool ReadMember(JsonNode node, M& member, ReadError& error) {
    if constexpr (IsOptional<M>::value) {
        if (node.IsNull()) {
            member.reset();
            return true;
        }
        member.emplace();
        return ReadValue(node, *member, error);
    } else {
        return ReadValue(node, member, error);
    }
}

class JsonReadVisitor {
  public:
    static constexpr std::uint32_t kAbsent = UINT32_MAX;

    // `slots[i]` is the entry of `object` that fills member i, or kAbsent.
    JsonReadVisitor(JsonNode object, const std::uint32_t* slots, ReadError& error)
        : object_(object), slots_(slots), error_(error) {}

    template <class Member>
    void operator()(std::string_view key, Member& member) {
        std::uint32_t slot = slots_[next_++];
        if (slot == kAbsent || error_.Failed()) return;
        if (!ReadMember(object_.At(slot), member, error_)) error_.AddKey(key);
    }

  private:
    JsonNode object_;
    const std::uint32_t* slots_;
    ReadError& error_;
    std::size_t next_ = 0;
};

template <Visitable T>
bool ReadValue(JsonNode node, T& out, ReadError& error) {
    if (node.Kind() != JsonKind::Object) return error.Expected("object", node.Kind());
    const MemberTable& table = MemberTable::Of<T>();
    // Models are small; the heap is only touched for one with more than 32 members.
    std::array<std::uint32_t, 32> fixed;
    std::vector<std::uint32_t> large;
    std::uint32_t* slots = fixed.data();
    if (table.Size() > fixed.size()) {
        large.resize(table.Size());
        slots = large.data();
    }
    std::fill(slots, slots + table.Size(), JsonReadVisitor::kAbsent);
    for (std::size_t i = 0, n = node.Size(); i < n; ++i) {
        int member = table.Find(node.KeyAt(i));
        if (member >= 0) slots[member] = static_cast<std::uint32_t>(i);
    }
    JsonReadVisitor visitor(node, slots, error);
    out.Visit(visitor);
    return !error.Failed();
}

template <class E>
bool ReadValue(JsonNode node, std::vector<E>& out, ReadError& error) {
    static_assert(!std::is_same_v<E, bool>, "lists of bool are not supported");
    if (node.Kind() != JsonKind::Array) return error.Expected("array", node.Kind());
    std::size_t count = node.Size();
    out.clear();
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // A null entry fails for anything but an optional or an any: a list has no place to keep "absent".
        if (!ReadMember(node.At(i), out[i], error)) {
            error.AddIndex(i);
            return false;
        }
    }
    return true;
}

}  // namespace zt::json

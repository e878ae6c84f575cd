#pragma once
// The parsed form of one JSON text, private to zt_json: a flat array of nodes whose containers point at a range of
// `children`. Object members keep their document order and duplicates, so the reading rules can let a later key
// overwrite an earlier one.
#include <cstdint>
#include <string>
#include <vector>

namespace zt::json::detail {

enum class TreeKind : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

struct TreeNode {
    TreeKind kind = TreeKind::Null;
    bool boolean = false;
    std::int64_t integer = 0;         // Integer
    std::uint64_t unsignedValue = 0;  // Unsigned (non-negative integers)
    double number = 0;                // Float
    std::string text;                 // String: the value; Float: the number as written
    std::uint32_t first = 0;          // Array, Object: first entry in JsonTree::children
    std::uint32_t count = 0;
};

struct TreeChild {
    std::string key;  // empty for array entries
    std::uint32_t node = 0;
};

struct JsonTree {
    std::vector<TreeNode> nodes;
    std::vector<TreeChild> children;
    std::uint32_t root = 0;
};

}  // namespace zt::json::detail

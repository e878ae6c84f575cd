#pragma once
// The parsed form of one JSON text, private to zt_json: a flat array of small nodes whose containers point at a
// range of `children`, with every string (values, keys, numbers as written) in `texts`. Object members keep their
// document order and duplicates, so the reading rules can let a later key overwrite an earlier one. About 32 bytes
// per value, so even a hostile body of tiny values costs a bounded multiple of its size.
#include <cstdint>
#include <string>
#include <vector>

namespace zt::json::detail {

enum class TreeKind : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

struct TreeNode {
    TreeKind kind = TreeKind::Null;
    bool boolean = false;
    std::uint32_t first = 0;  // Array, Object: first entry in children; String, Float: index in texts
    std::uint32_t count = 0;  // Array, Object: number of entries
    union {
        std::int64_t integer = 0;     // Integer
        std::uint64_t unsignedValue;  // Unsigned (non-negative integers)
        double number;                // Float
    };
};

struct TreeChild {
    static constexpr std::uint32_t kNoKey = UINT32_MAX;
    std::uint32_t key = kNoKey;  // index in texts; kNoKey for array entries
    std::uint32_t node = 0;
};

struct JsonTree {
    std::vector<TreeNode> nodes;
    std::vector<TreeChild> children;
    std::vector<std::string> texts;
    std::uint32_t root = 0;

    [[nodiscard]] const std::string& Text(const TreeNode& node) const { return texts[node.first]; }
};

}  // namespace zt::json::detail

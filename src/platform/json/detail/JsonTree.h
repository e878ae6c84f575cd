#pragma once
// The parsed form of one JSON text, private to zt_json: a flat array of 16-byte nodes whose containers point at a
// range of `children`, with every string (values, keys, numbers with a fraction as written) in one `arena` text.
// Object members keep their document order and duplicates, so the reading rules can let a later key overwrite an
// earlier one. Every array is sized once from a first look at the text (JsonShape), so even a hostile body of tiny
// values costs at most about twelve times its size, and never a vector doubling on top.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zt::json::detail {

enum class TreeKind : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

struct TreeNode {
    TreeKind kind = TreeKind::Null;
    bool boolean = false;
    union {
        std::int64_t integer = 0;     // Integer
        std::uint64_t unsignedValue;  // Unsigned (non-negative integers)
        struct {
            std::uint32_t first;  // Array, Object: first entry in children; String, Float: offset in the arena
            std::uint32_t count;  // Array, Object: number of entries; String, Float: length in the arena
        } range;
    };
};
static_assert(sizeof(TreeNode) == 16);

struct TreeKey {
    std::uint32_t offset = 0;  // in the arena
    std::uint32_t length = 0;
};

struct TreeChild {
    static constexpr std::uint32_t kNoKey = UINT32_MAX;
    std::uint32_t key = kNoKey;  // index in keys; kNoKey for array entries
    std::uint32_t node = 0;
};

struct JsonTree {
    std::vector<TreeNode> nodes;
    std::vector<TreeChild> children;
    std::vector<TreeKey> keys;
    std::string arena;
    std::uint32_t root = 0;

    [[nodiscard]] std::string_view Text(const TreeNode& node) const {
        return std::string_view(arena).substr(node.range.first, node.range.count);
    }
    [[nodiscard]] std::string_view Key(std::uint32_t key) const {
        return std::string_view(arena).substr(keys[key].offset, keys[key].length);
    }
};

}  // namespace zt::json::detail

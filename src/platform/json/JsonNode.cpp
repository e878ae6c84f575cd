/*
 * Looks up everything a JsonNode can be asked in a flat JsonTree: an index picks a node, which
 * holds a scalar, a text, or a range into a shared list of children, and each child gives the
 * index of its own node. A null tree pointer means absent, so every access either tests it or goes
 * through Size() or Kind(), which do. Numbers with a fraction stay as text and become a double
 * only when a numeric accessor asks, which lets text output repeat them digit for digit.
 */
#include "platform/json/JsonNode.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/json/JsonText.h"
#include "platform/json/detail/JsonTree.h"
#include "platform/log/Ascii.h"

namespace zt::json {
namespace {

using detail::TreeKind;
using detail::TreeNode;

// The value of a number with a fraction, read from its text as the parser had it. Out of range: infinity, or 0 for
// an exponent too small, as the parser itself rounds them.
double FloatValue(std::string_view text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars leaves `value` untouched when out of range and does not tell too large from too
    // small, so the text decides: 1e-400 gives 0, 1e400 infinity, -1e400 minus infinity.
    if (ec == std::errc::result_out_of_range) {
        bool tiny = text.find("e-") != text.npos || text.find("E-") != text.npos;
        bool negative = !text.empty() && text.front() == '-';
        if (tiny) return negative ? -0.0 : 0.0;
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    // NaN marks text that did not convert; the isfinite tests in AsInt32 and AsDouble turn it into
    // nothing.
    return ec == std::errc() ? value : std::nan("");
}

void DumpInto(const detail::JsonTree& tree, std::uint32_t index, std::string& out) {
    // Depth is bounded by JsonDocument::kMaxDepth, so plain recursion is safe here.
    const TreeNode& node = tree.nodes[index];
    switch (node.kind) {
        case TreeKind::Null:
            out.append("null");
            return;
        case TreeKind::Bool:
            out.append(node.boolean ? "true" : "false");
            return;
        case TreeKind::Integer:
            AppendInteger(out, node.integer);
            return;
        case TreeKind::Unsigned:
            AppendUnsigned(out, node.unsignedValue);
            return;
        case TreeKind::Float:
            // Copied as written, so 12.50 does not become 12.5.
            out.append(tree.Text(node));
            return;
        case TreeKind::String:
            AppendQuoted(out, tree.Text(node));
            return;
        case TreeKind::Array:
        case TreeKind::Object: {
            bool object = node.kind == TreeKind::Object;
            out.push_back(object ? '{' : '[');
            for (std::uint32_t i = 0; i < node.range.count; ++i) {
                if (i > 0) out.push_back(',');
                // A container's children are contiguous: with first 10 and count 3 they are
                // entries 10, 11 and 12. That position indexes `children`, while child.node
                // indexes `nodes`; the two must not be mixed.
                const detail::TreeChild& child = tree.children[node.range.first + i];
                if (object) {
                    AppendQuoted(out, tree.Key(child.key));
                    out.push_back(':');
                }
                DumpInto(tree, child.node, out);
            }
            out.push_back(object ? '}' : ']');
            return;
        }
    }
}

}  // namespace

std::string_view KindName(JsonKind kind) {
    switch (kind) {
        case JsonKind::Absent:
            return "nothing";
        case JsonKind::Null:
            return "null";
        case JsonKind::Bool:
            return "bool";
        case JsonKind::Integer:
            return "integer";
        case JsonKind::Float:
            return "number with a fraction";
        case JsonKind::String:
            return "string";
        case JsonKind::Array:
            return "array";
        case JsonKind::Object:
            return "object";
    }
    return "?";
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return ascii::EqualsIgnoringCase(a, b);
}

// Absent (no tree) and Null (a null in the text) stay distinct. Signed and unsigned storage both
// report Integer, so callers never see which one holds the value.
JsonKind JsonNode::Kind() const {
    if (!tree_) return JsonKind::Absent;
    switch (tree_->nodes[index_].kind) {
        case TreeKind::Null:
            return JsonKind::Null;
        case TreeKind::Bool:
            return JsonKind::Bool;
        case TreeKind::Integer:
        case TreeKind::Unsigned:
            return JsonKind::Integer;
        case TreeKind::Float:
            return JsonKind::Float;
        case TreeKind::String:
            return JsonKind::String;
        case TreeKind::Array:
            return JsonKind::Array;
        case TreeKind::Object:
            return JsonKind::Object;
    }
    return JsonKind::Null;
}

std::optional<bool> JsonNode::AsBool() const {
    if (!tree_ || tree_->nodes[index_].kind != TreeKind::Bool) return std::nullopt;
    return tree_->nodes[index_].boolean;
}

std::optional<int> JsonNode::AsInt32() const {
    if (!tree_) return std::nullopt;
    const TreeNode& node = tree_->nodes[index_];
    constexpr std::int64_t kMin = -2147483648LL, kMax = 2147483647LL;
    switch (node.kind) {
        case TreeKind::Integer:
            // Tested at 64 bits, before narrowing: 2147483648 yields nothing instead of wrapping
            // to a negative int.
            if (node.integer < kMin || node.integer > kMax) return std::nullopt;
            return static_cast<int>(node.integer);
        case TreeKind::Unsigned:
            if (node.unsignedValue > static_cast<std::uint64_t>(kMax)) return std::nullopt;
            return static_cast<int>(node.unsignedValue);
        case TreeKind::Float: {
            double number = FloatValue(tree_->Text(node));
            // 3e2 equals its truncation and passes as 300; 3.5 truncates to 3 and is refused.
            // Infinity equals its own truncation, so it needs the separate isfinite test.
            if (!std::isfinite(number) || number != std::trunc(number)) return std::nullopt;
            // Must come before the cast, because converting a double outside int's range is
            // undefined behaviour. Both limits are exact as doubles, so the comparison does not
            // round.
            if (number < static_cast<double>(kMin) || number > static_cast<double>(kMax)) return std::nullopt;
            return static_cast<int>(number);
        }
        default:
            return std::nullopt;
    }
}

std::optional<double> JsonNode::AsDouble() const {
    if (!tree_) return std::nullopt;
    const TreeNode& node = tree_->nodes[index_];
    switch (node.kind) {
        case TreeKind::Integer:
            // Beyond 2^53 not every integer has a double: 9007199254740993 becomes
            // 9007199254740992.
            return static_cast<double>(node.integer);
        case TreeKind::Unsigned:
            return static_cast<double>(node.unsignedValue);
        case TreeKind::Float: {
            double number = FloatValue(tree_->Text(node));
            // 1e400 ends here as nothing, while 1e-400 has already become 0 and is returned.
            if (!std::isfinite(number)) return std::nullopt;
            return number;
        }
        default:
            return std::nullopt;
    }
}

// The view borrows the document's text, so copy it if it must outlive the document. An empty
// string still gives a value, an empty view.
std::optional<std::string_view> JsonNode::AsString() const {
    if (!tree_ || tree_->nodes[index_].kind != TreeKind::String) return std::nullopt;
    return std::string_view(tree_->Text(tree_->nodes[index_]));
}

// Strings come back without quotes or escaping, so "5" and 5 both give 5; Dump keeps them apart.
std::optional<std::string> JsonNode::AsText() const {
    if (!tree_) return std::nullopt;
    const TreeNode& node = tree_->nodes[index_];
    switch (node.kind) {
        case TreeKind::String:
        case TreeKind::Float:
            return std::string(tree_->Text(node));
        case TreeKind::Bool:
            return std::string(node.boolean ? "true" : "false");
        case TreeKind::Integer:
            return std::to_string(node.integer);
        case TreeKind::Unsigned:
            return std::to_string(node.unsignedValue);
        default:
            return std::nullopt;
    }
}

// The kind is tested before range.count is read, since only containers have a range. At and KeyAt
// rely on the 0 for absent nodes and scalars to stay off a null tree.
std::size_t JsonNode::Size() const {
    if (!tree_) return 0;
    const TreeNode& node = tree_->nodes[index_];
    return (node.kind == TreeKind::Array || node.kind == TreeKind::Object) ? node.range.count : 0;
}

JsonNode JsonNode::At(std::size_t i) const {
    if (i >= Size()) return {};
    return JsonNode(tree_, tree_->children[tree_->nodes[index_].range.first + i].node);
}

// An empty result is ambiguous: index past the end, an array entry, or a member whose key really
// is empty.
std::string_view JsonNode::KeyAt(std::size_t i) const {
    if (i >= Size()) return {};
    std::uint32_t key = tree_->children[tree_->nodes[index_].range.first + i].key;
    if (key == detail::TreeChild::kNoKey) return {};
    return tree_->Key(key);
}

JsonNode JsonNode::Member(std::string_view key) const {
    if (Kind() != JsonKind::Object) return {};
    JsonNode found;
    // The scan runs to the end without stopping at a match, which is what makes the last one win:
    // for "id", {"Id":1,"ID":2} gives 2. A matching member holding null is returned as a null
    // node, not an absent one.
    for (std::size_t i = 0, n = Size(); i < n; ++i) {
        if (EqualsIgnoringCase(KeyAt(i), key)) found = At(i);
    }
    return found;
}

// An absent node gives an empty string, which is not JSON; a null node gives "null".
std::string JsonNode::Dump() const {
    std::string out;
    if (tree_) DumpInto(*tree_, index_, out);
    return out;
}

}  // namespace zt::json

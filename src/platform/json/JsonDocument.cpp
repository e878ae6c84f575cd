#include "platform/json/JsonDocument.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/detail/JsonTree.h"

namespace zt::json {
namespace {

using detail::JsonTree;
using detail::TreeChild;
using detail::TreeKey;
using detail::TreeKind;
using detail::TreeNode;

// A first look at the text before it is parsed: how many values, keys and bytes of text it can hold, and how many
// entries each container has (containers in document order). It follows strings and their escapes and counts the
// tokens between the structural characters; it checks nothing else, the parser does that. The tree's arrays are
// sized from it once, so parsing never doubles a vector.
struct JsonShape {
    std::size_t values = 0;
    std::size_t keys = 0;
    std::size_t textBytes = 0;
    std::vector<std::uint32_t> entries;  // per container, in the order the parser opens them

    static JsonShape Of(std::string_view text) {
        JsonShape shape;
        struct Open {
            std::uint32_t container;
            bool object;
            bool expectKey;
        };
        std::vector<Open> open;
        bool inScalar = false;
        auto valueStarts = [&shape, &open] {
            ++shape.values;
            if (!open.empty()) ++shape.entries[open.back().container];
        };
        for (std::size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c == '"') {
                inScalar = false;
                std::size_t start = ++i;
                while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
                shape.textBytes += std::min(i, text.size()) - start;
                if (!open.empty() && open.back().object && open.back().expectKey) {
                    ++shape.keys;
                    open.back().expectKey = false;
                } else {
                    valueStarts();
                }
                continue;
            }
            switch (c) {
                case '[':
                case '{':
                    valueStarts();
                    shape.entries.push_back(0);
                    open.push_back({static_cast<std::uint32_t>(shape.entries.size() - 1), c == '{', c == '{'});
                    inScalar = false;
                    // The parser refuses the text at this depth, so nothing further need be counted (and a deep
                    // hostile text costs no memory here either).
                    if (open.size() > JsonDocument::kMaxDepth) return shape;
                    break;
                case ']':
                case '}':
                    if (!open.empty()) open.pop_back();
                    inScalar = false;
                    break;
                case ',':
                    if (!open.empty() && open.back().object) open.back().expectKey = true;
                    inScalar = false;
                    break;
                case ':':
                case ' ':
                case '\t':
                case '\n':
                case '\r':
                    inScalar = false;
                    break;
                default:
                    if (!inScalar) valueStarts();
                    inScalar = true;
                    ++shape.textBytes;  // a number with a fraction keeps its text
                    break;
            }
        }
        return shape;
    }
};

// Builds a JsonTree from nlohmann's event parser. nlohmann does the lexing (numbers, escapes, UTF-8 checks); the
// tree is ours because nlohmann's own objects sort their keys and merge duplicates, which would lose the document
// order the reading rules depend on.
class TreeBuilder final : public nlohmann::json_sax<nlohmann::json> {
  public:
    TreeBuilder(JsonTree& tree, JsonShape shape) : tree_(tree), shape_(std::move(shape)) {
        tree_.nodes.reserve(shape_.values);
        tree_.keys.reserve(shape_.keys);
        tree_.arena.reserve(shape_.textBytes);
        std::size_t entries = 0;
        for (std::uint32_t n : shape_.entries) entries += n;
        tree_.children.resize(entries);
    }

    bool null() override { return AddScalar(TreeNode{}); }
    bool boolean(bool value) override {
        TreeNode node;
        node.kind = TreeKind::Bool;
        node.boolean = value;
        return AddScalar(node);
    }
    bool number_integer(number_integer_t value) override {
        TreeNode node;
        node.kind = TreeKind::Integer;
        node.integer = value;
        return AddScalar(node);
    }
    bool number_unsigned(number_unsigned_t value) override {
        TreeNode node;
        node.kind = TreeKind::Unsigned;
        node.unsignedValue = value;
        return AddScalar(node);
    }
    bool number_float(number_float_t, const string_t& written) override {
        // Only the text is kept; the value is read from it when asked (16-byte nodes).
        return AddText(TreeKind::Float, written);
    }
    bool string(string_t& value) override { return AddText(TreeKind::String, value); }
    bool binary(binary_t&) override { return Fail("binary values are not JSON"); }
    bool start_object(std::size_t) override { return Open(TreeKind::Object); }
    bool key(string_t& key) override {
        if (depth_ == 0 || key.size() > UINT32_MAX) return Fail("a key outside an object");
        tree_.keys.push_back(
            TreeKey{static_cast<std::uint32_t>(tree_.arena.size()), static_cast<std::uint32_t>(key.size())});
        tree_.arena.append(key);
        frames_[depth_ - 1].pendingKey = static_cast<std::uint32_t>(tree_.keys.size() - 1);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(TreeKind::Array); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
        // nlohmann's message quotes the last bytes it read, which may be part of a credential: keep only the cause.
        std::string what = e.what();
        if (auto cut = what.find("; last read"); cut != std::string::npos) what.resize(cut);
        return Fail("at byte " + std::to_string(position) + ": " + what);
    }

    [[nodiscard]] const std::string& Error() const { return error_; }

  private:
    struct Frame {
        std::uint32_t node = 0;
        std::uint32_t first = 0;     // its entries' place in children
        std::uint32_t capacity = 0;  // as many as the first look counted
        std::uint32_t filled = 0;
        std::uint32_t pendingKey = TreeChild::kNoKey;
    };

    bool Fail(std::string reason) {
        if (error_.empty()) error_ = std::move(reason);
        return false;
    }

    bool AddText(TreeKind kind, const std::string& text) {
        if (text.size() > UINT32_MAX || tree_.arena.size() > UINT32_MAX - text.size()) return Fail("text too long");
        TreeNode node;
        node.kind = kind;
        node.range.first = static_cast<std::uint32_t>(tree_.arena.size());
        node.range.count = static_cast<std::uint32_t>(text.size());
        tree_.arena.append(text);
        return AddScalar(node);
    }

    std::optional<std::uint32_t> Attach(const TreeNode& node) {
        if (tree_.nodes.size() >= UINT32_MAX) return std::nullopt;
        auto index = static_cast<std::uint32_t>(tree_.nodes.size());
        if (depth_ == 0) {
            tree_.root = index;
        } else {
            Frame& parent = frames_[depth_ - 1];
            // Only a text the first look misread (never valid JSON) could bring more entries than it counted.
            if (parent.filled >= parent.capacity) return std::nullopt;
            tree_.children[parent.first + parent.filled++] = TreeChild{parent.pendingKey, index};
            parent.pendingKey = TreeChild::kNoKey;
        }
        tree_.nodes.push_back(node);
        return index;
    }

    bool AddScalar(const TreeNode& node) {
        return Attach(node).has_value() || Fail("the text does not have the shape it seemed to have");
    }

    bool Open(TreeKind kind) {
        if (depth_ >= JsonDocument::kMaxDepth) {
            return Fail("nesting deeper than " + std::to_string(JsonDocument::kMaxDepth) + " levels");
        }
        if (opened_ >= shape_.entries.size()) return Fail("the text does not have the shape it seemed to have");
        TreeNode node;
        node.kind = kind;
        std::optional<std::uint32_t> index = Attach(node);
        if (!index) return Fail("the text does not have the shape it seemed to have");
        if (depth_ == frames_.size()) frames_.emplace_back();
        Frame& frame = frames_[depth_++];
        frame = Frame{*index, nextFirst_, shape_.entries[opened_], 0, TreeChild::kNoKey};
        nextFirst_ += shape_.entries[opened_++];
        return true;
    }

    bool Close() {
        Frame& frame = frames_[--depth_];
        TreeNode& node = tree_.nodes[frame.node];
        node.range.first = frame.first;
        node.range.count = frame.filled;
        return true;
    }

    JsonTree& tree_;
    JsonShape shape_;
    std::vector<Frame> frames_;
    std::size_t depth_ = 0;
    std::size_t opened_ = 0;       // containers opened so far, in document order
    std::uint32_t nextFirst_ = 0;  // where the next container's entries go
    std::string error_;
};

}  // namespace

std::optional<JsonDocument> JsonDocument::Parse(std::string_view body, std::string& error) {
    // A raw NUL byte is never valid JSON (inside a string it must be escaped), but nlohmann's lexer takes it for the
    // end of input and would accept "{...}\0anything".
    if (auto nul = body.find('\0'); nul != std::string_view::npos) {
        error = "at byte " + std::to_string(nul + 1) + ": NUL byte in the text";
        return std::nullopt;
    }
    if (body.size() >= UINT32_MAX) {
        error = "the text is larger than 4 GiB";
        return std::nullopt;
    }
    auto tree = std::make_unique<JsonTree>();
    TreeBuilder builder(*tree, JsonShape::Of(body));
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(body.begin(), body.end(), &builder);
    } catch (const std::exception& e) {
        error = std::string("parser failed: ") + e.what();
        return std::nullopt;
    }
    if (!ok) {
        error = builder.Error().empty() ? "not valid JSON" : builder.Error();
        return std::nullopt;
    }
    return JsonDocument(std::move(tree));
}

JsonDocument::JsonDocument(std::unique_ptr<JsonTree> tree) : tree_(std::move(tree)) {}
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

JsonNode JsonDocument::Root() const {
    return JsonNode(tree_.get(), tree_->root);
}

}  // namespace zt::json

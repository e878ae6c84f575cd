#include "platform/json/JsonDocument.h"

#include <nlohmann/json.hpp>

#include "platform/json/detail/JsonTree.h"

namespace zt::json {
namespace {

using detail::JsonTree;
using detail::TreeChild;
using detail::TreeKind;
using detail::TreeNode;

// Builds a JsonTree from nlohmann's event parser. nlohmann does the lexing (numbers, escapes, UTF-8 checks); the
// tree is ours because nlohmann's own objects sort their keys and merge duplicates, which would lose the document
// order the reading rules depend on.
class TreeBuilder final : public nlohmann::json_sax<nlohmann::json> {
  public:
    explicit TreeBuilder(JsonTree& tree) : tree_(tree) {}

    bool null() override { return AddScalar(TreeNode{}); }
    bool boolean(bool value) override {
        TreeNode node;
        node.kind = TreeKind::Bool;
        node.boolean = value;
        return AddScalar(std::move(node));
    }
    bool number_integer(number_integer_t value) override {
        TreeNode node;
        node.kind = TreeKind::Integer;
        node.integer = value;
        return AddScalar(std::move(node));
    }
    bool number_unsigned(number_unsigned_t value) override {
        TreeNode node;
        node.kind = TreeKind::Unsigned;
        node.unsignedValue = value;
        return AddScalar(std::move(node));
    }
    bool number_float(number_float_t value, const string_t& written) override {
        TreeNode node;
        node.kind = TreeKind::Float;
        node.number = value;
        node.first = AddText(std::string(written));
        return AddScalar(std::move(node));
    }
    bool string(string_t& value) override {
        TreeNode node;
        node.kind = TreeKind::String;
        node.first = AddText(std::move(value));
        return AddScalar(std::move(node));
    }
    bool binary(binary_t&) override { return Fail("binary values are not JSON"); }
    bool start_object(std::size_t) override { return Open(TreeKind::Object); }
    bool key(string_t& key) override {
        frames_[depth_ - 1].pendingKey = AddText(std::move(key));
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
        std::vector<TreeChild> entries;
        std::uint32_t pendingKey = TreeChild::kNoKey;
    };

    bool Fail(std::string reason) {
        if (error_.empty()) error_ = std::move(reason);
        return false;
    }

    std::uint32_t AddText(std::string&& text) {
        tree_.texts.push_back(std::move(text));
        return static_cast<std::uint32_t>(tree_.texts.size() - 1);
    }

    std::uint32_t Attach(TreeNode&& node) {
        auto index = static_cast<std::uint32_t>(tree_.nodes.size());
        tree_.nodes.push_back(std::move(node));
        if (depth_ == 0) {
            tree_.root = index;
        } else {
            Frame& parent = frames_[depth_ - 1];
            parent.entries.push_back(TreeChild{parent.pendingKey, index});
            parent.pendingKey = TreeChild::kNoKey;
        }
        return index;
    }

    bool AddScalar(TreeNode&& node) {
        Attach(std::move(node));
        return true;
    }

    bool Open(TreeKind kind) {
        if (depth_ >= JsonDocument::kMaxDepth) {
            return Fail("nesting deeper than " + std::to_string(JsonDocument::kMaxDepth) + " levels");
        }
        TreeNode node;
        node.kind = kind;
        std::uint32_t index = Attach(std::move(node));
        // Frames are kept between containers so their entry lists reuse their storage.
        if (depth_ == frames_.size()) frames_.emplace_back();
        Frame& frame = frames_[depth_++];
        frame.node = index;
        frame.entries.clear();
        frame.pendingKey = TreeChild::kNoKey;
        return true;
    }

    bool Close() {
        Frame& frame = frames_[--depth_];
        TreeNode& node = tree_.nodes[frame.node];
        node.first = static_cast<std::uint32_t>(tree_.children.size());
        node.count = static_cast<std::uint32_t>(frame.entries.size());
        tree_.children.insert(tree_.children.end(), frame.entries.begin(), frame.entries.end());
        return true;
    }

    JsonTree& tree_;
    std::vector<Frame> frames_;
    std::size_t depth_ = 0;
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
    auto tree = std::make_unique<JsonTree>();
    tree->nodes.reserve(body.size() / 8 + 1);
    TreeBuilder builder(*tree);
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

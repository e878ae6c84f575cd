#pragma once
// MemberTable maps the keys of a JSON object to the members of one model, by the reading rules: a key goes to the
// member of the same name, or, when no member has exactly that name, to the first member whose name equals it
// ignoring ASCII case. Built once per model type from the model's Visit list; read-only afterwards, so it may be
// shared by any thread.
#include <string_view>
#include <utility>
#include <vector>

namespace zt::json {

// Visits a model only to learn its keys in declaration order.
class MemberKeyCollector {
  public:
    template <class Member>
    void operator()(std::string_view key, Member&) {
        keys.push_back(key);
    }
    std::vector<std::string_view> keys;
};

// A model is anything with `template <class V> void Visit(V&)` calling v(key, member) for each member.
template <class T>
concept Visitable = requires(T& value, MemberKeyCollector& collector) {
    value.Visit(collector);
};

class MemberTable {
  public:
    // Keys must outlive the table (models pass string literals).
    explicit MemberTable(std::vector<std::string_view> keys);

    template <Visitable T>
    [[nodiscard]] static const MemberTable& Of() {
        static const MemberTable table = [] {
            T sample{};
            MemberKeyCollector collector;
            sample.Visit(collector);
            return MemberTable(std::move(collector.keys));
        }();
        return table;
    }

    // The index of the member that `key` fills, or -1 when it fills none.
    [[nodiscard]] int Find(std::string_view key) const;
    [[nodiscard]] std::size_t Size() const { return keys_.size(); }

  private:
    std::vector<std::string_view> keys_;
};

}  // namespace zt::json

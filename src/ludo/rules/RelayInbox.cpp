#include "ludo/rules/RelayInbox.h"

#include <charconv>

namespace zt::ludo {

void RelayInbox::Pump(Target& target) {
    if (pumping_) return;
    pumping_ = true;
    while (!entries_.empty() && target.AcceptsRelays()) {
        const Entry& front = entries_.front();
        const bool waitsForShows = front.kind == Kind::NextTurn || front.kind == Kind::Timeout;
        if (waitsForShows && target.ShowingRollOrMove()) break;
        const Entry entry = front;
        entries_.pop_front();
        target.Apply(entry);
    }
    pumping_ = false;
}

std::optional<int> RelayInbox::ParseInteger(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

}  // namespace zt::ludo

#pragma once
// ToWire names each of the Ludo table's typed messages (core/models/LudoMessages.h) on the wire: its event name
// and its payload members as text, so no game code writes a wire name. Plain values; any thread.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/models/LudoMessages.h"

namespace zt {

// A message as it goes on the wire: the event name and its text members in order (none at all: a null payload).
struct WireMessage {
    std::string event;
    std::vector<std::pair<std::string, std::string>> fields;
    bool null = false;

    [[nodiscard]] std::string Field(std::string_view key) const {
        for (const auto& [name, value] : fields) {
            if (name == key) return value;
        }
        return {};
    }
};

[[nodiscard]] WireMessage ToWire(const LudoOutgoing& message);

}  // namespace zt

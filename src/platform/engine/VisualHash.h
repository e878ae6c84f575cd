#pragma once
// VisualHash folds the values a frame is drawn from (a node's transform, activity, colours, sprite, text) into one
// 64-bit number, so the change tracker can tell that a node looks different without keeping a copy of its state.
// Floats are folded by their bits: any write of a new value counts, a write of the same value does not.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/engine/Math.h"

namespace zt {

class VisualHash {
  public:
    void Add(uint64_t v) { value_ ^= v + 0x9e3779b97f4a7c15ull + (value_ << 6) + (value_ >> 2); }
    void Add(float f) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        Add(static_cast<uint64_t>(bits));
    }
    void Add(Vec2 v) {
        Add(v.x);
        Add(v.y);
    }
    void Add(Vec3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(Color c) {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
    void Add(std::string_view text) {
        uint64_t h = 1469598103934665603ull;  // FNV-1a over the bytes, then folded in once
        for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
        Add(h);
        Add(static_cast<uint64_t>(text.size()));
    }
    void AddFlag(bool flag) { Add(static_cast<uint64_t>(flag ? 1 : 2)); }
    void AddPointer(const void* p) { Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }

    [[nodiscard]] uint64_t Value() const { return value_; }

  private:
    uint64_t value_ = 0xcbf29ce484222325ull;
};

}  // namespace zt

#pragma once
// ChangeTracker tells the frame loop whether the next frame would look different from the last one drawn. Once a
// frame, after every routine, Update and tween has run, it folds what each active node draws from (transform,
// activity, child order, each component's drawn state, the caret of the focused field) into a hash and compares it
// with the hash it kept on the node. Comparing state rather than relying on calls to setters means nothing has to
// remember to mark: a field written directly, a tween, a per-frame Update or a routine all show up the same way.
// Every scan has a stamp (counting up from 1); nodes whose hash differs get it as their LastVisualChange, which
// lets the renderer keep what it drew of the part of the tree that did not change. Owned by the App; main thread
// only.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zt {

class Node;
class InputField;

class ChangeTracker {
  public:
    struct Caret {
        const InputField* field = nullptr;  // the focused field, if any
        uint64_t phase = 0;                 // which half-period of the blink it is in
    };

    // Scans the trees under `roots` (in drawing order) with a new stamp; true when anything visible changed.
    bool Scan(const std::vector<Node*>& roots, Caret caret);
    // The stamp of the last scan (0 before the first).
    [[nodiscard]] uint64_t Stamp() const { return stamp_; }
    // Whether the last Scan's only change was the focused field's caret blinking (nothing moves: the frame loop
    // need not pace frames for it).
    [[nodiscard]] bool OnlyCaretBlinked() const { return onlyCaretBlinked_; }

  private:
    bool ScanNode(Node& node, uint64_t frame, const Caret& caret, size_t siblingIndex);
    bool otherChange_ = false;
    bool onlyCaretBlinked_ = false;
    Caret lastCaret_;
    uint64_t stamp_ = 0;
    uint64_t rootsHash_ = 0;
};

}  // namespace zt

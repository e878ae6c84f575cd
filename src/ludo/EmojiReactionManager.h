#pragma once
// EmojiReactionManager is the table's reactions: a button that opens a picker of reaction pictures (slid in over a
// dimmed table in 0.1 s), the cool-down ring that keeps the button disabled for `timer` seconds after the start and
// after every reaction sent, and the show of a received reaction at the seat of the player who sent it. A reaction
// is sent as emoji_sent; the local player's own reaction shows only when the server sends it back. A component of
// the table, which gives it the way to send and to find a seat. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"

namespace zt {
class Button;
class Image;
class Node;
}  // namespace zt

namespace zt::ludo {

class EmojiReactionManager : public Component {
  public:
    using Sender = std::function<void(int value)>;
    // The emitter position (in this node's parent space) of the seat with that player id, or nothing.
    using SeatLocator = std::function<std::optional<Vec2>(const std::string& playerId)>;

    void Build(Node* overlayParent, Sender send, SeatLocator locate);
    void Initialize();
    void OpenDrawer();
    void CloseDrawer();
    void ReactionClicked(int index);
    // Emoji_Reaction: shows reaction `value` at the seat of `playerId`; false (ignored) for an unknown seat or value.
    bool Receive(const std::string& playerId, int value);

    float timer = 5.0f;  // the cool-down in seconds
    [[nodiscard]] Button* EmojiButton() const { return emojiButton_; }
    [[nodiscard]] Node* ShowLayer() const { return showLayer_; }

  private:
    Task<void> CoolDown();

    Sender send_;
    SeatLocator locate_;
    Button* emojiButton_ = nullptr;
    Image* timerImage_ = nullptr;
    Node* drawer_ = nullptr;
    Node* blocker_ = nullptr;
    Image* blockerImage_ = nullptr;
    Node* showLayer_ = nullptr;
    Vec2 closedDrawerPosition_{0, 0};
    RoutineHandle coolDown_;
    bool open_ = false;
    ConnectionBag connections_;
};

}  // namespace zt::ludo

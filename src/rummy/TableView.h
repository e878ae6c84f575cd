#pragma once
// TableView is the drawing half of the Rummy table: it owns the 52 card nodes, binds them to the pack's cards,
// works out where each card rests (the piles, the local row with its melds and the drag placeholder, the
// opponent's fan), slides resting cards there every frame, keeps the drawing order (piles, then hands, moving cards
// on top), plays the deal, animates the moves the turn controller reports, shakes the piles and refreshes the panels
// and labels. It decides nothing: it reads the table's state. Owned by the GameManager. Main thread only.
#include <cstddef>
#include <functional>
#include <map>
#include <vector>

#include "platform/engine/Routine.h"
#include "rummy/CardView.h"
#include "rummy/rules/CardMove.h"

namespace zt {
class Node;
}

namespace Rummy {

class Card;
class GameManager;
class Hand;

class TableView {
  public:
    explicit TableView(GameManager& manager) : manager_(manager) {}

    // Builds the card nodes under `layer` (once).
    void CreateCards(zt::Node* layer);
    // Binds the nodes to the cards of a new game's pack (none: unbinds them).
    void Bind(const std::vector<Card*>& cards);
    // Every card node shown at its rest pose, at once (the start of a round).
    void ShowAllAtRest();
    // Hides the cards left in the stock (the game is closed).
    void HideStock();

    [[nodiscard]] CardView* ViewOf(const Card* card) const;
    [[nodiscard]] const std::vector<CardView*>& cardViews() const { return views_; }

    // The rest pose of a card in its holder.
    [[nodiscard]] CardPose PoseOf(const Card& card) const;
    // Hand-local x of each card of a row, in row order: unmelded cards half a card apart, each meld a card and a
    // gap further on, the whole row centred.
    [[nodiscard]] static std::vector<float> HandRowPositions(const Hand& hand);
    // The placeholder slot of a dragged card in the local row: the index of the first card to the right of
    // `cardX` (hand-local), skipping melded cards after the first; the end of the row when none qualifies.
    [[nodiscard]] static std::size_t PlaceholderSlot(const std::vector<float>& xs, const std::vector<bool>& melded,
                                                     float cardX);
    // The slot for a card dragged to canvas x `canvasX`.
    [[nodiscard]] std::size_t PlaceholderSlotAt(float canvasX) const;

    // The card flies to its rest pose in `time`; `onLanded` runs once it is there.
    void Animate(const CardMove& move, float time, std::function<void()> onLanded = {});
    // The deal: each card of `moves` waits on the stock, then flies to its place in turn; done once the last has
    // landed.
    zt::Task<void> PlayDeal(std::vector<CardMove> moves);
    // Puts the cards of these moves straight into place (hidden-hand swaps, the end's reveal).
    void SnapIntoPlace(const std::vector<CardMove>& moves);
    // A scale shake of the pile's node: 1 s, strength 0.12 with three swings, fading out.
    static void Shake(zt::Node* pile);

    // The frame's work: the resting cards to their poses, the drawing order, the panels and labels.
    void Update();
    void UpdateDiscardButton();

  private:
    void Relayout();
    void RefreshPanels();

    GameManager& manager_;
    std::vector<CardView*> views_;
    std::map<const Card*, CardView*> viewOf_;
    std::vector<const Card*> lastOrder_;
};

}  // namespace Rummy

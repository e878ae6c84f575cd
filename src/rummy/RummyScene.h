#pragma once
// RummyScene is the landscape Rummy table (scene 5, "Rummy"): the felt with the stock, discard and finish piles,
// both seats' panels and hands, the sort, discard and leave controls, the 52 cards, the round-end screen, the
// scene's screens and popups, and the loading cover; the director, the round controller, the sound manager and
// (in bot mode) the bot driver. RegisterRummyScene adds it to the program's scene table.
#include "platform/engine/SceneManager.h"

namespace Rummy {

class RummyScene : public zt::Scene {
  public:
    static constexpr int kIndex = 5;
    static constexpr const char* kName = "Rummy";

    void Build(zt::Node& root) override;
    [[nodiscard]] zt::Vec2 CanvasSize() const override { return {1920, 1080}; }
};

}  // namespace Rummy

namespace zt {

void RegisterRummyScene(SceneManager& scenes);

}  // namespace zt

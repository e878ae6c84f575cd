#pragma once
// Deadwood is a hand's count of the points it has not melded, with the label text the table shows under the hand
// ("SCORE: " followed by the points). The Hand owns it and refreshes it after every relayout. Main thread only.
#include <string>

namespace Rummy {

class Hand;

class Deadwood {
  public:
    Deadwood() { ResetState(); }

    // Sum of the points of the hand's cards that belong to no meld.
    void RefreshDeadwoodPoints(const Hand& hand);
    void ResetState();

    [[nodiscard]] int deadwoodPoints() const { return deadwoodPoints_; }
    [[nodiscard]] const std::string& deadwoodStatusTxt() const { return deadwoodStatusTxt_; }

    [[nodiscard]] static std::string FormatStatus(int points) { return "SCORE: " + std::to_string(points); }

  private:
    int deadwoodPoints_ = 0;
    std::string deadwoodStatusTxt_;
};

}  // namespace Rummy

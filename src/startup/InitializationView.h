#pragma once
// InitializationView is the start-up progress display: a bar from 0 to 100 and a status line. Owned by the
// Initialization scene; main thread only.
#include <string>

#include "platform/engine/Component.h"

namespace zt {

class Image;
class Label;

class InitializationView : public Component {
  public:
    // Sets the bar to `value` (0..100) and, when `Status` is not empty, the status line. A value outside the range
    // is refused: logged as "Invalid Slider Range : <value>", nothing changes, false.
    bool SetStatus(int value, const std::string& Status);
    [[nodiscard]] int Value() const { return value_; }

    Image* slider = nullptr;  // a horizontally filled bar
    // When set, the bar's width follows the value from 0 to this width instead of its fill amount, so a rounded bar
    // keeps its round ends at every value.
    float fullWidth = 0;
    Label* loadStatusLabel = nullptr;

  private:
    int value_ = 0;
};

}  // namespace zt

#pragma once
// ToggleButton is an on/off switch drawn with one of two pictures: a tap flips it, updateButton sets it without a
// tap (the settings page shows the audio state that way). Screens that act on a tap listen to `button`'s onClick;
// `isON` is already flipped when they hear it, provided they connect after the toggle started. Owned by its node;
// the tap listener ends with it. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Sprite.h"

namespace zt {

class Button;
class Image;

class ToggleButton : public Component {
  public:
    void Start() override;

    void updateButton(bool on);

    Button* button = nullptr;
    Image* image = nullptr;
    SpritePtr onSprite;
    SpritePtr offSprite;
    bool isON = false;

  private:
    void ShowState();
    Connection click_;
};

}  // namespace zt

#pragma once
// The lobby's choice buttons. MultiToggleButton is the base: a tap selects it and raises OnSelect; Select with
// Raise::No only changes its look (a screen resetting its choices); Deselect restores the inactive look. The group
// logic (one selected at a time) belongs to the screen that owns the buttons. ColorSelectionButton shows a tick on
// its Ludo colour; PlayersSelectButton colours its background and caption. Owned by their nodes; main thread only.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Signal.h"

namespace zt {

class Button;
class Image;
class Label;
class Node;

enum class Raise { Yes, No };

class MultiToggleButton : public Component {
  public:
    void Bind(Button* tapTarget);
    void Select(Raise raise);
    void Deselect();

    Signal<MultiToggleButton*> OnSelect;
    bool isSelected = false;

  protected:
    virtual void ShowLook(bool selected) = 0;

  private:
    Connection click_;
};

class ColorSelectionButton : public MultiToggleButton {
  public:
    // A round swatch of `swatch` named after the colour ("Yellow", "Green", "Red" or "Blue").
    static ColorSelectionButton* Create(Node* parent, const std::string& colorName, Color swatch, Vec2 position);

    std::string color;  // the enumeration name stored under KPlayerColorSelect
    Node* tickmark = nullptr;

  protected:
    void ShowLook(bool selected) override;
};

class PlayersSelectButton : public MultiToggleButton {
  public:
    static PlayersSelectButton* Create(Node* parent, const std::string& name, const std::string& caption,
                                       int playerCounts, Vec2 position, Vec2 size);

    int playerCounts = 2;
    Image* background = nullptr;
    Label* label = nullptr;
    Color activeBackground, inactiveBackground, activeLabel, inactiveLabel;

  protected:
    void ShowLook(bool selected) override;
};

}  // namespace zt

#pragma once
// Small scene components shared by many screens: a text field with an error line, a key listener, a link opener
// for the legal texts, and the keep-alive marker.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Signal.h"

namespace zt {

class InputField;
class Label;
class Node;

// A text field with an error icon and text under it.
class AdvancedInputField : public Component {
  public:
    void Start() override;
    // Shows the error line; an empty message keeps the previous text.
    void ShowError(const std::string& message);
    void HideError();
    void Focus();
    void Enable(bool enabled);
    [[nodiscard]] std::string text() const;
    void SetText(const std::string& value);

    InputField* inputField = nullptr;
    Node* errorIcon = nullptr;
    Label* errorText = nullptr;
    Signal<const std::string&> OnValueChanged;
    Signal<const std::string&> OnFocus;
    Signal<const std::string&> OnFocusLost;

  private:
    ConnectionBag connections_;
};

// Raises onKeyPressed in the frame `key` was pressed (the back key is Escape on the desktop).
class ButtonListner : public Component {
  public:
    void Awake() override { SetUpdateEnabled(true); }
    void Update(float) override;
    Key key = Key::Escape;
    Signal<> onKeyPressed;
};

// Opens the link tagged in its label's text under a tap: "tnc" the terms page, "privacy" the privacy policy, any
// other id the web site. The label's text tags links as <link="id">text</link>; the link under the pointer is found
// from the character offsets of a single line of text.
class TermsLinkOpener : public Component {
  public:
    bool HandlesClick() const override { return true; }
    void OnPointerClick(PointerEvent& event) override;
    // The link id at a horizontal fraction (0..1) of the label's width, or "" outside every link.
    [[nodiscard]] std::string LinkAt(float fraction) const;
    static std::string UrlForLink(const std::string& id);

    Label* text = nullptr;
};

// Moves its node under the persistent root, so it survives scene loads.
class DontDistroy : public Component {
  public:
    void Awake() override;
};

}  // namespace zt

/*
 * Builds a bottom drawer over a dimming backdrop in Awake and runs it through one showing: Show
 * fills in the texts and slides it up, a tap or key leads to Hide, and Hide slides it down and
 * destroys the node. showing_ and hiding_ carry that life cycle. The static queries find alerts by
 * walking the direct children of the persistent root, where Instance puts them, and Update checks
 * Topmost before it acts on a key.
 */
#include "ui/AlertSlider.h"

#include "platform/art/Theme.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Tween.h"
#include "ui/Layers.h"

namespace zt {

AlertSlider* AlertSlider::Instance() {
    App* app = App::Current();
    if (!app) return nullptr;
    Node* root = app->PersistentRoot().CreateChild("[ Alert Slider ]");
    root->Stretch();
    root->AddComponent<Canvas>(Layers::kAlertLayer);
    return root->AddComponent<AlertSlider>();
}

void AlertSlider::Awake() {
    Build();
    SetUpdateEnabled(true);
}

AlertSlider* AlertSlider::Topmost() {
    App* app = App::Current();
    if (!app) return nullptr;
    AlertSlider* top = nullptr;
    // Later siblings overwrite earlier ones, so the last showing child wins. An alert sliding away
    // is skipped because Hide has cleared showing_.
    for (const auto& child : app->PersistentRoot().Children())
        if (auto* alert = child->GetComponent<AlertSlider>(); alert && alert->Showing()) top = alert;
    return top;
}

bool AlertSlider::AnyOpen() {
    App* app = App::Current();
    if (!app) return false;
    // Unlike Topmost, this does not test showing_, so during the slide-away Topmost can be null
    // while this is still true.
    for (const auto& child : app->PersistentRoot().Children())
        if (child->GetComponent<AlertSlider>()) return true;
    return false;
}

void AlertSlider::Update(float) {
    App* app = App::Current();
    // An alert shown in frame 120 ignores the keys of frame 120 and listens from 121.
    if (!app || !showing_ || app->FrameCount() == shownFrame_ || Topmost() != this) return;
    EventSystem& events = app->Events();
    if (events.KeyPressedThisFrame(Key::Enter)) {
        // A real tap, so the button's own guards (interactable, the slide-in) apply.
        if (primaryButton->node()->ActiveInHierarchy() && primaryButton->IsInteractable())
            events.Tap(primaryButton->node());
    } else if (events.KeyPressedThisFrame(Key::Escape) && !backdropLocked_) {
        Hide();
    }
}

void AlertSlider::Build() {
    Node* root = node();
    Node* back = root->CreateChild("Backdrop");
    back->Stretch();
    backdrop = back->AddComponent<Image>(Theme::Colors::Scrim.WithAlpha(0));
    backdropButton = back->AddComponent<Button>();
    backdropButton->tint = false;
    back->SetActive(false);

    drawer = root->CreateChild("Drawer");
    // Anchored along the bottom edge with its pivot at its own bottom, the drawer at y -620 has
    // its top on the screen's lower edge, just out of sight; y 0 is fully open.
    drawer->SetAnchors({0, 0}, {1, 0}, {0.5f, 0});
    drawer->sizeDelta = {0, drawerHeight_};
    drawer->anchoredPosition = {0, -drawerHeight_};
    auto* sheet = drawer->AddComponent<Image>(Theme::Colors::Surface);
    sheet->cornerRadius = 48;

    Node* grip = drawer->CreateChild("Grip");
    grip->SetAnchors({0.5f, 1}, {0.5f, 1}, {0.5f, 1});
    grip->anchoredPosition = {0, -24};
    grip->sizeDelta = {120, 12};
    grip->AddComponent<Image>(Theme::Colors::Divider)->cornerRadius = 6;

    Node* text = drawer->CreateChild("Message");
    text->SetAnchors({0, 1}, {1, 1}, {0.5f, 1});
    text->anchoredPosition = {0, -70};
    // With anchors stretched across the drawer, the width is a difference: 120 less than the
    // drawer, so 960 on a 1080-wide one.
    text->sizeDelta = {-120, 300};
    label = text->AddComponent<Label>("", Theme::Fonts::Body, Theme::Colors::TextPrimary);

    auto makeButton = [&](const char* name, Color fill, Color textColor, Label*& buttonLabel) {
        Node* b = drawer->CreateChild(name);
        b->SetAnchors({0.5f, 0}, {0.5f, 0}, {0.5f, 0});
        b->anchoredPosition = {0, 70};
        b->sizeDelta = {880, 140};
        auto* image = b->AddComponent<Image>(fill);
        image->cornerRadius = 70;
        auto* button = b->AddComponent<Button>();
        Node* t = b->CreateChild("Label");
        t->Stretch();
        buttonLabel = t->AddComponent<Label>("", Theme::Fonts::Body, textColor);
        buttonLabel->bold = true;
        return button;
    };
    primaryButton = makeButton("Primary", Theme::Colors::Primary, Theme::Colors::TextOnDark, primaryButtonLabel);
    secondaryButton =
        makeButton("Secondary", Theme::Colors::Secondary, Theme::Colors::TextPrimary, secondaryButtonLabel);

    // Hide comes first, so this alert no longer counts for Topmost if the action opens another. It
    // merely starts the tweens, so the stored action is still there to run.
    connections_ += primaryButton->onClick.Connect([this] {
        Hide();
        if (primaryAction) primaryAction();
    });
    connections_ += secondaryButton->onClick.Connect([this] {
        Hide();
        if (secondaryAction) secondaryAction();
    });
    connections_ += backdropButton->onClick.Connect([this] {
        if (!backdropLocked_) Hide();
    });
}

AlertSlider* AlertSlider::Show(const std::string& title, const std::string& primary, const std::string& secondary) {
    App* app = App::Current();
    bool two = !secondary.empty();
    secondaryButton->node()->SetActive(two);
    // Two buttons side by side (secondary on the left), or the primary alone across the sheet.
    primaryButton->node()->sizeDelta = {two ? 430.f : 880.f, 140};
    // Offsets are to the button's centre: 225 with width 430 covers 10 to 440 and its twin -440 to
    // -10, leaving a gap of 20 within the 880 span of a lone button.
    primaryButton->node()->anchoredPosition = {two ? 225.f : 0.f, 70};
    secondaryButton->node()->sizeDelta = {430, 140};
    secondaryButton->node()->anchoredPosition = {-225, 70};
    label->text = title;
    primaryButtonLabel->text = primary;
    secondaryButtonLabel->text = secondary;
    showing_ = true;
    shownFrame_ = app->FrameCount();
    app->Tweens().Kill(drawer);
    app->Tweens().MoveAnchored(drawer, {0, 0}, 0.2f).SetEase(Ease::OutQuad);
    backdrop->node()->SetActive(true);
    app->Tweens().Kill(backdrop->node());
    app->Tweens().Color(backdrop, Theme::Colors::Scrim, 0.2f);
    return this;
}

AlertSlider* AlertSlider::OnPrimaryAction(std::function<void()> action) {
    // Read when the button is tapped, so it can be set after Show; a second call replaces the
    // first action.
    primaryAction = std::move(action);
    return this;
}

AlertSlider* AlertSlider::OnSecondaryAction(std::function<void()> action) {
    secondaryAction = std::move(action);
    return this;
}

AlertSlider* AlertSlider::LockBackdrop(bool locked) {
    backdropLocked_ = locked;
    return this;
}

AlertSlider* AlertSlider::Hide() {
    // hiding_ is never reset, so an alert serves for one showing and a repeated call cannot
    // restart the slide.
    if (hiding_) return this;
    hiding_ = true;
    showing_ = false;
    App* app = App::Current();
    // Disabled at once, so a second tap during the slide cannot run an action again.
    primaryButton->SetInteractable(false);
    secondaryButton->SetInteractable(false);
    app->Tweens().Kill(drawer);
    app->Tweens().MoveAnchored(drawer, {0, -drawerHeight_}, 0.2f).SetEase(Ease::OutQuad);
    Node* self = node();
    Image* back = backdrop;
    app->Tweens().Kill(back->node());
    // Fade and slide both take 0.2 s, and the further 0.01 s delay lets both finish before the
    // destroy. The backdrop node stays active until the fade ends.
    app->Tweens().Color(back, Theme::Colors::Scrim.WithAlpha(0), 0.2f).OnComplete([self, back] {
        back->node()->SetActive(false);
        App::Current()->Tweens().Delay(self, 0.01f).OnComplete([self] { self->Destroy(); });
    });
    return this;
}

}  // namespace zt

/*
 * Builds the busy overlay in code and fades it with tweens on its own node. Instance() finds or
 * makes the tree, Show() blocks the pointer and raises the alpha, and Hide() undoes both and then
 * destroys the node. After Hide() the same loader ignores further Show() and Hide() calls.
 */
#include "ui/Loader.h"

#include <memory>

#include "platform/art/Theme.h"
#include "platform/engine/App.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Tween.h"
#include "ui/Layers.h"

namespace zt {

void SpinnerView::Update(float deltaTime) {
    // One full turn takes a second, so a frame of 0.05 s turns the ring by 18 degrees.
    if (spinner) spinner->localEulerAngles.z -= 360.f * deltaTime;
}

Loader& Loader::Instance() {
    App* app = App::Current();
    Node& persistent = app->PersistentRoot();
    for (auto& child : persistent.Children())
        if (auto* loader = child->GetComponent<Loader>(); loader && !child->DestroyPending()) return *loader;

    Node* root = persistent.CreateChild("[ LoaderView ]");
    root->Stretch();
    root->AddComponent<Canvas>(Layers::kLoaderLayer);
    auto* view = root->AddComponent<SpinnerView>();
    // Starts invisible and lets taps through, so a loader that was made but not yet shown has no
    // effect on the screen.
    view->canvasGroup = root->AddComponent<CanvasGroup>(0.f);
    view->canvasGroup->blocksRaycasts = false;
    root->AddComponent<Image>(Theme::Colors::ScrimLight);

    Node* card = root->CreateChild("Card");
    card->sizeDelta = {420, 420};
    card->AddComponent<Image>(Theme::Colors::Surface)->cornerRadius = 48;
    Node* ring = card->CreateChild("Spinner");
    ring->sizeDelta = {160, 160};
    ring->anchoredPosition = {0, 40};
    auto* ringImage = ring->AddComponent<Image>(Theme::Colors::Primary);
    ringImage->type = ImageType::Filled;
    ringImage->fillMethod = FillMethod::Radial360;
    // The radius of 80 is half of 160, which makes a disc; the missing quarter is what makes its
    // turning visible.
    ringImage->fillAmount = 0.75f;
    ringImage->cornerRadius = 80;
    view->spinner = ring;
    Node* text = card->CreateChild("Status");
    text->anchoredPosition = {0, -130};
    text->sizeDelta = {380, 80};
    view->loadingText = text->AddComponent<Label>("", Theme::Fonts::Caption, Theme::Colors::TextSecondary);
    text->SetActive(false);

    auto* loader = root->AddComponent<Loader>();
    loader->view_ = view;
    return *loader;
}

void Loader::Show(const std::string& text) {
    if (hiding_) return;
    App* app = App::Current();
    view_->canvasGroup->blocksRaycasts = true;
    // Stops an earlier fade first, so that two tweens don't pull the alpha both ways.
    app->Tweens().Kill(node());
    app->Tweens().Fade(view_->canvasGroup, 1.f, 0.2f);
    if (Utf8Length(text) > 1) {
        view_->loadingText->text = text;
        view_->loadingText->node()->SetActive(true);
    }
}

void Loader::Hide() {
    if (hiding_) return;
    hiding_ = true;
    App* app = App::Current();
    Node* self = node();
    view_->canvasGroup->blocksRaycasts = false;
    app->Tweens().Kill(self);
    // The delay starts when the fade ends, so the node is destroyed about 0.3 s after the call.
    app->Tweens().Fade(view_->canvasGroup, 0.f, 0.2f).OnComplete([self] {
        App::Current()->Tweens().Delay(self, 0.1f).OnComplete([self] { self->Destroy(); });
    });
}

}  // namespace zt

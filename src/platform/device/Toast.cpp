/*
 * Shows text notices one at a time on an overlay node that is created once under the app's
 * persistent root. A non-empty current_ is what marks a notice as showing, so Enqueue either
 * starts the text at once through Begin or queues it. Begin sizes the pill and restarts the clock,
 * and Update then drives the group's alpha from elapsed_ through fade-in, hold and fade-out. When
 * a notice ends, Update starts the next queued one or, on its following call, switches itself off.
 */
#include "platform/device/Toast.h"

#include <algorithm>
#include <cmath>

#include "platform/art/Theme.h"
#include "platform/engine/App.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"

namespace zt {
namespace {

constexpr float kBottomOffset = 300;  // above a tab bar
constexpr float kFontSize = Theme::Fonts::Caption + 4;
constexpr float kPaddingX = 56;
constexpr float kPaddingY = 30;
constexpr float kMaxWidthShare = 0.86f;

}  // namespace

Toast& Toast::Instance(App& app) {
    Node& root = app.PersistentRoot();
    if (Node* existing = root.Find("[ Toast ]"))
        if (auto* toast = existing->GetComponent<Toast>()) return *toast;
    Node* overlay = root.CreateChild("[ Toast ]");
    overlay->Stretch();
    overlay->AddComponent<Canvas>(kSortingOrder);
    return *overlay->AddComponent<Toast>();
}

void Toast::Show(const std::string& text) {
    if (App* app = App::Current()) Instance(*app).Enqueue(text);
}

void Toast::Awake() {
    group_ = node()->AddComponent<CanvasGroup>(0.f);
    group_->blocksRaycasts = false;
    group_->interactable = false;
    pill_ = node()->CreateChild("Pill");
    pill_->SetAnchors({0.5f, 0}, {0.5f, 0}, {0.5f, 0});
    pill_->anchoredPosition = {0, kBottomOffset};
    auto* background = pill_->AddComponent<Image>(Theme::Colors::ToastBackground);
    background->raycastTarget = false;
    Node* text = pill_->CreateChild("Text");
    text->Stretch();
    // The negative size insets the stretched label by the padding on each side, matching the
    // padding Begin adds around its text estimate.
    text->sizeDelta = {-2 * kPaddingX, -2 * kPaddingY};
    label_ = text->AddComponent<Label>("", kFontSize, Theme::Colors::TextOnDark);
    label_->wrap = true;
    pill_->SetActive(false);
}

void Toast::Enqueue(const std::string& text) {
    // Empty text must be refused, since an empty current_ means nothing is showing.
    if (text.empty()) return;
    if (!Showing()) {
        Begin(text);
        return;
    }
    // Past the limit the longest-waiting notice goes first; the one on screen is not in the queue
    // and stays.
    queue_.push_back(text);
    while (queue_.size() > kMaxQueued) queue_.pop_front();
}

void Toast::Begin(const std::string& text) {
    current_ = text;
    elapsed_ = 0;
    // Size the pill to the text: the renderer wraps at the width, so estimate it from the character count (DejaVu
    // averages a little over half an em per character) and let long notices take more lines.
    float canvasWidth = node()->Size().x;
    // On a 1080-wide canvas this is 1080 * 0.86 - 112 = 816.8; the floor of 200 keeps the division
    // below sound on tiny canvases.
    float maxInner = std::max(200.f, canvasWidth * kMaxWidthShare - 2 * kPaddingX);
    float textWidth = static_cast<float>(Utf8Length(text)) * kFontSize * 0.56f;
    float inner = std::min(maxInner, textWidth + kFontSize);
    // An estimated width of 2000 against 816.8 gives 2.45, so three lines; each line break in the
    // text then adds one more.
    int lines = std::max(1, static_cast<int>(std::ceil(textWidth / maxInner)));
    lines += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    float height = lines * kFontSize * 1.2f + 2 * kPaddingY;
    pill_->sizeDelta = {inner + 2 * kPaddingX, height};
    pill_->GetComponent<Image>()->cornerRadius = std::min(height / 2, Theme::Radius::Pill);
    label_->text = text;
    pill_->SetActive(true);
    group_->alpha = 0;
    // Update turns itself off when idle, so every notice has to turn it on again.
    SetUpdateEnabled(true);
}

void Toast::Update(float deltaTime) {
    if (!Showing()) {
        SetUpdateEnabled(false);
        return;
    }
    elapsed_ += deltaTime;
    if (elapsed_ < kFadeIn) {
        group_->alpha = elapsed_ / kFadeIn;
    } else if (elapsed_ < kFadeIn + kHold) {
        group_->alpha = 1;
    } else if (elapsed_ < kFadeIn + kHold + kFadeOut) {
        // At 2.35 seconds the fade is 0.15 into its 0.3, giving an alpha of 0.5.
        group_->alpha = 1 - (elapsed_ - kFadeIn - kHold) / kFadeOut;
    } else {
        group_->alpha = 0;
        current_.clear();
        pill_->SetActive(false);
        if (!queue_.empty()) {
            // Copied out because pop_front destroys the element that Begin would otherwise be
            // reading by reference.
            std::string next = queue_.front();
            queue_.pop_front();
            Begin(next);
        }
    }
}

}  // namespace zt

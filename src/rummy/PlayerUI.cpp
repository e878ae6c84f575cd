/*
 * Builds a seat's panel as a tree of nodes and then updates it in place through the pointers that
 * Create stores on the component. Create has to come first, since the other methods use those
 * pointers without checking them. The component itself remembers the last score, which others read
 * back, and whether the ring is shown, so that a fade starts only on a change.
 */
#include "rummy/PlayerUI.h"

#include "platform/art/ShapeArt.h"
#include "platform/art/Theme.h"
#include "platform/engine/App.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Tween.h"
#include "rummy/TableLayout.h"
#include "rummy/rules/TableConstants.h"
#include "ui/Widgets.h"

namespace Rummy {

PlayerUI* PlayerUI::Create(zt::Node* parent, const std::string& name, zt::Vec2 position) {
    zt::Node* panel = parent->CreateChild(name);
    panel->SetAnchors({0, 0}, {0, 0}, {0.5F, 0.5F});
    panel->anchoredPosition = position;
    panel->SetSize(TableLayout::kPanelSize);
    zt::ui::AddRoundedPanel(panel, zt::Theme::CardTable::Shade, 36)->raycastTarget = false;
    auto* ui = panel->AddComponent<PlayerUI>();

    zt::Node* ring = panel->CreateChild("Timer");
    ring->anchoredPosition = {-95, 0};
    ring->SetSize({136, 136});
    ui->timerFill = ring->AddComponent<zt::Image>(zt::ShapeArt::Ring(256, 0.14F), zt::Theme::Colors::Accent);
    ui->timerFill->type = zt::ImageType::Filled;
    ui->timerFill->fillMethod = zt::FillMethod::Radial360;
    ui->timerFill->raycastTarget = false;
    // Transparent to match timerShown_, which starts as false; the first call with Running is then
    // a change and fades the ring in.
    ui->timerFill->color = ui->timerFill->color.WithAlpha(0);

    zt::Node* backdrop = panel->CreateChild("AvatarBackdrop");
    backdrop->anchoredPosition = {-95, 0};
    backdrop->SetSize({112, 112});
    ui->avatarBackdrop = backdrop->AddComponent<zt::Image>(zt::ShapeArt::Circle(), zt::Theme::Colors::SurfaceAlt);
    ui->avatarBackdrop->raycastTarget = false;
    zt::Node* avatarNode = backdrop->CreateChild("Avatar");
    avatarNode->Stretch();
    ui->avatar = avatarNode->AddComponent<zt::Image>(zt::Color::Clear());
    ui->avatar->raycastTarget = false;
    ui->avatar->preserveAspect = true;

    ui->nameLabel =
        zt::ui::MakeLabel(panel, "Name", "", 32.0F, zt::Theme::Colors::TextOnDark, {60, 30}, {190, 50},
                          zt::ui::TextStyle{.align = zt::TextAlign::Left, .shrinkToFit = true, .wrap = false});
    ui->scoreLabel = zt::ui::MakeLabel(panel, "Score", "0 / 0", 28.0F, zt::Theme::Colors::Accent, {60, -12}, {190, 40},
                                       zt::ui::TextStyle{.align = zt::TextAlign::Left});

    zt::Node* sliderBack = panel->CreateChild("SliderBack");
    sliderBack->anchoredPosition = {60, -48};
    sliderBack->SetSize({180, 12});
    auto* back = sliderBack->AddComponent<zt::Image>(zt::Theme::CardTable::SliderTrack);
    back->cornerRadius = 6;
    back->raycastTarget = false;
    zt::Node* sliderFill = sliderBack->CreateChild("Fill");
    sliderFill->Stretch();
    ui->slider = sliderFill->AddComponent<zt::Image>(zt::Theme::Colors::Success);
    ui->slider->type = zt::ImageType::Filled;
    ui->slider->fillMethod = zt::FillMethod::Horizontal;
    ui->slider->fillAmount = 0;
    ui->slider->raycastTarget = false;
    return ui;
}

void PlayerUI::InitPlayerUI(const std::string& name) {
    nameLabel->text = name;
    SetScore(0, 0);
    // On a fresh panel this only fills the ring, as it is already hidden; on a reused one it also
    // fades out a ring left running.
    ShowTimer(Timer::Stopped, 1.0F);
}

void PlayerUI::SetAvatar(zt::SpritePtr picture, zt::Color backdropColor) {
    avatar->sprite = std::move(picture);
    // Tests the member, because `picture` was moved from above. Without a sprite the image turns
    // clear, so that the backdrop shows instead of a white square.
    avatar->color = avatar->sprite ? zt::Color::White() : zt::Color::Clear();
    avatarBackdrop->color = backdropColor;
}

void PlayerUI::SetScore(int score, int pointsToWin) {
    score_ = score;
    // A score without a target (every mode but the pools) is shown alone, never as "47 / 0".
    scoreLabel->text = std::to_string(score) + (pointsToWin > 0 ? " / " + std::to_string(pointsToWin) : "");
    // The casts keep the fraction: 47 of 101 fills about 0.47, where integer division would give
    // 0. Without a target the bar stays empty and nothing is divided by zero.
    slider->fillAmount = pointsToWin > 0 ? static_cast<float>(score) / static_cast<float>(pointsToWin) : 0.0F;
}

void PlayerUI::ShowTimer(Timer timer, float fill) {
    // Written on each call, while the fade below starts only when the shown state flips, so
    // frequent calls do not restart it.
    timerFill->fillAmount = fill;
    const bool running = timer == Timer::Running;
    if (running == timerShown_) return;
    timerShown_ = running;
    if (zt::App* app = zt::App::Current()) {
        app->Tweens().Fade(timerFill, running ? 1.0F : 0.0F, TableLayout::QUICK_ANIM_TIME);
    }
}

}  // namespace Rummy

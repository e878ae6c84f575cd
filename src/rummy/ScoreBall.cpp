/*
 * Builds a round score disc and animates it through the app's tweens, and also spawns short-lived
 * bubbles that carry points into such a disc. A disc starts inactive at 0; setting a score
 * activates its node, while adding to the score leaves the active state alone. A bubble adds its
 * points only on landing, so the shown total follows the animation.
 */
#include "rummy/ScoreBall.h"

#include "platform/art/ShapeArt.h"
#include "platform/art/Theme.h"
#include "platform/engine/App.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Tween.h"

namespace Rummy {

ScoreBall ScoreBall::Make(zt::Node* parent, const std::string& name, zt::Vec2 position, float size) {
    ScoreBall ball;
    ball.node = parent->CreateChild(name);
    ball.node->SetAnchors({0, 0}, {0, 0}, {0.5F, 0.5F});
    ball.node->anchoredPosition = position;
    ball.node->SetSize({size, size});
    auto* image = ball.node->AddComponent<zt::Image>(zt::ShapeArt::Circle(), zt::Theme::Colors::Accent);
    image->raycastTarget = false;
    zt::Node* textNode = ball.node->CreateChild("Text");
    textNode->Stretch();
    // The font size follows the diameter: a ball of 100 units gets text of size 42.
    ball.text = textNode->AddComponent<zt::Label>("0", size * 0.42F, zt::Theme::Colors::TextPrimary);
    ball.text->bold = true;
    ball.node->SetActive(false);
    return ball;
}

void ScoreBall::Show() {
    // Setting the score also activates the node, which Make and Hide leave inactive; the zero
    // scale then gives the pop-in its starting point.
    SetScore(0);
    node->localScale = {0, 0, 1};
    if (zt::App* app = zt::App::Current()) app->Tweens().Scale(node, 1.0F, 0.5F);
}

void ScoreBall::Hide() {
    node->localScale = {0, 0, 1};
    node->SetActive(false);
}

void ScoreBall::SetScore(int n) {
    points = n;
    text->text = std::to_string(n);
    node->SetActive(true);
}

void ScoreBall::AddScore(int n) {
    points += n;
    text->text = std::to_string(points);
}

void ScoreBall::FlyTo(zt::Vec2 to, float time, std::function<void()> onArrived) {
    zt::App::Current()->Tweens().MoveAnchored(node, to, time).OnComplete(std::move(onArrived));
}

void FlyPointsInto(ScoreBall& ball, zt::Node* parent, zt::Vec2 from, int points) {
    zt::Node* bubble = parent->CreateChild("CircleBG");
    bubble->SetAnchors({0, 0}, {0, 0}, {0.5F, 0.5F});
    bubble->anchoredPosition = from;
    bubble->SetSize({70, 70});
    bubble->AddComponent<zt::Image>(zt::ShapeArt::Circle(), zt::Theme::Colors::Accent)->raycastTarget = false;
    zt::Node* text = bubble->CreateChild("Text");
    text->Stretch();
    text->AddComponent<zt::Label>(std::to_string(points), 32.0F, zt::Theme::Colors::TextPrimary)->bold = true;
    bubble->localScale = {0.6F, 0.6F, 1};
    // The target is read once, so a ball that moves during the flight is not followed. The
    // callbacks keep `ball` by reference, so it must stay alive until the bubble lands.
    const zt::Vec2 target = ball.node->anchoredPosition;
    zt::App::Current()
        ->Tweens()
        .MoveAnchored(bubble, bubble->anchoredPosition + zt::Vec2{0, 150}, 0.5F)
        .OnComplete([bubble, target, &ball, points] {
            zt::App* current = zt::App::Current();
            current->Tweens().Scale(bubble, 1.0F, 1.0F);
            current->Tweens().MoveAnchored(bubble, target, 1.0F).OnComplete([bubble, &ball, points] {
                ball.AddScore(points);
                bubble->Destroy();
            });
        });
}

}  // namespace Rummy

#include "rummy/RoundEndScreen.h"

#include <nlohmann/json.hpp>

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/Constants.h"
#include "core/models/Match.h"
#include "platform/art/ShapeArt.h"
#include "platform/art/Theme.h"
#include "platform/engine/App.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Tween.h"
#include "platform/log/Log.h"
#include "rummy/CardsAreaLayout.h"
#include "rummy/FullscreenTextMessage.h"
#include "rummy/GameManager.h"
#include "rummy/ObjectBobbing.h"
#include "rummy/PlayerUI.h"
#include "rummy/SoundManager.h"
#include "rummy/TableLayout.h"
#include "rummy/rules/Card.h"
#include "rummy/rules/RoundScore.h"
#include "rummy/rules/TableConstants.h"
#include "ui/Widgets.h"

namespace Rummy {

namespace {

using zt::Vec2;

// The match's `winner` entries are ids (or, from some servers, records with an `_id`).
std::optional<std::string> FirstWinner(const zt::MatchData& match) {
    if (!match.winner || match.winner->empty()) return std::nullopt;
    const auto parsed = nlohmann::json::parse(match.winner->front().text, nullptr, false);
    if (parsed.is_string()) return parsed.get<std::string>();
    if (parsed.is_object() && parsed.contains("_id") && parsed["_id"].is_string()) {
        return parsed["_id"].get<std::string>();
    }
    return std::nullopt;
}

zt::Task<std::optional<std::string>> LoadWinnerFromServer(std::string matchId) {
    std::optional<zt::Match> match = co_await zt::APIServices::Instance().GetAsync<zt::Match>(
        std::string{zt::APIEndpoints::getMatch} + matchId, std::nullopt, true);
    if (!match || !match->success || !match->data) co_return std::nullopt;
    co_return FirstWinner(*match->data);
}

ScoreBall MakeBall(zt::Node* parent, const std::string& name, Vec2 position, float size) {
    ScoreBall ball;
    ball.node = parent->CreateChild(name);
    ball.node->SetAnchors({0, 0}, {0, 0}, {0.5F, 0.5F});
    ball.node->anchoredPosition = position;
    ball.node->SetSize({size, size});
    auto* image = ball.node->AddComponent<zt::Image>(zt::ShapeArt::Circle(), zt::Theme::Colors::Accent);
    image->raycastTarget = false;
    zt::Node* textNode = ball.node->CreateChild("Text");
    textNode->Stretch();
    ball.text = textNode->AddComponent<zt::Label>("0", size * 0.42F, zt::Theme::Colors::TextPrimary);
    ball.text->bold = true;
    ball.node->SetActive(false);
    return ball;
}

}  // namespace

void ScoreBall::Show() {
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

RoundEndScreen* RoundEndScreen::Create(zt::Node* parent) {
    zt::Node* node = parent->CreateChild("RoundEndScreen");
    node->Stretch();
    auto* backdrop = node->AddComponent<zt::Image>(zt::Theme::CardTable::RoundEndBackdrop);
    backdrop->raycastTarget = true;
    auto* screen = node->AddComponent<RoundEndScreen>();

    zt::Label* title =
        zt::ui::MakeLabel(node, "Title", "ROUND OVER", zt::Theme::Fonts::Title, zt::Theme::Colors::Accent,
                          TableLayout::FromCanvas({960, 1035}), {1200, 90}, zt::ui::TextStyle{zt::ui::Weight::Bold});
    title->node()->AddComponent<ObjectBobbing>()->heightFactor = 6.0F;

    for (int seat = 0; seat < 2; ++seat) {
        zt::Node* panel = node->CreateChild(seat == 0 ? "PlayerArea" : "EnemyArea");
        panel->SetAnchors({0, 0}, {0, 0}, {0.5F, 0.5F});
        panel->anchoredPosition = TableLayout::kAreaPanel[seat];
        panel->SetSize({220, 300});
        zt::Node* avatar = panel->CreateChild("Avatar");
        avatar->anchoredPosition = {0, 60};
        avatar->SetSize({130, 130});
        screen->avatars[seat] = avatar->AddComponent<zt::Image>(zt::ShapeArt::Circle(), zt::Theme::Colors::SurfaceAlt);
        screen->names[seat] = zt::ui::MakeLabel(panel, "Name", "", 30.0F, zt::Theme::Colors::TextOnDark, {0, -30},
                                                {220, 50}, zt::ui::TextStyle{.shrinkToFit = true});
        screen->scores[seat] = zt::ui::MakeLabel(panel, "Score", "0", 40.0F, zt::Theme::Colors::Accent, {0, -80},
                                                 {220, 50}, zt::ui::TextStyle{zt::ui::Weight::Bold});
        const Vec2 ballAt = TableLayout::kScoreBall[seat];
        screen->balls[seat] = MakeBall(node, seat == 0 ? "PlayerBall" : "EnemyBall", ballAt, 120);
        screen->ballHome_[seat] = ballAt;
    }
    // Why the round ended (when it was not a declaration) and the prize the server paid.
    screen->detailLabel = zt::ui::MakeLabel(node, "Detail", "", 44.0F, zt::Theme::Colors::TextOnDark,
                                            TableLayout::FromCanvas(TableLayout::kRoundEndDetail), {1600, 80},
                                            zt::ui::TextStyle{zt::ui::Weight::Bold});
    screen->meetingBall = MakeBall(node, "PointsMeetTransformPoint", TableLayout::kMeetingPoint, 170);
    screen->meetingHome_ = TableLayout::kMeetingPoint;
    node->SetActive(false);
    return screen;
}

RoundEndScreen* RoundEndScreen::Instance() {
    zt::App* app = zt::App::Current();
    return app != nullptr ? app->FindService<RoundEndScreen>() : nullptr;
}

void RoundEndScreen::Awake() {
    if (zt::App* app = zt::App::Current()) app->RegisterService<RoundEndScreen>(this);
    if (!loadRecordedWinner) loadRecordedWinner = LoadWinnerFromServer;
}

void RoundEndScreen::OnDestroy() {
    zt::App* app = zt::App::Current();
    if (app != nullptr && app->FindService<RoundEndScreen>() == this) app->UnregisterService(this);
}

bool RoundEndScreen::Showing() const {
    return node()->ActiveSelf();
}

void RoundEndScreen::EndRound(GameManager& manager) {
    node()->SetActive(true);
    detailText_.clear();
    if (detailLabel != nullptr) detailLabel->text.clear();
    // The cards are drawn above the screen's backdrop while it shows.
    cardsLayer_ = manager.cardViews().empty() ? nullptr : manager.cardViews().front()->node()->Parent();
    if (cardsLayer_ != nullptr && cardsLayer_->Parent() != node()) {
        savedLayerParent_ = cardsLayer_->Parent();
        cardsLayer_->SetParent(node());
        cardsLayer_->SetSiblingIndex(1);
    }
    // Only the two hands are laid out; the piles' cards leave the table.
    const CardTable* table = manager.table();
    for (CardView* view : manager.cardViews()) {
        const CardHolder* holder = view->card() != nullptr ? view->card()->GetHolder() : nullptr;
        if (table != nullptr && holder != &table->playerHand && holder != &table->opponentHand) {
            view->node()->SetActive(false);
        }
    }
    for (auto& seat : areaCards_) {
        for (auto& row : seat) row.clear();
    }
    gaps_[0] = gaps_[1] = 0;
    node()->StopAllRoutines();
    node()->StartRoutine(Sequence(&manager));
}

void RoundEndScreen::Hide() {
    node()->StopAllRoutines();
    for (ScoreBall& ball : balls) ball.Hide();
    meetingBall.Hide();
    if (cardsLayer_ != nullptr && savedLayerParent_ != nullptr) {
        cardsLayer_->SetParent(savedLayerParent_);
        cardsLayer_->SetAsLastSibling();
    }
    savedLayerParent_ = nullptr;
    node()->SetActive(false);
}

zt::Task<void> RoundEndScreen::LayRow(GameManager* manager, const std::vector<Card*>& cards, Vec2 origin, int seat,
                                      int row) {
    const float scale = TableLayout::kAreaScale;
    const std::vector<AreaSlot> slots = CardsAreaLayout::LayoutRow(cards, TableLayout::kAreaGapWidth, scale);
    for (const AreaSlot& slot : slots) {
        if (slot.card == nullptr) {
            ++gaps_[seat];
            continue;
        }
        slot.card->NormalColorCard();
        areaCards_[seat][row].push_back(slot.card);
        if (CardView* view = manager->ViewOf(slot.card)) {
            view->ForceFaceUp(true);
            view->node()->SetActive(true);
            view->MoveCard(CardPose{origin + Vec2{slot.x, 0}, scale, 0}, TableLayout::DEAL_ANIM_TIME, Facing::Up);
        }
        if (auto* sound = SoundManager::Instance()) sound->PlayPickCardSound();
        co_await zt::Wait(0.1);
    }
}

zt::Task<void> RoundEndScreen::CountDeadwood(GameManager* manager, int seat) {
    ScoreBall& ball = balls[seat];
    ball.Show();
    zt::App* app = zt::App::Current();
    for (Card* card : areaCards_[seat][1]) {
        CardView* view = manager->ViewOf(card);
        if (view == nullptr) continue;
        view->Jump(4.0F, 1.0F);
        // A small bubble with the card's points rises from the card and flies to the area's ball.
        zt::Node* bubble = node()->CreateChild("CircleBG");
        bubble->SetAnchors({0, 0}, {0, 0}, {0.5F, 0.5F});
        bubble->anchoredPosition = view->targetPose().position;
        bubble->SetSize({70, 70});
        bubble->AddComponent<zt::Image>(zt::ShapeArt::Circle(), zt::Theme::Colors::Accent)->raycastTarget = false;
        zt::Node* text = bubble->CreateChild("Text");
        text->Stretch();
        const int points = card->GetCardPointsValue();
        text->AddComponent<zt::Label>(std::to_string(points), 32.0F, zt::Theme::Colors::TextPrimary)->bold = true;
        bubble->localScale = {0.6F, 0.6F, 1};
        const Vec2 target = ball.node->anchoredPosition;
        app->Tweens()
            .MoveAnchored(bubble, bubble->anchoredPosition + Vec2{0, 150}, 0.5F)
            .OnComplete([bubble, target, &ball, points] {
                zt::App* current = zt::App::Current();
                current->Tweens().Scale(bubble, 1.0F, 1.0F);
                current->Tweens().MoveAnchored(bubble, target, 1.0F).OnComplete([bubble, &ball, points] {
                    ball.AddScore(points);
                    bubble->Destroy();
                });
            });
        co_await zt::Wait(0.5);
    }
}

void RoundEndScreen::FlyBall(ScoreBall& ball, Vec2 to, float time, std::function<void()> onArrived) {
    zt::App* app = zt::App::Current();
    app->Tweens().MoveAnchored(ball.node, to, time).OnComplete(std::move(onArrived));
}

zt::Task<void> RoundEndScreen::Sequence(GameManager* manager) {
    // Ask the server who won while the cards are laid out.
    bool winnerLoaded = false;
    std::optional<std::string> recordedWinner;
    node()->StartRoutine(
        [](RoundEndScreen* self, std::string matchId, bool* done, std::optional<std::string>* out) -> zt::Task<void> {
            if (self->loadRecordedWinner && !matchId.empty()) *out = co_await self->loadRecordedWinner(matchId);
            *done = true;
        }(this, manager->MatchID, &winnerLoaded, &recordedWinner));

    const CardTable& table = *manager->table();
    const std::vector<Player>& players = manager->playerList();
    const Hand* hands[2] = {&table.playerHand, &table.opponentHand};
    for (int seat = 0; seat < 2; ++seat) {
        const PlayerUI* ui = seat < static_cast<int>(players.size()) ? players[seat].playerUI : nullptr;
        names[seat]->text = seat < static_cast<int>(players.size()) ? players[seat].name : std::string{};
        scores[seat]->text = std::to_string(ui != nullptr ? ui->score() : 0);
        if (ui != nullptr && ui->avatar->sprite) avatars[seat]->sprite = ui->avatar->sprite;
    }
    for (int seat = 0; seat < 2; ++seat) {
        co_await LayRow(manager, hands[seat]->GetSequencedCards(), TableLayout::kMeldArea[seat], seat, 0);
        co_await LayRow(manager, hands[seat]->GetNotSequencedCards(), TableLayout::kDeadwoodArea[seat], seat, 1);
    }
    co_await zt::Wait(0.5);

    // The winner: the server's record when it has one, else the seat whose turn it was.
    for (double waited = 0; !winnerLoaded && waited < 5.0; waited += 0.1) co_await zt::Wait(0.1);
    std::optional<int> winnerSeat = manager->roundWinner();
    outcome_ = RoundOutcome{};
    outcome_.reason = "round_end";
    outcome_.winnerSource = "turn";
    if (recordedWinner) {
        if (auto seat = manager->round()->SeatOf(*recordedWinner)) {
            winnerSeat = *seat;
            outcome_.winnerSource = "match";
        } else {
            zt::Log::Warning("Rummy round end: the recorded winner " + *recordedWinner + " is neither seat");
        }
    }
    const int winner = winnerSeat.value_or(RoundState::kLocalSeat);
    const int loser = 1 - winner;
    outcome_.winnerSeat = winner;

    co_await CountDeadwood(manager, winner);
    co_await CountDeadwood(manager, loser);
    co_await zt::Wait(1.5);

    const int a = RoundScore::SumPoints(areaCards_[winner][1]);
    const int b = RoundScore::SumPoints(areaCards_[loser][1]);
    balls[winner].SetScore(a);
    balls[loser].SetScore(b);
    totalScore_ = RoundScore::CalculatePoints(a, b, manager->round()->winType());
    const Player* winnerPlayer = winner < static_cast<int>(players.size()) ? &players[winner] : nullptr;
    std::string winnerName = winnerPlayer != nullptr && winnerPlayer->username && !winnerPlayer->username->empty()
                                 ? *winnerPlayer->username
                                 : (winner == RoundState::kLocalSeat ? "You" : "Opponent");
    winnerText_ = winnerName + " Won";
    if (fullscreenMessage != nullptr) fullscreenMessage->ShowText(winnerText_, 5.0F);
    const EndReason reason = manager->round()->endReason();
    std::string detail = RoundScore::EndReasonText(reason);
    const std::string prize = RoundScore::PrizeText(manager->prize().value_or(0));
    if (!prize.empty()) detail += (detail.empty() ? "" : "  ·  ") + prize;
    detailText_ = detail;
    if (detailLabel != nullptr) detailLabel->text = detail;
    outcome_.endReason = std::string{EndReasonWire(reason)};
    outcome_.prize = manager->prize().value_or(0);
    PlayerUI* winnerUI = winnerPlayer != nullptr ? winnerPlayer->playerUI : nullptr;
    const int newScore = (winnerUI != nullptr ? winnerUI->score() : 0) + totalScore_;
    if (winnerUI != nullptr) winnerUI->SetScore(newScore, manager->bid().pointsToWin);
    outcome_.totalScore = totalScore_;
    for (int seat = 0; seat < 2; ++seat) {
        const PlayerUI* ui = seat < static_cast<int>(players.size()) ? players[seat].playerUI : nullptr;
        outcome_.scores[seat] = ui != nullptr ? ui->score() : (seat == winner ? newScore : 0);
    }
    if (auto* sound = SoundManager::Instance()) sound->PlayGetMedalSound();

    // Both totals fly to the meeting point; its ball then carries the round's points to the winner's score.
    int arrived = 0;
    for (int seat : {winner, loser}) {
        zt::App::Current()->Tweens().Scale(balls[seat].node, 1.0F, 1.0F);
        FlyBall(balls[seat], meetingHome_, 1.5F, [this, seat, &arrived, winner, newScore] {
            balls[seat].Hide();
            if (++arrived % 2 != 0) return;
            meetingBall.SetScore(totalScore_);
            meetingBall.node->localScale = {1, 1, 1};
            const Vec2 to = TableLayout::kAreaPanel[winner] + Vec2{0, -80};
            FlyBall(meetingBall, to, 1.0F, [this, winner, newScore] {
                scores[winner]->text = std::to_string(newScore);
                meetingBall.Hide();
            });
        });
    }
    co_await zt::Wait(3.0);

    const int bonus = manager->bid().bonusPoints;
    if (bonus > 0) {
        if (winnerUI != nullptr) winnerUI->SetScore(winnerUI->score() + bonus, manager->bid().pointsToWin);
        outcome_.scores[winner] += bonus;
        if (fullscreenMessage != nullptr) fullscreenMessage->ShowText(RoundScore::BonusMessage(bonus), 2.0F);
    }
    co_await zt::Wait(3.0);

    onRoundScored.Emit(outcome_);
    if (!returnToMainMenu) co_return;
    Hide();
    manager->CloseThisGame();
    if (zt::App* app = zt::App::Current()) app->Scenes().LoadScene(static_cast<int>(zt::Scenes::MainMenu));
}

}  // namespace Rummy

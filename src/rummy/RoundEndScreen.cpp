/*
 * Plays the end of a round as one coroutine: both hands are laid out as melds and deadwood, the
 * deadwood is counted into score balls, the winner is named and the points fly to the winner's
 * score. EndRound borrows the table's card layer and starts Sequence; Hide stops it and gives the
 * layer back. A single game then adds its bonus and leaves the table, while a match goes on to the
 * standings, which lead to the next deal or to the match's end. The steps share areaCards_,
 * totalScore_ and outcome_, so their order matters.
 */
#include "rummy/RoundEndScreen.h"

#include <algorithm>
#include <cmath>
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
#include "rummy/ScoreBall.h"
#include "rummy/SoundManager.h"
#include "rummy/TableLayout.h"
#include "rummy/rules/Card.h"
#include "rummy/rules/MatchState.h"
#include "rummy/rules/RoundScore.h"
#include "rummy/rules/TableConstants.h"
#include "ui/Widgets.h"

namespace Rummy {

namespace {

using zt::Vec2;

// The match's `winner` entries are ids (or, from some servers, records with an `_id`).
std::optional<std::string> FirstWinner(const zt::MatchData& match) {
    if (!match.winner || match.winner->empty()) return std::nullopt;
    // Exceptions are turned off, so text that is not JSON gives a discarded value, which is
    // neither a string nor an object and ends as no winner. A quoted id parses to a string, a bare
    // word does not parse.
    const auto parsed = nlohmann::json::parse(match.winner->front().text, nullptr, false);
    if (parsed.is_string()) return parsed.get<std::string>();
    if (parsed.is_object() && parsed.contains("_id") && parsed["_id"].is_string()) {
        return parsed["_id"].get<std::string>();
    }
    return std::nullopt;
}

// The id is taken by value because the coroutine can outlive the caller's string while it waits
// for the answer.
zt::Task<std::optional<std::string>> LoadWinnerFromServer(std::string matchId) {
    std::optional<zt::Match> match = co_await zt::APIServices::Instance().GetAsync<zt::Match>(
        std::string{zt::APIEndpoints::getMatch} + matchId, std::nullopt, true);
    // A failed request looks the same as a match without a winner, and ChooseWinner then keeps the
    // seat the manager names.
    if (!zt::Succeeded(match)) co_return std::nullopt;
    co_return FirstWinner(*match->data);
}

}  // namespace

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

    for (int seat = 0; seat < 2; ++seat) screen->BuildSeat(seat);
    // Why the round ended (when it was not a declaration) and the prize the server paid.
    screen->detailLabel = zt::ui::MakeLabel(node, "Detail", "", 44.0F, zt::Theme::Colors::TextOnDark,
                                            TableLayout::FromCanvas(TableLayout::kRoundEndDetail), {1600, 80},
                                            zt::ui::TextStyle{zt::ui::Weight::Bold});
    screen->meetingBall = ScoreBall::Make(node, "PointsMeetTransformPoint", TableLayout::kMeetingPoint, 170);
    screen->meetingHome_ = TableLayout::kMeetingPoint;

    // Built after the seats, the detail and the balls, so that the standings come later among the
    // siblings and cover them.
    screen->BuildStandings();
    node->SetActive(false);
    return screen;
}

// Seat 0 is the local side and seat 1 the opponent, as in all the per-seat arrays here. The ball
// hangs on the screen and not on the panel, so that both balls fly to the shared meeting point in
// the same coordinates.
void RoundEndScreen::BuildSeat(int seat) {
    zt::Node* panel = node()->CreateChild(seat == 0 ? "PlayerArea" : "EnemyArea");
    panel->SetAnchors({0, 0}, {0, 0}, {0.5F, 0.5F});
    panel->anchoredPosition = TableLayout::kAreaPanel[seat];
    panel->SetSize({220, 300});
    zt::Node* avatar = panel->CreateChild("Avatar");
    avatar->anchoredPosition = {0, 60};
    avatar->SetSize({130, 130});
    avatars[seat] = avatar->AddComponent<zt::Image>(zt::ShapeArt::Circle(), zt::Theme::Colors::SurfaceAlt);
    names[seat] = zt::ui::MakeLabel(panel, "Name", "", 30.0F, zt::Theme::Colors::TextOnDark, {0, -30}, {220, 50},
                                    zt::ui::TextStyle{.shrinkToFit = true});
    scores[seat] = zt::ui::MakeLabel(panel, "Score", "0", 40.0F, zt::Theme::Colors::Accent, {0, -80}, {220, 50},
                                     zt::ui::TextStyle{zt::ui::Weight::Bold});
    const Vec2 ballAt = TableLayout::kScoreBall[seat];
    balls[seat] = ScoreBall::Make(node(), seat == 0 ? "PlayerBall" : "EnemyBall", ballAt, 120);
    ballHome_[seat] = ballAt;
}

void RoundEndScreen::BuildStandings() {
    // The standings, over everything else of the screen.
    standings = node()->CreateChildAt("Standings", TableLayout::kStandingsPanel, TableLayout::kStandingsSize);
    zt::ui::AddRoundedPanel(standings, zt::Theme::CardTable::StandingsPanel, 48)->raycastTarget = false;
    // Name and score each take half the row, placed a quarter of its width to either side of the
    // middle. A row 1000 wide gives a name box of 500 at -250 and a score box of 500 at 250.
    const float rowWidth = TableLayout::kStandingsSize.x - 160;
    standingsTitle =
        zt::ui::MakeLabel(standings, "Title", "", zt::Theme::Fonts::Title, zt::Theme::Colors::Accent,
                          {0, TableLayout::kStandingsTitleY}, {rowWidth, 90}, zt::ui::TextStyle{zt::ui::Weight::Bold});
    for (int seat = 0; seat < 2; ++seat) {
        const float y = TableLayout::kStandingsRowY[seat];
        standingsNames[seat] =
            zt::ui::MakeLabel(standings, seat == 0 ? "PlayerName" : "EnemyName", "", zt::Theme::Fonts::Heading,
                              zt::Theme::Colors::TextOnDark, {-rowWidth / 4, y}, {rowWidth / 2, 80},
                              zt::ui::TextStyle{.align = zt::TextAlign::Left, .shrinkToFit = true});
        standingsScores[seat] =
            zt::ui::MakeLabel(standings, seat == 0 ? "PlayerScore" : "EnemyScore", "", zt::Theme::Fonts::Heading,
                              zt::Theme::Colors::Accent, {rowWidth / 4, y}, {rowWidth / 2, 80},
                              zt::ui::TextStyle{zt::ui::Weight::Bold, zt::TextAlign::Right});
    }
    standingsLine = zt::ui::MakeLabel(standings, "Line", "", zt::Theme::Fonts::Heading, zt::Theme::Colors::TextOnDark,
                                      {0, TableLayout::kStandingsLineY}, {rowWidth, 80},
                                      zt::ui::TextStyle{.weight = zt::ui::Weight::Bold, .shrinkToFit = true});
    standingsNote =
        zt::ui::MakeLabel(standings, "Note", "", zt::Theme::Fonts::Caption, zt::Theme::Colors::TextMutedOnDark,
                          {0, TableLayout::kStandingsNoteY}, {rowWidth, 60}, zt::ui::TextStyle{.shrinkToFit = true});
    standings->SetActive(false);
}

RoundEndScreen* RoundEndScreen::Instance() {
    zt::App* app = zt::App::Current();
    return app != nullptr ? app->FindService<RoundEndScreen>() : nullptr;
}

void RoundEndScreen::Awake() {
    if (zt::App* app = zt::App::Current()) app->RegisterService<RoundEndScreen>(this);
    // A loader that is already set is kept, so another source for the winner can be put in before
    // Awake runs.
    if (!loadRecordedWinner) loadRecordedWinner = LoadWinnerFromServer;
}

void RoundEndScreen::OnDestroy() {
    zt::App* app = zt::App::Current();
    // Only its own registration is removed: if another screen has registered in the meantime,
    // Instance must go on finding that one.
    if (app != nullptr && app->FindService<RoundEndScreen>() == this) app->UnregisterService(this);
}

bool RoundEndScreen::Showing() const {
    return node()->ActiveSelf();
}

bool RoundEndScreen::StandingsShown() const {
    // The standings' own flag can stay true while the screen above them is hidden, so both are
    // asked.
    return Showing() && standings != nullptr && standings->ActiveSelf();
}

void RoundEndScreen::EndRound(GameManager& manager) {
    node()->SetActive(true);
    if (standings != nullptr) standings->SetActive(false);
    detailText_.clear();
    if (detailLabel != nullptr) detailLabel->text.clear();
    // The cards are drawn above the screen's backdrop while it shows.
    cardsLayer_ = manager.cardViews().empty() ? nullptr : manager.cardViews().front()->node()->Parent();
    // Skipped when the layer already hangs here, as on a second EndRound without Hide. Saving the
    // parent again would record this screen as the layer's home, and Hide could not give it back.
    if (cardsLayer_ != nullptr && cardsLayer_->Parent() != node()) {
        savedLayerParent_ = cardsLayer_->Parent();
        cardsLayer_->SetParent(node());
        // Index 1 puts the cards right after the title, the first child, and before the seats,
        // balls and standings, which therefore stay on top.
        cardsLayer_->SetSiblingIndex(1);
    }
    // Only the two hands are laid out; the piles' cards leave the table.
    const CardTable* table = manager.table();
    for (CardView* view : manager.cardViews()) {
        const CardHolder* holder = view->card() != nullptr ? view->card()->GetHolder() : nullptr;
        // A view without a card has a null holder, which matches neither hand, so it is hidden as
        // well.
        if (table != nullptr && holder != &table->playerHand && holder != &table->opponentHand) {
            view->node()->SetActive(false);
        }
    }
    // Cards left from an earlier round would be counted again by CountDeadwood and ScoreRound.
    for (auto& seat : areaCards_) {
        for (auto& row : seat) row.clear();
    }
    gaps_[0] = gaps_[1] = 0;
    // A sequence still running is stopped first, as two of them would write to the same balls,
    // rows and outcome.
    node()->StopAllRoutines();
    node()->StartRoutine(Sequence(&manager));
}

void RoundEndScreen::Hide() {
    // Stopped before the clean-up, so that no pending step shows a ball again or moves a card once
    // the layer has gone back.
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

// Lays one row card by card and records its cards in areaCards_, where row 0 holds melds and row 1
// deadwood. The pause after each card makes the caller's await last until the whole row is down.
zt::Task<void> RoundEndScreen::LayRow(GameManager* manager, const std::vector<Card*>& cards, Vec2 origin, int seat,
                                      int row) {
    const float scale = TableLayout::kAreaScale;
    const std::vector<AreaSlot> slots = CardsAreaLayout::LayoutRow(cards, TableLayout::kAreaGapWidth, scale);
    for (const AreaSlot& slot : slots) {
        // A slot without a card is a gap in the row: it is counted for the seat, but moves nothing
        // and costs no pause.
        if (slot.card == nullptr) {
            ++gaps_[seat];
            continue;
        }
        slot.card->NormalColorCard();
        // Recorded before the view is looked up, so a card without a view still counts in
        // ScoreRound although nothing is seen of it.
        areaCards_[seat][row].push_back(slot.card);
        if (CardView* view = manager->ViewOf(slot.card)) {
            view->ForceFaceUp(true);
            view->node()->SetActive(true);
            view->MoveCard(CardPose{origin + Vec2{slot.x, 0}, scale, 0}, TableLayout::DEAL_ANIM_TIME, Facing::Up);
        }
        if (auto* sound = SoundManager::Instance()) sound->PlayPickCardSound();
        co_await zt::Wait(0.1 * pace_);
    }
}

// Sends one bubble per deadwood card into the seat's ball. Each starts from the card's target pose
// and not its current place, since the card may still be moving or jumping. A seat without
// deadwood shows its ball and goes on at once.
zt::Task<void> RoundEndScreen::CountDeadwood(GameManager* manager, int seat) {
    ScoreBall& ball = balls[seat];
    ball.Show();
    for (Card* card : areaCards_[seat][1]) {
        CardView* view = manager->ViewOf(card);
        if (view == nullptr) continue;
        view->Jump(4.0F, 1.0F);
        // A small bubble with the card's points rises from the card and flies to the area's ball.
        FlyPointsInto(ball, node(), view->targetPose().position, card->GetCardPointsValue());
        co_await zt::Wait(0.5 * pace_);
    }
}

zt::Task<void> RoundEndScreen::Sequence(GameManager* manager) {
    // In a match of several rounds the next deal follows within seconds: the round's end is shown briskly, and its
    // winner is the one the server named in the round's end (the match's record names the match's winner).
    const MatchState* match = manager->match();
    // The factor scales the pauses while cards are laid and counted; the three-second waits
    // further down are not scaled.
    pace_ = match != nullptr ? kMatchPace : 1.0;
    // Ask the server who won while the cards are laid out.
    recordedWinner_.reset();
    // True from the start in a match, so no request is made, the wait below is skipped and the
    // winner comes from the manager.
    winnerLoaded_ = match != nullptr;
    if (!winnerLoaded_) node()->StartRoutine(LoadRecordedWinner(manager->MatchID));

    ShowSeats(*manager);
    // Must finish before the counting, since CountDeadwood and ScoreRound read the rows that it
    // fills.
    co_await LayHands(*manager);
    co_await zt::Wait(0.5 * pace_);
    // Polls every tenth of a second for about five seconds at most. An answer that comes later is
    // still stored, but the winner has been chosen by then.
    for (double waited = 0; !winnerLoaded_ && waited < 5.0; waited += 0.1) co_await zt::Wait(0.1);
    const int winner = ChooseWinner(*manager);
    // The seats are 0 and 1, so this gives the other one.
    const int loser = 1 - winner;

    co_await CountDeadwood(manager, winner);
    co_await CountDeadwood(manager, loser);
    co_await zt::Wait(1.5 * pace_);
    const int newScore = ScoreRound(*manager, winner, loser);
    ShowWinner(*manager, winner);
    if (auto* sound = SoundManager::Instance()) sound->PlayGetMedalSound();
    FlyTotalsToWinner(winner, loser, newScore);
    co_await zt::Wait(3.0);

    if (match == nullptr) {
        AddBonus(*manager, winner);
        co_await zt::Wait(3.0);
        // Emitted after AddBonus, so that the outcome includes the bonus, and before LeaveTable,
        // while the game is still open.
        onRoundScored.Emit(outcome_);
        LeaveTable(manager);
        co_return;
    }
    // A match gets no bonus, and its outcome is emitted from within Standings.
    co_await Standings(manager);
}

zt::Task<void> RoundEndScreen::LoadRecordedWinner(std::string matchId) {
    if (loadRecordedWinner && !matchId.empty()) recordedWinner_ = co_await loadRecordedWinner(matchId);
    // Set whether or not a winner was found, and also when the id is empty and nothing was asked,
    // so that the sequence stops waiting. Only recordedWinner_ tells if there is an answer.
    winnerLoaded_ = true;
}

void RoundEndScreen::ShowSeats(const GameManager& manager) {
    const std::vector<Player>& players = manager.playerList();
    for (int seat = 0; seat < 2; ++seat) {
        const bool seated = seat < static_cast<int>(players.size());
        const PlayerUI* ui = seated ? players[seat].playerUI : nullptr;
        names[seat]->text = seated ? players[seat].name : std::string{};
        // The panel's score before ScoreRound changes it. This label catches up later, when the
        // meeting ball lands on it.
        scores[seat]->text = std::to_string(ui != nullptr ? ui->score() : 0);
        // Without a picture the image keeps what it shows, at first the plain circle from
        // BuildSeat.
        if (ui != nullptr && ui->avatar->sprite) avatars[seat]->sprite = ui->avatar->sprite;
    }
}

zt::Task<void> RoundEndScreen::LayHands(GameManager& manager) {
    const CardTable& table = *manager.table();
    const Hand* hands[2] = {&table.playerHand, &table.opponentHand};
    // Each row is awaited, so they appear one after another: the local melds and deadwood, then
    // the opponent's.
    for (int seat = 0; seat < 2; ++seat) {
        co_await LayRow(&manager, hands[seat]->GetSequencedCards(), TableLayout::kMeldArea[seat], seat, 0);
        co_await LayRow(&manager, hands[seat]->GetNotSequencedCards(), TableLayout::kDeadwoodArea[seat], seat, 1);
    }
}

int RoundEndScreen::ChooseWinner(const GameManager& manager) {
    // The winner: the server's record when it has one, else the seat whose turn it was.
    std::optional<int> winnerSeat = manager.roundWinner();
    // Starts the outcome afresh. ScoreRound, ShowWinner and AddBonus only fill it in, so they have
    // to run after this.
    outcome_ = RoundOutcome{};
    outcome_.reason = "round_end";
    outcome_.winnerSource = "turn";
    if (recordedWinner_) {
        // The recorded id counts only if it belongs to a seat of this round; otherwise it is
        // logged and the manager's choice stands, with "turn" as its source.
        if (auto seat = manager.round()->SeatOf(*recordedWinner_)) {
            winnerSeat = *seat;
            outcome_.winnerSource = "match";
        } else {
            zt::Log::Warning("Rummy round end: the recorded winner " + *recordedWinner_ + " is neither seat");
        }
    }
    // With no winner from either source the local seat is taken, because the callers use the
    // result as an index into the per-seat arrays.
    const int winner = winnerSeat.value_or(RoundState::kLocalSeat);
    outcome_.winnerSeat = winner;
    return winner;
}

// Works out the round's points into totalScore_, updates the seats' panels and returns the number
// that the winner's score label will show once the meeting ball lands.
int RoundEndScreen::ScoreRound(const GameManager& manager, int winner, int loser) {
    const int a = RoundScore::SumPoints(areaCards_[winner][1]);
    const int b = RoundScore::SumPoints(areaCards_[loser][1]);
    // The balls are set to the full sums, which also cover cards that had no view and so sent no
    // bubble.
    balls[winner].SetScore(a);
    balls[loser].SetScore(b);
    totalScore_ = RoundScore::CalculatePoints(a, b, manager.round()->winType());
    outcome_.totalScore = totalScore_;
    const std::vector<Player>& players = manager.playerList();
    const MatchState* match = manager.match();
    // In a match the round's points are the server's: they are what the standings add up.
    if (match != nullptr && match->BetweenRounds() && match->lastRound()) {
        // Replaces the figure worked out from the cards. That figure stands when the match is not
        // between rounds or has no last round.
        totalScore_ = match->lastRound()->roundScore;
        outcome_.totalScore = totalScore_;
        // Each seat's match score as the server keeps it (in a pool it is the loser's that grows).
        for (int seat = 0; seat < 2 && seat < static_cast<int>(players.size()); ++seat) {
            const Player& player = players[static_cast<std::size_t>(seat)];
            outcome_.scores[seat] = match->MatchScoreOf(player.playerId);
            if (player.playerUI != nullptr) {
                // Only a pool has a limit to play to; in the other modes the 0 makes the panel
                // show the score alone.
                player.playerUI->SetScore(outcome_.scores[seat], match->IsPool() ? match->poolLimit() : 0);
            }
        }
        return outcome_.scores[winner];
    }
    PlayerUI* winnerUI = winner < static_cast<int>(players.size()) ? players[winner].playerUI : nullptr;
    // The round's points are added to what the panel shows: 30 there and 25 from the round give
    // 55. The match branch above adds nothing and takes the server's score as it stands.
    const int newScore = (winnerUI != nullptr ? winnerUI->score() : 0) + totalScore_;
    if (winnerUI != nullptr) winnerUI->SetScore(newScore, manager.bid().pointsToWin);
    for (int seat = 0; seat < 2; ++seat) {
        const PlayerUI* ui = seat < static_cast<int>(players.size()) ? players[seat].playerUI : nullptr;
        // A seat without a panel has no earlier score to read, so the winner gets newScore and the
        // loser 0.
        outcome_.scores[seat] = ui != nullptr ? ui->score() : (seat == winner ? newScore : 0);
    }
    return newScore;
}

void RoundEndScreen::ShowWinner(const GameManager& manager, int winner) {
    const std::vector<Player>& players = manager.playerList();
    const Player* winnerPlayer = winner < static_cast<int>(players.size()) ? &players[winner] : nullptr;
    const std::string winnerName = winnerPlayer != nullptr && winnerPlayer->username && !winnerPlayer->username->empty()
                                       ? *winnerPlayer->username
                                       : (winner == RoundState::kLocalSeat ? "You" : "Opponent");
    winnerText_ = winnerName + " Won";
    if (fullscreenMessage != nullptr) fullscreenMessage->ShowText(winnerText_, 5.0F);
    const EndReason reason = manager.round()->endReason();
    std::string detail = RoundScore::EndReasonText(reason);
    const std::string prize = RoundScore::PrizeText(manager.prize().value_or(0));
    // The separator appears only between two texts; a reason or a prize on its own stands without
    // it.
    if (!prize.empty()) detail += (detail.empty() ? "" : "  ·  ") + prize;
    detailText_ = detail;
    if (detailLabel != nullptr) detailLabel->text = detail;
    outcome_.endReason = std::string{EndReasonWire(reason)};
    outcome_.prize = manager.prize().value_or(0);
}

void RoundEndScreen::FlyTotalsToWinner(int winner, int loser, int newScore) {
    // Both totals fly to the meeting point; its ball then carries the round's points to the winner's score.
    ballsArrived_ = 0;
    for (int seat : {winner, loser}) {
        zt::App::Current()->Tweens().Scale(balls[seat].node, 1.0F, 1.0F);
        // The callback runs after this method has returned, so the seats and the new score are
        // captured by value.
        balls[seat].FlyTo(meetingHome_, 1.5F, [this, seat, winner, newScore] {
            balls[seat].Hide();
            // The first ball to land makes the count 1 and stops here; the second makes it 2 and
            // launches the meeting ball, so that ball starts once, whichever lands last.
            if (++ballsArrived_ % 2 != 0) return;
            meetingBall.SetScore(totalScore_);
            meetingBall.node->localScale = {1, 1, 1};
            // The -80 is the height of the score label within the seat's panel in BuildSeat, so
            // the ball lands on the number it changes.
            const Vec2 to = TableLayout::kAreaPanel[winner] + Vec2{0, -80};
            meetingBall.FlyTo(to, 1.0F, [this, winner, newScore] {
                scores[winner]->text = std::to_string(newScore);
                meetingBall.Hide();
            });
        });
    }
}

void RoundEndScreen::AddBonus(const GameManager& manager, int winner) {
    const int bonus = manager.bid().bonusPoints;
    if (bonus <= 0) return;
    const std::vector<Player>& players = manager.playerList();
    PlayerUI* winnerUI = winner < static_cast<int>(players.size()) ? players[winner].playerUI : nullptr;
    if (winnerUI != nullptr) winnerUI->SetScore(winnerUI->score() + bonus, manager.bid().pointsToWin);
    // ScoreRound copied the winner's score into the outcome before the bonus, so the bonus has to
    // be added here as well as on the panel.
    outcome_.scores[winner] += bonus;
    if (fullscreenMessage != nullptr) fullscreenMessage->ShowText(RoundScore::BonusMessage(bonus), 2.0F);
}

void RoundEndScreen::LeaveTable(GameManager* manager) {
    // With this off nothing is closed: the screen stays up and the game stays open.
    if (!returnToMainMenu) return;
    // Hidden first, so that the borrowed card layer is back under its own parent before the game
    // closes and the scene is replaced.
    Hide();
    manager->CloseThisGame();
    if (zt::App* app = zt::App::Current()) app->Scenes().LoadScene(static_cast<int>(zt::Scenes::MainMenu));
}

// Needs a match, as the pointer is used unchecked. It runs when the standings open and again from
// ShowMatchEnd, which brings the scores up to date with the match's final state. The line under
// the rows is left to the callers.
void RoundEndScreen::ShowStandings(const GameManager& manager) {
    const MatchState& match = *manager.match();
    const std::vector<Player>& players = manager.playerList();
    standingsTitle->text = match.StandingsTitle();
    for (int seat = 0; seat < 2 && seat < static_cast<int>(players.size()); ++seat) {
        const Player& player = players[static_cast<std::size_t>(seat)];
        standingsNames[seat]->text = player.name.empty() ? (seat == 0 ? "You" : "Opponent") : player.name;
        standingsScores[seat]->text = match.ScoreText(player.playerId);
        scores[seat]->text = std::to_string(match.MatchScoreOf(player.playerId));
        if (player.playerUI != nullptr) {
            player.playerUI->SetScore(match.MatchScoreOf(player.playerId), match.IsPool() ? match.poolLimit() : 0);
        }
    }
    // The note belongs to the match's end, and ShowMatchEnd fills it after this call; in the other
    // order it would be wiped.
    standingsNote->text.clear();
    // The round's winner has been named; the standings say the rest.
    if (fullscreenMessage != nullptr) fullscreenMessage->CloseWindow();
    standings->SetActive(true);
}

void RoundEndScreen::ShowMatchEnd(const GameManager& manager) {
    ShowStandings(manager);
    const std::optional<MatchEnd>& end = manager.matchEnd();
    const std::vector<Player>& players = manager.playerList();
    const std::optional<int> winner = end ? end->winnerSeat : std::nullopt;
    std::string line = "Match over";
    // Without a match end, without a winner, or with a seat beyond the player list, the line stays
    // "Match over".
    if (winner && *winner < static_cast<int>(players.size())) {
        const Player& player = players[static_cast<std::size_t>(*winner)];
        line = (player.name.empty() ? (*winner == 0 ? "You" : "Opponent") : player.name) + " won the match";
    }
    standingsLine->text = line;
    standingsNote->text = end ? MatchEndNote(end->reason, end->settlement, end->prize) : std::string{};
    outcome_.matchOver = true;
    // When the match names no winner, the last round's seat and its source remain in the outcome.
    outcome_.winnerSeat = winner ? winner : outcome_.winnerSeat;
    outcome_.winnerSource = winner ? "match" : outcome_.winnerSource;
    if (end) {
        outcome_.endReason = std::string{EndReasonWire(end->reason)};
        outcome_.prize = end->prize.value_or(0);
    }
    // Read again, so that the final outcome carries the scores as they stand at the match's end
    // and not those kept from ScoreRound.
    for (int seat = 0; seat < 2 && seat < static_cast<int>(players.size()); ++seat) {
        outcome_.scores[seat] = manager.match()->MatchScoreOf(players[static_cast<std::size_t>(seat)].playerId);
    }
}

zt::Task<void> RoundEndScreen::Standings(GameManager* manager) {
    // A last round whose match end never comes still leaves the table after this long.
    constexpr double kMatchEndWait = 15.0;
    zt::App* app = zt::App::Current();
    // Both clocks count from here: the countdown to the next deal and the limit on waiting for the
    // match's end.
    const double shownAt = app->Time();
    ShowStandings(*manager);
    outcome_.matchOver = false;
    bool scored = false;
    while (true) {
        // Fetched anew on each pass, since the match can change during the waits.
        const MatchState& match = *manager->match();
        if (!match.NextRoundExpected()) {
            if (match.IsOver() || app->Time() - shownAt >= kMatchEndWait) break;
            standingsLine->text = "Match over";
        } else {
            // The count runs from the standings' showing; the deal, held until then, starts when it is done (or,
            // when the server's deal comes later, as soon as it is in).
            const double left = match.nextDealSeconds() - (app->Time() - shownAt);
            // Rounded up, so that 0 appears only when the time is over: with 5 seconds to the deal
            // and 1.3 gone, 3.7 are left and 4 is shown. A late deal leaves the count at 0 and not
            // below.
            standingsLine->text = MatchState::NextDealText(static_cast<int>(std::ceil(std::max(0.0, left))));
            if (!scored) {
                // This branch runs about ten times a second, and the flag keeps the signal to one
                // per round.
                scored = true;
                onRoundScored.Emit(outcome_);
            }
            if (manager->HasPendingDeal() && left <= 0) {
                // The server's next deal: the next round on this table.
                manager->StartPendingRound();
                co_return;
            }
        }
        co_await zt::Wait(0.1);
    }
    ShowMatchEnd(*manager);
    // Sent with matchOver set. If a next round was expected earlier in the loop, listeners have
    // already had the round's outcome and now get the match's; otherwise this is the only signal
    // for the last round.
    onRoundScored.Emit(outcome_);
    co_await zt::Wait(5.0);
    LeaveTable(manager);
}

}  // namespace Rummy

#include "ludo/LudoTable.h"

#include <string>
#include <vector>

#include "ludo/DiceDrawerView.h"
#include "ludo/EmojiReactionManager.h"
#include "ludo/LudoAudio.h"
#include "ludo/LudoBoardView.h"
#include "ludo/PlayerSeatView.h"
#include "ludo/TableLayout.h"
#include "platform/art/Theme.h"
#include "platform/engine/App.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Tween.h"
#include "platform/log/Log.h"

// Showing what the rules decided: the table drains the rules' events and hands each to the part of the table it
// concerns (a seat's panel, its dice, the board, or the table as a whole), and passes taps back to the rules.

namespace zt::ludo {
namespace {

using L = TableLayout;

}  // namespace

void LudoTable::Pump() {
    if (!rules_) return;
    // Showing an event may call back into the rules (a roll or move that ends at once), which queues more.
    for (int round = 0; round < 64; ++round) {
        std::vector<LudoEvent> events = rules_->TakeEvents();
        if (events.empty()) return;
        for (const LudoEvent& event : events) Apply(event);
    }
}

void LudoTable::Apply(const LudoEvent& event) {
    switch (event.kind) {
        case LudoEventKind::TurnStarted:
        case LudoEventKind::TurnEnded:
        case LudoEventKind::TimerStarted:
        case LudoEventKind::TimerStopped:
        case LudoEventKind::TimerWarning:
        case LudoEventKind::MissCounted:
        case LudoEventKind::SeatDisconnected:
            ShowTurnEvent(event);
            break;
        case LudoEventKind::RollStarted:
        case LudoEventKind::RollLanded:
        case LudoEventKind::RollAbandoned:
        case LudoEventKind::DiceReset:
        case LudoEventKind::ExtraRoll:
            ShowDiceEvent(event);
            break;
        case LudoEventKind::TokensActivated:
        case LudoEventKind::TokensDeactivated:
        case LudoEventKind::MoveStarted:
        case LudoEventKind::PointsChanged:
        case LudoEventKind::BoardAdopted:
            ShowBoardEvent(event);
            break;
        case LudoEventKind::DrawerAdvanced:
        case LudoEventKind::DrawerDealt:
        case LudoEventKind::MovesLeftChanged:
        case LudoEventKind::OneMinuteLeft:
        case LudoEventKind::DisconnectionView:
        case LudoEventKind::TimeRunout:
        case LudoEventKind::GameEnded:
        case LudoEventKind::Send:
            ShowTableEvent(event);
            break;
    }
}

// A seat's turn on its panel and the board's highlight: the hand, the turn timer, the misses, a player gone.
void LudoTable::ShowTurnEvent(const LudoEvent& event) {
    PlayerSeatView* seat = SeatView(event.seat);
    const int section = SectionOf(event.seat);
    switch (event.kind) {
        case LudoEventKind::TurnStarted:
            board_->HighlightSection(section);
            seat->ShowHand();
            seat->ResetDice();
            seat->SetDicePressable(IsLocal(event.seat) && config_.mode != GameMode::Turbo);
            break;
        case LudoEventKind::TurnEnded:
            board_->StopHighlight(section);
            seat->HideHand();
            seat->SetDicePressable(false);
            break;
        case LudoEventKind::TimerStarted:
            seat->ShowTimer(0.0f);
            break;
        case LudoEventKind::TimerStopped:
            seat->HideTimer();
            break;
        case LudoEventKind::TimerWarning:
            PlayEffect("Warning", 3);
            break;
        case LudoEventKind::MissCounted:
            PlayEffect("Beep");
            seat->SetMisses(event.value);
            break;
        case LudoEventKind::SeatDisconnected:
            seat->ShowDisconnected();
            break;
        default:
            break;
    }
}

// A seat's dice: a roll shown to its end (the rules wait for it), the server's value landed, a roll given up.
void LudoTable::ShowDiceEvent(const LudoEvent& event) {
    PlayerSeatView* seat = SeatView(event.seat);
    switch (event.kind) {
        case LudoEventKind::RollStarted: {
            const int index = event.seat;
            ++pendingAnimations_;
            seat->SetDicePressable(false);
            seat->PlayRoll(event.value, [this, index] {
                --pendingAnimations_;
                rules_->RollFinished(index);
                Pump();
            });
            break;
        }
        case LudoEventKind::RollLanded:
            seat->LandRoll(event.value);
            break;
        case LudoEventKind::RollAbandoned:
            seat->AbandonRoll();
            --pendingAnimations_;
            break;
        case LudoEventKind::DiceReset:
            seat->ResetDice();
            break;
        case LudoEventKind::ExtraRoll:
            PlayEffect("Extra_Roll");
            break;
        default:
            break;
    }
}

// The tokens: which ones a tap may move, a move shown to its end (the rules wait for it), points, a new board.
void LudoTable::ShowBoardEvent(const LudoEvent& event) {
    PlayerSeatView* seat = SeatView(event.seat);
    const int section = SectionOf(event.seat);
    switch (event.kind) {
        case LudoEventKind::TokensActivated:
            seat->HideHand();
            board_->ActivateTokens(section, event.tokens, IsLocal(event.seat) ? TokenTaps::Taken : TokenTaps::Ignored);
            break;
        case LudoEventKind::TokensDeactivated:
            board_->DeactivateTokens(section);
            break;
        case LudoEventKind::MoveStarted: {
            const int index = event.seat;
            ++pendingAnimations_;
            board_->AnimateMove(*event.move, [this, index] {
                --pendingAnimations_;
                rules_->MoveFinished(index);
                Pump();
            });
            break;
        }
        case LudoEventKind::PointsChanged:
            board_->UpdatePoints(section, event.value, event.amount);
            break;
        case LudoEventKind::BoardAdopted:
            board_->Layout();
            break;
        default:
            break;
    }
}

// The table as a whole: the Turbo drawer, the last minute of a Timer game, the end, and what goes to the server.
void LudoTable::ShowTableEvent(const LudoEvent& event) {
    switch (event.kind) {
        case LudoEventKind::DrawerAdvanced:
            drawer_->ShowCurrent(event.value);
            break;
        case LudoEventKind::DrawerDealt:
            drawer_->ShowValues(rules_->Drawer().Values());
            drawer_->ShowCurrent(rules_->Drawer().currentMove);
            break;
        case LudoEventKind::MovesLeftChanged:
            drawer_->UpdateMoves(event.value);
            break;
        case LudoEventKind::OneMinuteLeft:
            ShowOneMinuteLeft();
            break;
        case LudoEventKind::DisconnectionView:
            if (!ending_) node()->StartRoutine(DisconnectionView());
            break;
        case LudoEventKind::TimeRunout:
            Log::Info("Ludo table: time is up; this client names seat " + std::to_string(event.seat));
            break;
        case LudoEventKind::GameEnded:
            if (!ending_) node()->StartRoutine(GameFinishedView());
            break;
        case LudoEventKind::Send:
            onSend.Emit(event.message);
            break;
        default:
            break;
    }
}

// The clock turns to its warning colour; "1 minute left!" drops in, stays 3 s and goes back up.
void LudoTable::ShowOneMinuteLeft() {
    gameTimerLabel_->color = Theme::Ludo::ClockLow;
    TweenManager& tweens = App::Current()->Tweens();
    Node* noti = timeLeftNoti_;
    noti->SetActive(true);
    const Vec2 rest = noti->anchoredPosition;
    tweens.Fade(noti->GetComponent<CanvasGroup>(), 1.0f, 0.5f);
    tweens.MoveAnchored(noti, rest - Vec2{0, L::kTimeLeftDrop}, 0.5f).OnComplete([noti, rest] {
        TweenManager& t = App::Current()->Tweens();
        t.MoveAnchored(noti, rest, 0.5f).SetDelay(3.0f);
        t.Fade(noti->GetComponent<CanvasGroup>(), 0.0f, 0.5f).SetDelay(3.0f);
    });
}

void LudoTable::OnTokenClicked(int section, int id) {
    if (!rules_ || section != rules_->Seat(0).section) return;
    rules_->OnLocalTokenPressed(id);
    Pump();
}

void LudoTable::OnLocalDicePressed() {
    if (!rules_) return;
    rules_->OnLocalDicePressed();
    Pump();
}

void LudoTable::ShowDoublePointsNotice() {
    // Transparent, then after 0.5 s fades in over 0.5 s rising 200 units, stays 2 s, fades out going back.
    TweenManager& tweens = App::Current()->Tweens();
    Node* noti = doubleXpNoti_;
    CanvasGroup* group = noti->GetComponent<CanvasGroup>();
    tweens.Kill(noti);
    const Vec2 rest = L::kBoardCentre;
    noti->anchoredPosition = rest;
    group->alpha = 0.0f;
    noti->SetActive(true);
    tweens.Fade(group, 1.0f, 0.5f).SetDelay(0.5f);
    tweens.MoveAnchored(noti, rest + Vec2{0, L::kDoublePointsRise}, 0.5f).SetDelay(0.5f);
    tweens.Fade(group, 0.0f, 0.5f).SetDelay(3.0f);
    tweens.MoveAnchored(noti, rest, 0.5f).SetDelay(3.0f);
    tweens.Delay(noti, 3.5f).OnComplete([noti] { noti->SetActive(false); });
}

void LudoTable::OnEmojiReaction(const std::string& playerId, int value) {
    if (ending_) return;
    reactions_->Receive(playerId, value);
}

}  // namespace zt::ludo

/*
 * Plays the local seat at the Ludo table from a single frame loop. Play looks first for a
 * called-off game, then for a lost line with a loaded result, and only then for a roll or a token
 * choice; the first two end the loop. MayRoll and MayChoose judge seat 0 from the rules' state and
 * are asked again after the think time, during which the turn may have passed. Start launches the
 * loop only once table_ is found, since the other methods use it without a check.
 */
#include "bot/ludo/LudoBotDriver.h"

#include <sodium.h>

#include "bot/BotMode.h"
#include "ludo/LudoBoardView.h"
#include "ludo/LudoTable.h"
#include "ludo/LudoTableReport.h"
#include "ludo/PlayerSeatView.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Node.h"
#include "table/ConnectionOverlay.h"
#include "ui/AlertSlider.h"

namespace zt::ludo {
namespace {

constexpr double kReadSeconds = 3.5;

}  // namespace

void LudoBotDriver::Start() {
    table_ = node()->GetComponentInParent<LudoTable>();
    // With no table among the ancestors, the whole tree is searched from its root.
    if (!table_) table_ = node()->Root()->GetComponentInChildren<LudoTable>();
    if (!table_) return;
    connections_ += table_->onLeavingLostGame.Connect([](const LudoTableReport& report) {
        if (!BotMode::Active()) return;
        // The bot's report is written once the main menu is shown (it says so with "returnedToLobby").
        BotMode::returnToLobby = true;
        BotMode::Finish(report.ToJson({}));
    });
    node()->StartRoutine(Play());
}

bool LudoBotDriver::MayRoll() const {
    const LudoRules* rules = table_->Rules();
    if (!rules || !rules->IsStarted() || rules->IsEnding() || table_->Ending()) return false;
    const SeatState& me = rules->Seat(0);
    PlayerSeatView* view = table_->SeatView(0);
    // The rules' flags alone are not enough: the dice button must accept a tap as well, or the tap
    // would be wasted.
    return me.currentState == LudoPlayerState::Turn && me.diceActive && !me.diceBusy && !me.diceRolled && view &&
           view->DiceButton()->IsInteractable();
}

bool LudoBotDriver::MayChoose() const {
    const LudoRules* rules = table_->Rules();
    if (!rules || !rules->IsStarted() || rules->IsEnding() || table_->Ending()) return false;
    const SeatState& me = rules->Seat(0);
    // The bot taps only when there is a real choice, so a single active token gets no tap.
    return me.currentState == LudoPlayerState::Turn && me.diceRolled && !me.tokenMoved && !me.diceBusy &&
           me.activeTokens.size() >= 2;
}

int LudoBotDriver::ChooseToken() const {
    const LudoRules* rules = table_->Rules();
    if (!rules) return -1;
    const SeatState& me = rules->Seat(0);
    if (me.activeTokens.empty()) return -1;
    const int value = me.dice.LastValue().value_or(0);
    const BoardModel& board = rules->Board();
    // A capture or a home arrival first: try each move on a copy of the board.
    for (int id : me.activeTokens) {
        // Each token is tried on a fresh copy, so no trial affects the next or the real board. If
        // tokens 0 and 2 can move and only 2 captures, 2 is returned; captures and home arrivals
        // rank equally, and the first in list order wins.
        BoardModel trial = board;
        const MoveResult result = trial.MoveToken(me.section, id, value, rules->Mode());
        if (result.moved && (result.capture || result.reachedHome)) return id;
    }
    // The bound is exclusive, so three tokens give an index of 0 to 2. If libsodium cannot start,
    // index 0 is used, which exists because an empty list has already returned.
    const uint32_t pick = sodium_init() >= 0 ? randombytes_uniform(static_cast<uint32_t>(me.activeTokens.size())) : 0;
    return me.activeTokens[pick];
}

Task<void> LudoBotDriver::Play() {
    EventSystem& events = App::Current()->Events();
    while (true) {
        co_await NextFrame();
        if (table_->CalledOff()) {
            // A person reads the notice, then goes back to the main menu, where the report is written.
            Node* notice = node()->Root()->FindDeep("CalledOffNotice");
            AlertSlider* alert = notice ? notice->GetComponent<AlertSlider>() : nullptr;
            // The notice may not be complete yet, so the loop looks again on the next frame.
            if (!alert || !alert->primaryButton) continue;
            App* app = App::Current();
            const double readUntil = app->UnscaledTime() + kReadSeconds;
            co_await WaitUntil([app, readUntil] { return app->UnscaledTime() >= readUntil; });
            if (BotMode::Active()) {
                BotMode::returnToLobby = true;
                // The report is handed over before the tap, because leaving the table may destroy
                // this component and its routine.
                BotMode::Finish(table_->MakeReport().ToJson({}));
            }
            events.Tap(alert->primaryButton->node());
            co_return;
        }
        if (ConnectionOverlay* line = table_->ConnectionView();
            line && line->State() == ConnectionOverlay::LineState::Lost && line->ResultLoaded()) {
            // A person reads the message and the result (reading takes real seconds, whatever the game's pace),
            // then goes back to the main menu.
            App* app = App::Current();
            const double readUntil = app->UnscaledTime() + kReadSeconds;
            co_await WaitUntil([app, readUntil] { return app->UnscaledTime() >= readUntil; });
            events.Tap(line->MainMenuButton());
            co_return;
        }
        if (MayRoll()) {
            co_await BotMode::Think();
            if (!MayRoll()) continue;
            events.Tap(table_->SeatView(0)->DiceNode());
            ++diceTaps_;
            // Going back to the top lets a frame pass before the state is read again after a tap.
            continue;
        }
        if (MayChoose()) {
            co_await BotMode::Think();
            if (!MayChoose()) continue;
            const int id = ChooseToken();
            Node* token = table_->Board()->TokenNode(table_->Rules()->Seat(0).section, id);
            if (!token) continue;
            events.Tap(token);
            ++tokenTaps_;
        }
    }
}

}  // namespace zt::ludo

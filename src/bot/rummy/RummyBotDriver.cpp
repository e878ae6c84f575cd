/*
 * Plays the local seat at the Rummy table with simulated touches. Play runs TakeTurnStep frame
 * after frame until reported_ is set; a step makes at most one move, a draw or a discard, and then
 * waits for the table to react. BotChoice picks the cards, while this code turns its choices into
 * taps and drags. A scored round or an early end leads to Report, which closes the game once.
 * AttachRummyBot fills in manager and roundEndScreen, and Start subscribes only to those that are
 * present.
 */
#include "bot/rummy/RummyBotDriver.h"

#include <algorithm>

#include "bot/BotMode.h"
#include "platform/engine/App.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Node.h"
#include "platform/log/Log.h"
#include "rummy/CardView.h"
#include "rummy/GameManager.h"
#include "rummy/RoundEndScreen.h"
#include "rummy/TableLayout.h"
#include "rummy/TurnController.h"
#include "rummy/rules/BotChoice.h"
#include "rummy/rules/Card.h"
#include "rummy/rules/MeldEvaluator.h"

namespace Rummy {

namespace {

using zt::Vec2;

}  // namespace

void AttachRummyBot(const RummyScene::Parts& parts) {
    if (!zt::BotMode::Active() || parts.root == nullptr) return;
    auto* bot = parts.root->CreateChild("RummyBot")->AddComponent<RummyBotDriver>();
    bot->manager = parts.manager;
    bot->roundEndScreen = parts.roundEndScreen;
    // The bot's game ends with its report; the program quits from there.
    if (parts.roundEndScreen != nullptr) parts.roundEndScreen->returnToMainMenu = false;
}

void RummyBotDriver::Start() {
    // forceActive lets the driver play outside bot mode; its report then goes out through onReport
    // alone.
    if (!forceActive && !zt::BotMode::Active()) return;
    if (roundEndScreen != nullptr) {
        connections_ += roundEndScreen->onRoundScored.Connect([this](const RoundOutcome& outcome) { Report(outcome); });
    }
    if (manager != nullptr) {
        connections_ += manager->onGameEndedEarly.Connect([this] {
            RoundOutcome outcome;
            outcome.reason = "end_game";
            Report(outcome);
        });
    }
    node()->StartRoutine(Play());
}

void RummyBotDriver::Report(const RoundOutcome& outcome) {
    // A round of a match that another follows is no end: the bot plays on to the match's end.
    if (reported_ || manager == nullptr || !outcome.matchOver) return;
    // Set before anything is emitted, so a listener that leads back here cannot report twice. It
    // also ends the loop in Play.
    reported_ = true;
    const std::string report = TableReport::Build(*manager, outcome);
    zt::Log::Info("Rummy bot: game over after " + std::to_string(moves_) + " moves (" + outcome.reason + ")");
    onReport.Emit(report);
    if (zt::BotMode::Active()) zt::BotMode::Finish(report);
}

bool RummyBotDriver::WantsDiscardTop(const std::vector<std::string>& hand, const std::string& top) {
    return BotChoice::WantsDiscardTop(hand, top);
}

RummyBotDriver::Choice RummyBotDriver::ChooseDiscard(const std::vector<std::string>& hand, const std::string& locked) {
    const BotChoice::Discard choice = BotChoice::ChooseDiscard(hand, locked);
    return Choice{choice.card, choice.declare};
}

Vec2 RummyBotDriver::TouchPoint(const CardView& view) {
    // The left part of a hand card is never covered by its right-hand neighbour.
    const float scale = view.node()->localScale.x;
    // The touch lies a quarter of the scaled card width left of the node's position: 25 units for
    // a card 100 wide at scale 1.
    return view.node()->WorldPosition() - Vec2{TableLayout::CARD_WIDTH * scale * 0.25F, 0};
}

zt::Task<void> RummyBotDriver::DragCardTo(CardView& view, Vec2 to) {
    zt::EventSystem& events = zt::App::Current()->Events();
    const Vec2 from = TouchPoint(view);
    events.PointerDown(from);
    constexpr int kSteps = 12;
    // One move per frame makes the drag gradual: step 3 of 12 is a quarter of the way and step 12
    // is exactly the target. The cast to float keeps the division from giving 0 for the steps
    // before the last.
    for (int i = 1; i <= kSteps; ++i) {
        co_await zt::NextFrame();
        events.PointerMove(zt::Lerp(from, to, static_cast<float>(i) / kSteps));
    }
    co_await zt::NextFrame();
    events.PointerUp(to);
}

// Returns when the phase differs from the one before the move, when the turn or its time is over,
// or at the limit. Callers need not know which, since the next step reads the state afresh.
zt::Task<void> RummyBotDriver::WaitForChange(int phaseBefore, double limit) {
    const double start = zt::App::Current()->Time();
    while (zt::App::Current()->Time() - start < limit) {
        co_await zt::NextFrame();
        if (static_cast<int>(manager->gamePhase()) != phaseBefore ||
            !manager->turns().IsThisGamePlayerAndTimeIsNotOver()) {
            co_return;
        }
    }
}

zt::Task<void> RummyBotDriver::Play() {
    while (!reported_) {
        co_await zt::NextFrame();
        co_await TakeTurnStep();
    }
}

zt::Task<void> RummyBotDriver::TakeTurnStep() {
    if (manager == nullptr || manager->round() == nullptr || manager->IsBusy()) co_return;
    if (!manager->turns().IsThisGamePlayerAndTimeIsNotOver()) co_return;
    const GamePhase phase = manager->gamePhase();
    if (phase != GamePhase::TakeStockPile && phase != GamePhase::TakeCard && phase != GamePhase::Discard) co_return;

    co_await zt::BotMode::Think();
    // The think time lets the game go on, so everything is checked again, including that the phase
    // is still the one this step was chosen for.
    if (manager->round() == nullptr || manager->IsBusy() || manager->gamePhase() != phase ||
        !manager->turns().IsThisGamePlayerAndTimeIsNotOver()) {
        co_return;
    }
    CardTable& table = *manager->table();
    zt::EventSystem& events = zt::App::Current()->Events();
    const std::vector<std::string> hand = MeldEvaluator::CodesOf(table.playerHand.GetCardsFromZone());

    if (phase == GamePhase::TakeStockPile || phase == GamePhase::TakeCard) {
        const Card* top = table.discardPile.GetFirstAvailableCard();
        // The discard pile is considered only in the TakeCard phase; in TakeStockPile the draw
        // comes from the stock, whatever lies on top.
        const bool takeDiscard =
            phase == GamePhase::TakeCard && top != nullptr && WantsDiscardTop(hand, top->cardCode());
        if (takeDiscard) {
            events.TapAt(TableLayout::kDiscardPile);
        } else {
            // The stock is taken only once the server has said which card it yields.
            if (!manager->round()->HasFetchedCard()) co_return;
            events.TapAt(TableLayout::kStock);
        }
        ++moves_;
        co_await WaitForChange(static_cast<int>(phase), 3.0);
        co_return;
    }

    // The card this seat took from the discard pile is passed on as the locked one, so that the
    // choice can take it into account.
    const Choice choice = ChooseDiscard(hand, manager->round()->seat(RoundState::kLocalSeat).cardTakenFromDiscard);
    Card* card = table.playerHand.GetCardFromHand(choice.discard);
    CardView* view = card != nullptr ? manager->ViewOf(card) : nullptr;
    // Without a view there is nothing to touch, so the step ends before the move is counted.
    if (view == nullptr) co_return;
    // Draws raise this counter too. When draws and discards alternate from the start, discards
    // fall on 2, 4, 6 and 8, and those on 4 and 8 are made by taps unless the bot declares.
    ++moves_;
    if (choice.declare) {
        zt::Log::Info("Rummy bot: declaring with " + choice.discard);
        co_await DragCardTo(*view, TableLayout::kFinishPile);
    } else if (moves_ % 4 == 0) {
        // Now and then by taps: select, then tap the selected card again.
        events.TapAt(TouchPoint(*view));
        // The zoom must finish first, because TouchPoint depends on the card's scale and is worked
        // out again for the second tap.
        co_await view->zoomTween();
        events.TapAt(TouchPoint(*view));
    } else {
        co_await DragCardTo(*view, TableLayout::kDiscardPile);
    }
    co_await WaitForChange(static_cast<int>(phase), 3.0);
}

}  // namespace Rummy

#pragma once
// A Rummy table on a headless App with a virtual clock: the real scene, its round controller and card nodes,
// driven by taps and drags through the event system, with the game server played by calling the controller's
// message handlers and the outgoing events written down.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/DataContexts.h"
#include "core/Preferences.h"
#include "platform/engine/App.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/store/DataFolder.h"
#include "rummy/CardView.h"
#include "rummy/GameDirector.h"
#include "rummy/GameManager.h"
#include "rummy/RoundEndScreen.h"
#include "rummy/RummyScene.h"
#include "rummy/ServerAdapter.h"
#include "rummy/TableLayout.h"
#include "rummy/TurnController.h"
#include "rummy/rules/Card.h"
#include "rummy/rules/TableConstants.h"
#include "rummy/rules/WireCard.h"
#include "support/TempFolder.h"

namespace Rummy::Testing {

inline std::vector<std::string> Codes(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> codes;
    for (std::string code; in >> code;) codes.push_back(code);
    return codes;
}

inline zt::CardData Data(const std::string& code) {
    const WireCard wire = WireCard::FromCode(code);
    zt::CardData data;
    data.code = wire.code;
    data.value = wire.value;
    data.suit = wire.suit;
    return data;
}

inline zt::PlayerCardsReponce MakeDeal(const std::string& mine, const std::string& theirs, const std::string& last) {
    zt::PlayerCardsReponce deal;
    deal.lastCard = Data(last);
    std::vector<zt::PlayersData> players(2);
    players[0].playerId = "me";
    players[1].playerId = "them";
    for (int seat = 0; seat < 2; ++seat) {
        std::vector<zt::CardData> cards;
        for (const std::string& code : Codes(seat == 0 ? mine : theirs)) cards.push_back(Data(code));
        players[static_cast<std::size_t>(seat)].cards = std::move(cards);
    }
    deal.players = std::move(players);
    return deal;
}

inline std::string Joined(const std::vector<Card*>& cards) {
    std::string text;
    for (const Card* card : cards) text += (text.empty() ? "" : " ") + card->cardCode();
    return text;
}

// The default hands: mine melds 3-4-5 of clubs and the three sevens.
inline constexpr const char* kMine = "3C 4C 5C 7H 7S 7D KD 9H 2S JC QH 8D AS";
inline constexpr const char* kTheirs = "6C 8C 9C 0C 3H 4H 5H KS KH 2D 6S 9S JD";
inline constexpr const char* kFirstDiscard = "QD";
// Thirteen cards that meld completely (any fourteenth card can go to the finish pile), with an opponent hand and a
// first discard beside them.
inline constexpr const char* kComplete = "AS 2S 3S 4H 5H 6H 7C 7D 7H 9D 0D JD QD";
inline constexpr const char* kBesideComplete = "6C 8C 9C 0C 3H 8H KS KH 2D 6S 9S 8D 4C";

struct TableTest : ::testing::Test {
    zt::App app{zt::App::Options{{1920, 1080}}};
    zt::test::TempFolder dataDir{"zt-rummy-table"};
    GameManager* gm = nullptr;
    std::vector<std::string> sent;

    void SetUp() override {
        zt::DataFolder::SetExplicit(dataDir.Path());
        zt::Preferences::Reset();
        zt::UserData me;
        me._id = "me";
        me.username = "Me";
        zt::UserDataContext::Instance().UserData = me;
        zt::RegisterRummyScene(app.Scenes());
        app.Scenes().Register(2, "MainMenu", [] { return std::make_unique<EmptyScene>(); });
        app.Scenes().LoadSceneImmediately(RummyScene::kIndex);
        auto* director = GameDirector::Instance();
        director->autoStart = false;
        director->loadingScreen->SetActive(false);
        gm = GameManager::Instance();
        gm->server().sendEvent = [this](zt::RummySocketEvents event, std::optional<zt::TextMap> data) {
            std::string text{zt::ToString(event)};
            if (data && data->count("cardCode")) text += " " + data->at("cardCode");
            sent.push_back(text);
        };
        gm->loadUserRecord = [](int) {};
        gm->MatchID = "m1";
        zt::MatchData match;
        match.players = std::vector<std::string>{"me", "them"};
        gm->MatchData = match;
        RoundEndScreen::Instance()->loadRecordedWinner = [this](std::string) -> zt::Task<std::optional<std::string>> {
            co_return recordedWinner;
        };
        app.Step(1.0 / 60);
    }
    void TearDown() override {
        zt::Preferences::Reset();
        zt::DataFolder::SetExplicit({});
    }

    struct EmptyScene : zt::Scene {
        void Build(zt::Node&) override {}
    };

    // Deals and waits until the deal has been laid out.
    void Deal(const std::string& mine = kMine, const std::string& theirs = kTheirs,
              const std::string& last = kFirstDiscard) {
        zt::PlayerCardsReponce deal = MakeDeal(mine, theirs, last);
        if (serverSettlesTimeouts) deal.settlesTimeouts = true;
        if (hiddenHands) {
            // The server keeps the opponent's cards: only their count comes.
            deal.hiddenHands = true;
            (*deal.players)[1].cards = std::vector<zt::CardData>{};
            (*deal.players)[1].cardCount = 13;
        }
        gm->StartNewGame(GameType::Quick, Bid{}, GameData(7), deal, nullptr);
        ASSERT_TRUE(app.RunUntil([&] { return !sent.empty() && sent.back() == "cards_received"; }, 10));
        Settle();
        sent.clear();
    }
    // Runs until nothing moves.
    void Settle(double limit = 5) {
        app.RunUntil([&] { return !gm->IsBusy(); }, limit);
        app.RunFor(0.3);
    }
    std::vector<std::string> TakeSent() { return std::exchange(sent, {}); }

    CardTable& table() { return *gm->table(); }
    CardView* View(const std::string& code) { return gm->ViewOf(table().FindCard(code)); }
    // A point of the card that its right-hand neighbour does not cover.
    zt::Vec2 TouchPoint(const std::string& code) {
        CardView* view = View(code);
        const float scale = view->node()->localScale.x;
        return view->node()->WorldPosition() - zt::Vec2{TableLayout::CARD_WIDTH * scale * 0.25F, 0};
    }
    void TapCard(const std::string& code) { app.Events().TapAt(TouchPoint(code)); }
    // A drag over several frames, as a finger makes it.
    void DragCard(const std::string& code, zt::Vec2 to) {
        const zt::Vec2 from = TouchPoint(code);
        app.Events().PointerDown(from);
        for (int i = 1; i <= 10; ++i) {
            app.Step(1.0 / 60);
            app.Events().PointerMove(zt::Lerp(from, to, static_cast<float>(i) / 10));
        }
        app.Step(1.0 / 60);
        app.Events().PointerUp(to);
    }
    void Fetched(const std::string& code) {
        zt::FetchedCardData data;
        data.requestedBy = "me";
        data.card = Data(code);
        gm->server().CardFetched(data);
    }
    // The local player's turn: the stock's fetched card `drawn` is taken, then `card` is dragged onto the finish pile.
    void DrawThenDropOnFinish(const std::string& drawn, const std::string& card) {
        Fetched(drawn);
        gm->server().StartTurn("me");
        app.Events().TapAt(TableLayout::kStock);
        Settle();
        TakeSent();
        DragCard(card, TableLayout::kFinishPile);
        Settle();
    }
    // With hidden hands, from the deal: the opponent takes the first discard (`seen`, which everyone sees) and lets
    // it go; the local seat draws `drawn` from the stock and lets it go; the stock runs out and the server shuffles
    // the pile back with `seen` on the new stock's top; the opponent's unseen draw is that card, and it lets
    // another card of its hand go (`away`). The discard pile ends `drawn away`, `seen` lying face down in the
    // opponent's hand of thirteen.
    struct SeenCardStandingIn {
        std::string seen;
        std::string drawn;
        std::string away;
    };
    SeenCardStandingIn LetASeenCardStandIn() {
        SeenCardStandingIn cards{kFirstDiscard, {}, {}};
        gm->server().StartTurn("them");
        gm->server().OnCardTakenFromPile(Dropped("them", cards.seen));
        Settle();
        EXPECT_EQ(table().FindCard(cards.seen)->GetHolder(), &table().opponentHand);
        gm->server().CardDropped(Dropped("them", cards.seen));
        Settle();

        cards.drawn = table().deck.GetFirstAvailableCard()->cardCode();
        Fetched(cards.drawn);
        gm->server().NextTurn("me");
        Settle();
        app.Events().TapAt(TableLayout::kStock);
        Settle();
        DragCard(cards.drawn, TableLayout::kDiscardPile);
        Settle();
        EXPECT_EQ(Joined(table().discardPile.GetCardsFromZone()), cards.seen + " " + cards.drawn);

        // What was left of the stock lies under the pile by now.
        while (!table().deck.IsEmpty()) table().discardPile.Receive(*table().deck.GetCardsFromZone().back(), 0);
        zt::PileShuffled shuffled;
        shuffled.topCard = Data(cards.drawn);
        gm->server().OnShufflePile(shuffled);
        Settle();
        EXPECT_EQ(table().deck.GetFirstAvailableCard()->cardCode(), cards.seen);
        gm->server().NextTurn("them");
        gm->server().CardTakenFromDeck(Dropped("them", ""));
        Settle();
        for (const Card* card : table().opponentHand.GetCardsFromZone()) {
            if (card->cardCode() != cards.seen) cards.away = card->cardCode();
        }
        gm->server().CardDropped(Dropped("them", cards.away));
        Settle();
        return cards;
    }
    static zt::CardDropped Dropped(const std::string& player, const std::string& code) {
        zt::CardDropped data;
        data.playerId = player;
        if (!code.empty()) data.cardCode = code;
        return data;
    }
    std::string HandText() { return Joined(table().playerHand.GetCardsFromZone()); }

    std::optional<std::string> recordedWinner;
    // The deal says that the server settles a silent seat's turn.
    bool serverSettlesTimeouts = false;
    // The deal keeps the opponent's hand from this table.
    bool hiddenHands = false;
};

}  // namespace Rummy::Testing

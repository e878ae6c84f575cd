// CPU time per frame of the Rummy table while cards move, headless: the frame's logic alone (state, layout,
// tweens of 52 card nodes during a deal), and the logic plus a software-rendered 1920 x 1080 frame, drawn only (as
// the client draws it) and read back (as a screenshot does).
// With --screenshots DIR it instead writes the table mid-turn, during a drag and at the round end as PNG files.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/DataContexts.h"
#include "core/Preferences.h"
#include "platform/engine/App.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/render/NodeRenderer.h"
#include "platform/render/SdlPlatform.h"
#include "platform/store/DataFolder.h"
#include "rummy/CardView.h"
#include "rummy/GameDirector.h"
#include "rummy/GameManager.h"
#include "rummy/RoundEndScreen.h"
#include "rummy/RummyScene.h"
#include "rummy/ServerAdapter.h"
#include "rummy/TableLayout.h"
#include "rummy/rules/Card.h"
#include "rummy/rules/TableConstants.h"
#include "rummy/rules/WireCard.h"
#include "support/TempFolder.h"

namespace {

using namespace Rummy;

zt::CardData Data(const std::string& code) {
    const WireCard wire = WireCard::FromCode(code);
    zt::CardData data;
    data.code = wire.code;
    data.value = wire.value;
    data.suit = wire.suit;
    return data;
}

zt::PlayerCardsReponce MakeDeal() {
    const char* hands[2] = {"3C 4C 5C 7H 7S 7D KD 9H 2S JC QH 8D AS", "6C 8C 9C 0C 3H 4H 5H KS KH 2D 6S 9S JD"};
    zt::PlayerCardsReponce deal;
    deal.lastCard = Data("QD");
    std::vector<zt::PlayersData> players(2);
    for (int seat = 0; seat < 2; ++seat) {
        players[static_cast<std::size_t>(seat)].playerId = seat == 0 ? "me" : "them";
        std::vector<zt::CardData> cards;
        std::istringstream in(hands[seat]);
        for (std::string code; in >> code;) cards.push_back(Data(code));
        players[static_cast<std::size_t>(seat)].cards = std::move(cards);
    }
    deal.players = std::move(players);
    return deal;
}

// The Rummy scene on a headless App, with the game server played by direct calls.
struct Table {
    zt::App app{zt::App::Options{{1920, 1080}}};
    std::unique_ptr<zt::SdlPlatform> platform;
    GameManager* gm = nullptr;

    explicit Table(bool render) {
        // One data folder for the run, removed at its end.
        static const zt::test::TempFolder data{"zt-rummy-bench"};
        zt::DataFolder::SetExplicit(data.Path());
        zt::Preferences::Reset();
        zt::UserData me;
        me._id = "me";
        me.username = "Asha";
        zt::UserDataContext::Instance().UserData = me;
        if (render) {
            zt::SdlPlatformOptions options;
            options.headless = true;
            options.offscreenTarget = true;  // draw into pixels even without a screenshot folder
            options.width = 1920;
            options.height = 1080;
            std::string error;
            platform = zt::SdlPlatform::Create(app, options, &error);
            if (!platform) std::fprintf(stderr, "no renderer: %s\n", error.c_str());
        }
        zt::RegisterRummyScene(app.Scenes());
        app.Scenes().LoadSceneImmediately(RummyScene::kIndex);
        auto* director = GameDirector::Instance();
        director->autoStart = false;
        director->loadingScreen->SetActive(false);
        gm = GameManager::Instance();
        gm->server().sendEvent = [](zt::RummySocketEvents, std::optional<zt::TextMap>) {};
        gm->loadUserRecord = [this](int seat) { gm->SetPlayerRecord(seat, "Ravi", 3); };
        gm->MatchID = "m1";
        zt::MatchData match;
        match.players = std::vector<std::string>{"me", "them"};
        gm->MatchData = match;
        RoundEndScreen::Instance()->loadRecordedWinner = [](std::string) -> zt::Task<std::optional<std::string>> {
            co_return std::nullopt;
        };
        RoundEndScreen::Instance()->returnToMainMenu = false;
        app.Step(1.0 / 60);
    }
    void StartDeal() { gm->StartNewGame(GameType::Quick, Bid{}, GameData(7), MakeDeal(), nullptr); }
    void Settle() {
        app.RunUntil([&] { return !gm->IsBusy(); }, 10);
        app.RunFor(0.4);
    }
    zt::Vec2 TouchPoint(const std::string& code) {
        CardView* view = gm->ViewOf(gm->table()->FindCard(code));
        const float scale = view->node()->localScale.x;
        return view->node()->WorldPosition() - zt::Vec2{TableLayout::CARD_WIDTH * scale * 0.25F, 0};
    }
};

void BM_TableFrameWhileDealing(benchmark::State& state) {
    Table table(false);
    table.StartDeal();
    int frames = 0;
    for (auto _ : state) {
        table.app.Step(1.0 / 60);
        ++frames;
        if (frames % 300 == 0) {  // about one deal's length: deal again so cards keep moving
            state.PauseTiming();
            table.StartDeal();
            state.ResumeTiming();
        }
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_TableFrameWhileDealing)->Unit(benchmark::kMicrosecond);

void BM_TableFrameWhileDealingDrawn(benchmark::State& state) {
    Table table(true);
    if (!table.platform) {
        state.SkipWithError("no SDL renderer");
        return;
    }
    std::vector<uint32_t> pixels;
    table.platform->CaptureFrame(table.app, pixels);  // the table's first, whole frame is not a dealing frame
    table.StartDeal();
    int frames = 0;
    for (auto _ : state) {
        table.app.Step(1.0 / 60);
        table.platform->CaptureFrame(table.app, pixels);
        ++frames;
        if (frames % 300 == 0) {
            state.PauseTiming();
            table.StartDeal();
            state.ResumeTiming();
        }
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_TableFrameWhileDealingDrawn)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same frames drawn as the client draws them, without reading the pixels back; with the share of the target
// redrawn and the items left out because they lay hidden under others.
void BM_TableFrameWhileDealingDrawnOnly(benchmark::State& state) {
    Table table(true);
    if (!table.platform) {
        state.SkipWithError("no SDL renderer");
        return;
    }
    table.platform->DrawNow(table.app);
    table.StartDeal();
    int frames = 0;
    double redrawn = 0, hidden = 0;
    for (auto _ : state) {
        table.app.Step(1.0 / 60);
        table.platform->DrawNow(table.app);
        const auto& stats = table.platform->Renderer()->LastStats();
        redrawn += stats.damagedPixels;
        hidden += stats.hiddenItems;
        ++frames;
        if (frames % 300 == 0) {
            state.PauseTiming();
            table.StartDeal();
            state.ResumeTiming();
        }
    }
    state.counters["frames"] = frames;
    state.counters["redrawn_%"] = frames ? 100.0 * redrawn / frames / (1920.0 * 1080.0) : 0;
    state.counters["hidden_per_frame"] = frames ? hidden / frames : 0;
}
BENCHMARK(BM_TableFrameWhileDealingDrawnOnly)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int WriteScreenshots(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    zt::Log::SetVerbose(true);
    Table table(true);
    if (!table.platform) return 1;
    auto& app = table.app;
    auto save = [&](const char* name) {
        const bool ok = table.platform->SaveFrame(app, dir / name);
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", (dir / name).c_str());
    };
    table.StartDeal();
    app.RunFor(1.6);
    save("rummy_dealing.png");
    table.Settle();
    // Mid-turn: the local player has drawn from the stock and selected a card.
    zt::FetchedCardData fetched;
    fetched.card = Data("6D");
    table.gm->server().CardFetched(fetched);
    table.gm->server().StartTurn("me");
    app.RunFor(0.2);
    app.Events().TapAt(TableLayout::kStock);
    table.Settle();
    app.Events().TapAt(table.TouchPoint("KD"));
    app.RunFor(6.0);  // the timer ring has run down a little
    save("rummy_midturn.png");
    // A drag over the discard pile, not yet released.
    // (a second tap on the selected card would discard it; a drag of another card unselects it)
    const zt::Vec2 from = table.TouchPoint("JC");
    app.Events().PointerDown(from);
    for (int i = 1; i <= 12; ++i) {
        app.Step(1.0 / 60);
        app.Events().PointerMove(zt::Lerp(from, TableLayout::kDiscardPile + zt::Vec2{-40, 40}, i / 12.0F));
    }
    app.RunFor(0.5);
    save("rummy_drag.png");
    app.Events().PointerUp(TableLayout::kDiscardPile);
    table.Settle();
    // The opponent's turn, then the end of the round.
    table.gm->server().NextTurn("them");
    zt::CardDropped drew;
    drew.playerId = "them";
    drew.cardCode = "0H";
    table.gm->server().CardTakenFromDeck(drew);
    table.Settle();
    drew.cardCode = "JD";
    table.gm->server().CardDropped(drew);
    table.Settle();
    save("rummy_opponent_turn.png");
    table.gm->server().GameEndged();
    app.RunFor(9.0);
    save("rummy_round_counting.png");
    app.RunFor(5.0);
    save("rummy_round_end.png");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--screenshots") return WriteScreenshots(argv[i + 1]);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

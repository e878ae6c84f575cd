// CPU time per frame of a four-player Ludo table while tokens move: the rules, the table's event handling and every
// tween (headless), and the same frame drawn by the software renderer into an offscreen target. A small autoplayer
// keeps the game going (the local seat by its dice and token presses, the others by relayed rolls and moves, every
// turn passed on with NextTurn), so nearly every frame has a roll or a jump running.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ludo/LudoTable.h"
#include "platform/engine/App.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/random/ScriptedRandom.h"
#include "platform/render/NodeRenderer.h"
#include "platform/render/SdlPlatform.h"

namespace {

using namespace zt;
using namespace zt::ludo;

class BenchScene : public Scene {
  public:
    void Build(Node& root) override {
        Node* manager = root.CreateChild("Gamemanager");
        manager->Stretch();
        manager->AddComponent<LudoTable>()->Build(*manager);
    }
};

// Peak resident memory of this process so far, in MB (a table, its art and the engine; a bot process adds the
// network stacks, the font and the avatar catalogue: measure it with /usr/bin/time -v around a bot).
double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::vector<std::uint32_t> Script() {
    std::vector<std::uint32_t> values;
    std::uint32_t x = 12345;
    for (int i = 0; i < 997; ++i) {
        x = x * 1103515245u + 12345u;
        values.push_back((x >> 16) & 0x7fff);
    }
    return values;
}

struct Table {
    App app;
    LudoTable* table = nullptr;
    ScriptedRandom relayDice{Script()};
    std::vector<std::string> finished;  // Turn_Finished2 seen, to answer with NextTurn
    long turns = 0;
    Connection sends;

    Table() {
        app.Scenes().Register(3, "GameScene", [] { return std::make_unique<BenchScene>(); });
        Reset();
    }

    void Reset() {
        app.Scenes().LoadSceneImmediately(3);
        table = app.Scenes().Root()->GetComponentInChildren<LudoTable>();
        LudoTableConfig config;
        config.mode = GameMode::Classic;
        config.playerCount = 4;
        config.localId = "me";
        table->SetupTable(config, std::make_unique<ScriptedRandom>(Script()));
        for (int seat = 1; seat < 4; ++seat) table->SetSeatId(seat, "p" + std::to_string(seat));
        // Start mid-game: tokens spread over the ring.
        for (int seat = 0; seat < 4; ++seat) {
            const int section = table->Rules()->Seat(seat).section;
            for (int id = 0; id < 4; ++id) {
                table->Rules()->MutableBoard().MoveTokenForce(section, id, 1 + (seat * 7 + id * 11) % 40);
            }
        }
        finished.clear();
        sends = table->onSend.Connect([this](const LudoOutgoing& m) {
            if (const auto* turn = std::get_if<LudoTurnFinished>(&m)) {
                finished.push_back(turn->playerId);
                ++turns;
            }
        });
        table->RevealBoard();
        table->PlaceTokens();
        table->HideLoadingCover();
        table->StartMatch("me");
    }

    void Drive() {
        LudoRules& rules = *table->Rules();
        if (rules.IsEnding()) {
            Reset();
            return;
        }
        for (const std::string& id : finished) rules.OnNextTurn(id);
        finished.clear();
        const std::optional<int> turn = rules.TurnSeat();
        if (!turn) return;
        const SeatState& seat = rules.Seat(*turn);
        if (seat.diceBusy || seat.moving) return;
        if (!seat.diceRolled) {
            if (seat.hasAuthority) {
                rules.OnLocalDicePressed();
            } else {
                rules.OnRelayedDiceClicked(seat.id, std::to_string(1 + relayDice.Uniform(6)));
            }
        } else if (!seat.tokenMoved && seat.activeTokens.size() >= 2) {
            const int id = seat.activeTokens.front();
            if (seat.hasAuthority) {
                rules.OnLocalTokenPressed(id);
            } else {
                rules.OnRelayedMoveToken(seat.id, std::to_string(id));
            }
        }
        table->Pump();
    }
};

void BM_FourPlayerTableFrameHeadless(benchmark::State& state) {
    Table t;
    int moving = 0;
    for (auto _ : state) {
        t.Drive();
        t.app.Step(1.0 / 60);
        moving += t.table->PendingAnimations() > 0 ? 1 : 0;
    }
    state.counters["frames_with_animation_%"] = 100.0 * moving / static_cast<double>(state.iterations());
    state.counters["frames_per_turn"] =
        static_cast<double>(state.iterations()) / static_cast<double>(std::max(1L, t.turns));
    state.counters["peak_rss_MB"] = PeakRssMb();
}
BENCHMARK(BM_FourPlayerTableFrameHeadless)->Unit(benchmark::kMicrosecond);

// A 540 x 960 offscreen target drawn by SDL's software renderer (the benchmark is skipped without one).
std::unique_ptr<SdlPlatform> SoftwareTarget(App& app, benchmark::State& state) {
    SdlPlatformOptions options;
    options.headless = true;
    options.offscreenTarget = true;
    options.width = 540;
    options.height = 960;
    std::string error;
    std::unique_ptr<SdlPlatform> platform = SdlPlatform::Create(app, options, &error);
    if (!platform) state.SkipWithError(("no software renderer: " + error).c_str());
    return platform;
}

void BM_FourPlayerTableFrameSoftwareRenderer(benchmark::State& state) {
    Table t;
    std::unique_ptr<SdlPlatform> platform = SoftwareTarget(t.app, state);
    if (!platform) return;
    std::vector<uint32_t> pixels;
    platform->CaptureFrame(t.app, pixels);  // the table's first, whole frame is not a moving frame
    double redrawn = 0, listed = 0;
    for (auto _ : state) {
        t.Drive();
        t.app.Step(1.0 / 60);
        platform->CaptureFrame(t.app, pixels);  // draws the frame and reads it back
        redrawn += platform->Renderer()->LastStats().damagedPixels;
        listed += platform->Renderer()->LastStats().nodes;
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["pixels"] = static_cast<double>(pixels.size());
    state.counters["redrawn_%"] = 100.0 * redrawn / (frames * static_cast<double>(std::max<size_t>(1, pixels.size())));
    state.counters["nodes"] = listed / frames;
    state.counters["frames_per_turn"] =
        static_cast<double>(state.iterations()) / static_cast<double>(std::max(1L, t.turns));
}
BENCHMARK(BM_FourPlayerTableFrameSoftwareRenderer)->Unit(benchmark::kMicrosecond);

// The same frames drawn into the offscreen target without reading them back: what a window's frame costs.
void BM_FourPlayerTableFrameSoftwareRendererNoReadback(benchmark::State& state) {
    Table t;
    std::unique_ptr<SdlPlatform> platform = SoftwareTarget(t.app, state);
    if (!platform) return;
    platform->DrawNow(t.app);
    for (auto _ : state) {
        t.Drive();
        t.app.Step(1.0 / 60);
        platform->DrawNow(t.app);
    }
}
BENCHMARK(BM_FourPlayerTableFrameSoftwareRendererNoReadback)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

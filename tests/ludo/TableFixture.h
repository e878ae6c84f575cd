/*
 * Gives a test a table that is set up but not started, with helpers to arrange tokens, begin play
 * and look back at the messages. The constructor loads scene 3, finds the LudoTable built there,
 * sets it up with seat 0 as "me" and collects onSend into sent. Tests then call Start or make its
 * steps themselves; those that give input straight to the rules call Pump to pass it on to the
 * table. Token and PathPoint turn a seat into its board section, so tests speak in seats.
 */
#pragma once
// A Ludo table on a headless App with virtual time and scripted dice, without a game server: what the table sends is
// collected, and the server's messages are given to its rules directly.
#include <memory>
#include <string>
#include <vector>

#include "bot/ludo/LudoBotDriver.h"
#include "ludo/LudoBoardView.h"
#include "ludo/LudoTable.h"
#include "ludo/PlayerSeatView.h"
#include "net/SocketServerMessages.h"
#include "platform/engine/App.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/random/ScriptedRandom.h"

namespace zt::ludo::test {

class EmptyScene : public Scene {
  public:
    void Build(Node&) override {}
};

class TableOnlyScene : public Scene {
  public:
    // Static because the scene is made by a factory that captures nothing; the fixture sets it
    // before loading, since Build reads it.
    static inline bool withBot = false;
    void Build(Node& root) override {
        Node* manager = root.CreateChild("Gamemanager");
        manager->Stretch();
        manager->AddComponent<LudoTable>()->Build(*manager);
        if (withBot) manager->AddComponent<LudoBotDriver>();
    }
};

struct TableFixture {
    TableFixture(GameMode mode, int players, std::vector<std::uint32_t> script, bool bot = false) {
        TableOnlyScene::withBot = bot;
        app.Scenes().Register(3, "GameScene", [] { return std::make_unique<TableOnlyScene>(); });
        app.Scenes().Register(4, "GameOver", [] { return std::make_unique<EmptyScene>(); });
        app.Scenes().Register(2, "MainMenu", [] { return std::make_unique<EmptyScene>(); });
        app.Scenes().LoadSceneImmediately(3);
        table = app.Scenes().Root()->GetComponentInChildren<LudoTable>();
        LudoTableConfig config;
        config.mode = mode;
        config.playerCount = players;
        config.localColor = BoardColors::Blue;
        config.localId = "me";
        config.matchId = "m1";
        auto random = std::make_unique<ScriptedRandom>(std::move(script));
        table->SetupTable(config, std::move(random));
        for (int seat = 1; seat < table->Rules()->SeatCount(); ++seat)
            table->SetSeatId(seat, "p" + std::to_string(seat));
        sending = table->onSend.Connect([this](const LudoOutgoing& m) { sent.push_back(ToWire(m)); });
    }

    void Start(const std::string& first = "me") {
        table->RevealBoard();
        table->PlaceTokens();
        table->HideLoadingCover();
        app.RunFor(1.0);
        table->StartMatch(first);
    }

    // Places the tokens of `seat` before the start (positions by token ID).
    void Place(int seat, std::vector<int> positions) {
        // With two players seat 1 is section 2, so the seat must be translated first. The loop
        // reads four entries of positions. In Timer mode PlaceTokens puts the tokens on their
        // start tiles, so a layout made before it is lost there.
        const int section = table->Rules()->Seat(seat).section;
        for (int id = 0; id < 4; ++id) table->Rules()->MutableBoard().MoveTokenForce(section, id, positions[id]);
        table->Board()->Layout();
    }

    [[nodiscard]] std::vector<std::string> SentNames() const {
        std::vector<std::string> names;
        for (const auto& m : sent) names.push_back(m.event);
        return names;
    }
    // Searches from the end and gives null when nothing matches. The pointer goes into sent, and
    // the next message collected may invalidate it.
    [[nodiscard]] const WireMessage* LastSent(const std::string& event) const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
            if (it->event == event) return &*it;
        }
        return nullptr;
    }
    [[nodiscard]] Node* Token(int seat, int id) const {
        return table->Board()->TokenNode(table->Rules()->Seat(seat).section, id);
    }
    [[nodiscard]] Vec2 PathPoint(int seat, int index) const {
        return LudoBoardView::PathPoint(table->Rules()->Seat(seat).section, index);
    }

    App app;
    LudoTable* table = nullptr;
    std::vector<WireMessage> sent;
    // Members are destroyed in reverse order, so this connection goes before the vector its
    // handler fills.
    Connection sending;
};

inline bool Near(Vec2 a, Vec2 b, float tolerance = 1.5f) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

}  // namespace zt::ludo::test

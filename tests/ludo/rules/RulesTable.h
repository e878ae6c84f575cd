#pragma once
// The rules of one client's table for the tests: seats "me" (seat 0, local), "p1", "p2", "p3", a scripted random
// source, the events taken so far, and playing a turn to its end as the server would pass it on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ludo/rules/LudoRules.h"
#include "ludo/rules/TableSetup.h"
#include "net/SocketServerMessages.h"
#include "platform/random/ScriptedRandom.h"
#include "support/LogCapture.h"

namespace zt::ludo {

using K = LudoEventKind;
using test::LogCapture;

// A sent message as the game server receives it.
inline WireMessage Wire(const LudoEvent& e) {
    return ToWire(e.message);
}

// One client's table: seat 0 is "me"; the others are "p1", "p2", "p3" in seat order.
struct Table {
    explicit Table(GameMode mode, int players = 2, std::vector<std::uint32_t> script = {0})
        : random(std::move(script)), rules(LudoRulesConfig{.mode = mode}, random) {
        const std::vector<int> sections = TableSetup::SeatSections(players);
        const auto colors = TableSetup::SectionColors(BoardColors::Blue, players);
        for (int seat = 0; seat < players; ++seat) {
            const std::string id = seat == 0 ? "me" : "p" + std::to_string(seat);
            rules.AddSeat(id, colors[sections[seat]], sections[seat], seat == 0 ? SeatOwner::Local : SeatOwner::Remote);
        }
    }

    // Places the tokens of `seat` before the start.
    void Place(int seat, std::vector<int> positions) {
        for (int id = 0; id < 4; ++id) {
            ASSERT_TRUE(rules.MutableBoard().MoveTokenForce(rules.Seat(seat).section, id, positions[id]));
        }
    }

    std::vector<LudoEvent> Events() {
        auto taken = rules.TakeEvents();
        log.insert(log.end(), taken.begin(), taken.end());
        return taken;
    }
    std::vector<WireMessage> Sent() {
        std::vector<WireMessage> sent;
        for (const LudoEvent& e : Events()) {
            if (e.kind == K::Send) sent.push_back(Wire(e));
        }
        return sent;
    }
    static std::vector<std::string> Names(const std::vector<WireMessage>& sent) {
        std::vector<std::string> names;
        for (const auto& m : sent) names.push_back(m.event);
        return names;
    }
    static const LudoEvent* Find(const std::vector<LudoEvent>& events, K kind, int seat = -2) {
        for (const LudoEvent& e : events) {
            if (e.kind == kind && (seat == -2 || e.seat == seat)) return &e;
        }
        return nullptr;
    }

    ScriptedRandom random;
    LudoRules rules;
    std::vector<LudoEvent> log;
};

// Plays whatever turn is current to its end and passes the turn on as the server would: NextTurn naming each
// player whose Turn_Finished2 this client sends, until a seat is playing again. False when no seat is playing.
inline bool PlayCurrentTurn(Table& t) {
    const std::optional<int> seat = t.rules.TurnSeat();
    if (!seat) return false;
    const std::string id = t.rules.Seat(*seat).id;
    if (!t.rules.Seat(*seat).hasAuthority) t.rules.OnRelayedDiceClicked(id, "1");
    t.rules.RollFinished(*seat);
    const SeatState& s = t.rules.Seat(*seat);
    if (s.currentState == LudoPlayerState::Turn && !s.tokenMoved && s.activeTokens.size() > 1) {
        const int token = s.activeTokens.front();
        if (s.hasAuthority) {
            t.rules.OnLocalTokenPressed(token);
        } else {
            t.rules.OnRelayedMoveToken(id, std::to_string(token));
        }
    }
    if (t.rules.Seat(*seat).moving) t.rules.MoveFinished(*seat);
    for (int hops = 0; hops < 8 && !t.rules.TurnSeat() && !t.rules.IsEnding(); ++hops) {
        std::string finished;
        for (const LudoEvent& e : t.Events()) {
            if (e.kind == K::Send && Wire(e).event == "Turn_Finished2") finished = Wire(e).Field("playerId");
        }
        if (finished.empty()) break;
        t.rules.OnNextTurn(finished);
    }
    t.Events();
    return true;
}

inline std::vector<WireMessage> Verdicts(const Table& t) {
    std::vector<WireMessage> verdicts;
    for (const LudoEvent& e : t.log) {
        if (e.kind == K::Send && Wire(e).event == "Game_Finished") verdicts.push_back(Wire(e));
    }
    return verdicts;
}

// How many of `sent` are `name` messages.
inline int Count(const std::vector<WireMessage>& sent, const std::string& name) {
    int n = 0;
    for (const auto& m : sent) n += m.event == name;
    return n;
}

// Answers every roll and move the rules start as the scene would once its animation ends, until nothing is shown.
inline void ShowEverything(Table& t) {
    for (int round = 0; round < 100; ++round) {
        bool reported = false;
        for (const LudoEvent& e : t.Events()) {
            if (e.kind == K::RollStarted) t.rules.RollFinished(e.seat), reported = true;
            if (e.kind == K::MoveStarted) t.rules.MoveFinished(e.seat), reported = true;
        }
        if (!reported) return;
    }
}

}  // namespace zt::ludo

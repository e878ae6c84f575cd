// libFuzzer driver of the two tables' rules under hostile game servers: an input is a table (Ludo with two or four
// seats in one of the three modes, or Rummy) and a sequence of steps, each a game-server event with a payload
// (written by the fuzzer, or built from a few bytes so that ids, values and card codes are often meaningful), a
// tap of the local player or some seconds passing. Each payload goes through the same readers and checks as the
// connections' handlers in src/net (SocketPayload maps and the payload models) and on to the rules the way the
// table directors pass it. After every step the state must still hold together: every token on the board, at most
// one seat in its turn, all 52 cards in exactly one holder. A step that never settles counts as a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/CardDropped.h"
#include "core/models/FetchedCardData.h"
#include "core/models/GameEndedData.h"
#include "core/models/PileShuffled.h"
#include "core/models/PlayerCardsReponce.h"
#include "ludo/rules/LudoRules.h"
#include "ludo/rules/TableSetup.h"
#include "net/SocketPayload.h"
#include "platform/json/JsonRead.h"
#include "platform/log/Log.h"
#include "platform/random/IUniformRandom.h"
#include "rummy/PayloadRecords.h"
#include "rummy/rules/Card.h"
#include "rummy/rules/CardTable.h"
#include "rummy/rules/GameData.h"
#include "rummy/rules/RoundState.h"

namespace {

// Reads the input front to back; past its end every read is 0, so any input is a whole program.
class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    [[nodiscard]] bool Done() const { return at_ >= size_; }
    std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
    std::string Text(std::size_t length) {
        std::string text;
        while (length-- > 0 && at_ < size_) text += static_cast<char>(data_[at_++]);
        return text;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Dice and shuffles from the input itself, so a crash replays exactly.
class InputRandom final : public zt::IUniformRandom {
  public:
    explicit InputRandom(std::uint32_t seed) : state_(seed | 1u) {}
    std::uint32_t Uniform(std::uint32_t upperBound) override {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return upperBound <= 1 ? 0 : state_ % upperBound;
    }

  private:
    std::uint32_t state_;
};

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

constexpr int kMaxSteps = 400;
constexpr int kMaxSettleRounds = 200;

// The payload of one step: fuzzer-written text, or a small object built from the next bytes.
std::string Payload(Bytes& in, const std::vector<std::string>& ids) {
    std::uint8_t shape = in.Next();
    if (shape & 1) return in.Text(in.Next() % 96);
    std::string json = "{";
    auto member = [&json](const std::string& key, const std::string& value) {
        if (json.size() > 1) json += ",";
        json += "\"" + key + "\":" + value;
    };
    if (shape & 2) member("playerId", "\"" + ids[in.Next() % ids.size()] + "\"");
    if (shape & 4)
        member("value", (shape & 16) ? std::to_string(in.Next() % 8) : "\"" + std::to_string(in.Next() % 8) + "\"");
    if (shape & 8) member("tokenId", "\"" + std::to_string(static_cast<int>(in.Next() % 6) - 1) + "\"");
    if (shape & 32) {
        std::uint8_t flags = in.Next();
        member("settlesTimeouts", (flags & 1) ? "\"true\"" : "\"false\"");
        member("serverDice", (flags & 2) ? "\"true\"" : "\"false\"");
        member("rolled", (flags & 4) ? "\"true\"" : "\"false\"");
    }
    if (shape & 64) {
        std::string values;
        for (int n = in.Next() % 40; n > 0; --n) values += (values.empty() ? "" : ",") + std::to_string(in.Next() % 8);
        member("values", "\"" + values + "\"");
    }
    return json + "}";
}

// --- Ludo ---------------------------------------------------------------------------------------------------

// SocketServer's check: the payload is a map holding these texts and integers, else it is dropped.
std::optional<zt::TextMap> ReadChecked(const std::string& json, std::initializer_list<const char*> texts,
                                       std::initializer_list<const char*> integers = {}) {
    auto map = zt::SocketPayload::ReadTextMap(json);
    if (!map) return std::nullopt;
    for (const char* key : texts)
        if (!zt::SocketPayload::Text(*map, key)) return std::nullopt;
    for (const char* key : integers)
        if (!zt::SocketPayload::Integer(*map, key)) return std::nullopt;
    return map;
}

class LudoRun {
  public:
    LudoRun(Bytes& in) : random_(in.Next() | (in.Next() << 8) | 0x10000u) {
        static constexpr zt::ludo::GameMode kModes[] = {zt::ludo::GameMode::Classic, zt::ludo::GameMode::Turbo,
                                                        zt::ludo::GameMode::Timer};
        std::uint8_t setup = in.Next();
        zt::ludo::LudoRulesConfig config;
        config.mode = kModes[setup % 3];
        config.devMode = (setup & 8) != 0;
        int players = (setup & 4) ? 4 : 2;
        rules_ = std::make_unique<zt::ludo::LudoRules>(config, random_);
        const auto sections = zt::ludo::TableSetup::SeatSections(players);
        const auto colors = zt::ludo::TableSetup::SectionColors(zt::ludo::BoardColors::Blue, players);
        ids_ = {"me", "p1", "p2", "p3", "stranger"};
        for (int seat = 0; seat < static_cast<int>(sections.size()); ++seat)
            rules_->AddSeat(ids_[seat], colors[sections[seat]], sections[seat],
                            seat == 0 ? zt::ludo::SeatOwner::Local : zt::ludo::SeatOwner::Remote);
        rules_->CompleteSetup();
        seats_ = rules_->SeatCount();
    }

    void Step(Bytes& in) {
        using zt::SocketPayload;
        std::uint8_t kind = in.Next() % 15;
        if (kind < 10) {
            std::string json = Payload(in, ids_);
            auto text = [](const zt::TextMap& m, const char* key) { return SocketPayload::Text(m, key).value_or(""); };
            switch (kind) {
                case 0:
                    // start_match: what the server announces it decides, then the match starts.
                    if (auto m = ReadChecked(json, {"playerId"})) {
                        rules_->SetServerSettlesTimeouts(text(*m, "settlesTimeouts") == "true");
                        rules_->SetServerDice(text(*m, "serverDice") == "true");
                        rules_->Initialize(text(*m, "playerId"));
                    }
                    break;
                case 1:
                    if (auto m = ReadChecked(json, {}, {"value"}))
                        rules_->OnRelayedDiceClicked(text(*m, "playerId"), text(*m, "value"));
                    break;
                case 2:
                    if (auto m = ReadChecked(json, {"playerId"}, {"tokenId"}))
                        rules_->OnRelayedMoveToken(text(*m, "playerId"), text(*m, "tokenId"));
                    break;
                case 3:
                    if (auto m = ReadChecked(json, {"playerId"})) rules_->OnNextTurn(text(*m, "playerId"));
                    break;
                case 4:
                    if (auto m = ReadChecked(json, {"playerId"})) rules_->OnTurnMissed(text(*m, "playerId"));
                    break;
                case 5:
                    // The director passes on only players of this match other than the local one.
                    if (auto m = ReadChecked(json, {"playerId"})) {
                        std::string id = text(*m, "playerId");
                        if (id != "me" && rules_->SeatOf(id)) rules_->OnPlayerDisconnected(id);
                    }
                    break;
                case 6:
                    if (ReadChecked(json, {})) rules_->OnGameFinished();
                    break;
                case 7:
                    // Dice_Drawer: only the local player's own drawer is shown.
                    if (auto m = ReadChecked(json, {"playerId", "values"}); m && text(*m, "playerId") == "me")
                        rules_->OnDrawerDealt(text(*m, "values"));
                    break;
                case 8:
                    if (auto m = ReadChecked(json, {"playerId", "rolled"}))
                        rules_->OnTurnTimeout(text(*m, "playerId"), text(*m, "rolled") == "true"
                                                                        ? zt::ludo::TurnRoll::Rolled
                                                                        : zt::ludo::TurnRoll::NotRolled);
                    break;
                default:
                    (void)ReadChecked(json, {"playerId"}, {"value"});  // Emoji_Reaction: shown, no rules
                    break;
            }
        } else if (kind == 10) {
            rules_->SetLine((in.Next() & 1) != 0 ? zt::ludo::Line::Down
                                                 : zt::ludo::Line::Up);  // the line down and back
        } else if (kind == 11) {
            rules_->OnLocalDicePressed();
        } else if (kind == 12) {
            rules_->OnLocalTokenPressed(static_cast<int>(in.Next() % 6) - 1);
        } else {
            rules_->Advance((in.Next() % 64) * 0.25);
        }
        Settle();
        Check();
    }

  private:
    // What the table does with the rules' events: every roll and move shown ends at once.
    void Settle() {
        for (int round = 0; round < kMaxSettleRounds; ++round) {
            std::vector<zt::ludo::LudoEvent> events = rules_->TakeEvents();
            if (events.empty()) return;
            for (const auto& event : events) {
                if (event.kind == zt::ludo::LudoEventKind::RollStarted) rules_->RollFinished(event.seat);
                if (event.kind == zt::ludo::LudoEventKind::MoveStarted) rules_->MoveFinished(event.seat);
            }
        }
        Broken("the Ludo rules keep raising events without settling");
    }

    void Check() const {
        if (rules_->SeatCount() != seats_) Broken("the number of seats changed");
        int inTurn = 0;
        for (const auto& seat : rules_->Seats()) {
            inTurn += seat.currentState == zt::ludo::LudoPlayerState::Turn;
            if (seat.Mistries < 0) Broken("negative missed turns");
            for (int id = 0; id < 4; ++id) {
                const zt::ludo::TokenState* token = rules_->Board().Token(seat.section, id);
                if (!token) Broken("a token left the board");
                if (token->index < 0 || token->index > zt::ludo::kPathLength) Broken("a token beyond its path");
            }
        }
        if (inTurn > 1) Broken("two seats in their turn at once");
        if (auto turn = rules_->TurnSeat(); turn && (*turn < 0 || *turn >= seats_)) Broken("the turn seat is no seat");
    }

    InputRandom random_;
    std::unique_ptr<zt::ludo::LudoRules> rules_;
    std::vector<std::string> ids_;
    int seats_ = 0;
};

// --- Rummy --------------------------------------------------------------------------------------------------

std::string CardCode(std::uint8_t byte) {
    static constexpr char kValues[] = "A234567890JQK";
    static constexpr char kSuits[] = "SHDC";
    if (byte >= 240) return byte == 255 ? "" : "ZZ";  // now and then a code no card has
    return std::string(1, kValues[byte % 13]) + kSuits[(byte / 13) % 4];
}

std::string CardJson(std::uint8_t byte) {
    return "{\"code\":\"" + CardCode(byte) + "\"}";
}

// Hands as the server writes them, from the next bytes: up to three players (strangers and duplicates included),
// with up to thirteen cards each and, when `counted`, a card count of their own (hidden hands).
std::string HandsJson(Bytes& in, const std::vector<std::string>& ids, bool counted) {
    std::string json = "[";
    int players = 1 + in.Next() % 3;
    for (int p = 0; p < players; ++p) {
        json += (p ? ",{" : "{") + std::string("\"playerId\":\"") + ids[in.Next() % ids.size()] + "\",";
        if (counted) json += "\"cardCount\":" + std::to_string(static_cast<int>(in.Next() % 20) - 2) + ",";
        json += "\"cards\":[";
        int cards = in.Next() % 14;
        for (int c = 0; c < cards; ++c) json += (c ? "," : "") + CardJson(in.Next());
        json += "]}";
    }
    return json + "]";
}

std::string DealJson(Bytes& in, const std::vector<std::string>& ids) {
    std::uint8_t flags = in.Next();
    return "{\"lastCard\":" + CardJson(in.Next()) + ",\"hiddenHands\":" + ((flags & 1) ? "true" : "false") +
           ",\"players\":" + HandsJson(in, ids, (flags & 2) != 0) + "}";
}

// The end as the server tells it: a winner, a reason, the finish card and the revealed hands.
std::string EndJson(Bytes& in, const std::vector<std::string>& ids) {
    static constexpr const char* kReasons[] = {"declared", "invalid_declaration", "turn_limit", "player_left", "?"};
    std::string playerId = ids[in.Next() % ids.size()];
    std::string reason = kReasons[in.Next() % 5];
    std::string finish = CardCode(in.Next());
    return "{\"playerId\":\"" + playerId + "\",\"reason\":\"" + reason + "\",\"cardCode\":\"" + finish +
           "\",\"hands\":" + HandsJson(in, ids, false) + "}";
}

class RummyRun {
  public:
    RummyRun() : ids_{"me", "op", "stranger"} {}

    void Step(Bytes& in) {
        std::uint8_t kind = in.Next() % 15;
        constexpr int kLocal = Rummy::RoundState::kLocalSeat;
        constexpr int kOpponent = Rummy::RoundState::kOpponentSeat;
        std::string json;
        if (kind == 0) {
            json = (in.Next() & 1) ? in.Text(in.Next()) : DealJson(in, ids_);
        } else if (kind <= 5) {
            std::uint8_t shape = in.Next();
            if (shape & 1) {
                json = in.Text(in.Next() % 96);
            } else {
                json = "{\"playerId\":\"" + ids_[in.Next() % ids_.size()] + "\",\"cardCode\":\"" + CardCode(in.Next()) +
                       "\",\"card\":" + CardJson(in.Next()) + ",\"topCard\":" + CardJson(in.Next()) + "}";
            }
        } else if (kind == 11 && (in.Next() & 1)) {
            json = EndJson(in, ids_);
        } else if (kind <= 11) {
            json = Payload(in, ids_);
        }
        switch (kind) {
            case 0:
                if (auto deal = zt::ReadJson<zt::PlayerCardsReponce>(json)) Deal(*deal);
                break;
            case 1:
                if (auto data = zt::ReadJson<zt::FetchedCardData>(json);
                    data && round_ && data->card && data->card->code) {
                    std::vector<Rummy::CardMove> swaps;
                    table_->CardFetched(Rummy::ToWire(*data->card), &swaps);
                    round_->CardFetched();
                }
                break;
            case 2:
                if (auto data = zt::ReadJson<zt::CardDropped>(json); data && round_ && round_->AppliesOpponentMoves()) {
                    if (data->playerId && round_->SeatOf(*data->playerId) != kOpponent) break;
                    if (auto move = table_->OpponentTookFromDeck(data->cardCode.value_or(""))) {
                        round_->TakeCard(kOpponent, Rummy::Pile::Stock, move->card->cardCode());
                        if (table_->deck.cachedCard && table_->deck.cachedCard->code == move->card->cardCode()) {
                            table_->deck.cachedCard.reset();
                            round_->ForgetFetchedCard();
                        }
                        round_->FinishMove(kOpponent);
                    }
                }
                break;
            case 3:
                if (auto data = zt::ReadJson<zt::CardDropped>(json); data && round_ && round_->AppliesOpponentMoves()) {
                    auto seat = data->playerId ? round_->SeatOf(*data->playerId) : std::nullopt;
                    if (seat != kOpponent || !data->cardCode) break;
                    std::vector<Rummy::CardMove> swaps;
                    if (table_->DiscardFromHand(table_->opponentHand, *data->cardCode, &swaps)) {
                        round_->DiscardCard(kOpponent, *data->cardCode);
                        round_->FinishMove(kOpponent);
                    }
                }
                break;
            case 4:
                if (auto data = zt::ReadJson<zt::CardDropped>(json); data && round_ && round_->AppliesOpponentMoves()) {
                    Rummy::Card* top = table_->discardPile.GetFirstAvailableCard();
                    round_->TakeCard(kOpponent, Rummy::Pile::DiscardPile,
                                     top ? std::optional<std::string>{top->cardCode()} : std::nullopt);
                    if (table_->OpponentTookFromDiscardPile()) round_->FinishMove(kOpponent);
                }
                break;
            case 5:
                if (auto data = zt::ReadJson<zt::PileShuffled>(json); data && table_) {
                    table_->ShufflePile(data->topCard && data->topCard->code ? *data->topCard->code : std::string{});
                }
                break;
            case 6:
            case 7:
            case 8:
            case 9: {
                // start_turn, next_turn, player_disconnected, error: one text member.
                auto map = zt::SocketPayload::ReadTextMap(json);
                auto id = map ? zt::SocketPayload::Text(*map, kind == 9 ? "message" : "playerId") : std::nullopt;
                if (!id || !round_) break;
                if (kind == 6) round_->StartTurn(*id);
                if (kind == 7) round_->NextTurn(*id);
                break;
            }
            case 10:
                if (round_) round_->TurnPassed();
                break;
            case 11: {
                // on_game_ended: never dropped; the finish card and the revealed hands are laid out, then the end.
                zt::GameEndedData data = zt::ReadJson<zt::GameEndedData>(json).value_or(zt::GameEndedData{});
                if (!round_ || !table_ || round_->IsOver()) break;
                std::vector<Rummy::CardMove> swaps;
                (void)table_->ShowEnd(data.cardCode.value_or(""), Rummy::ToPlayers(data.hands), swaps);
                std::optional<int> winner = data.playerId ? round_->SeatOf(*data.playerId) : std::nullopt;
                round_->GameEndged(winner, Rummy::EndReasonFromWire(data.reason.value_or("")));
                break;
            }
            case 12:
                if (round_) round_->Update((in.Next() % 64) * 0.25f);
                break;
            case 13:
                if (round_ && (in.Next() & 1)) round_->StartNextPhase();
                break;
            default:
                // The local player plays as the table's taps do: a take from either pile, then a discard.
                if (round_ && round_->IsThisGamePlayerAndTimeIsNotOver()) LocalMove(in.Next());
                break;
        }
        Check();
    }

  private:
    void LocalMove(std::uint8_t choice) {
        constexpr int kLocal = Rummy::RoundState::kLocalSeat;
        bool fromStock = (choice & 1) != 0;
        if (fromStock ? round_->CanTakeFromStock() : round_->CanTakeFromDiscardPile()) {
            Rummy::CardHolder& pile = fromStock ? static_cast<Rummy::CardHolder&>(table_->deck) : table_->discardPile;
            Rummy::Card* top = pile.GetFirstAvailableCard();
            round_->TakeCard(kLocal, fromStock ? Rummy::Pile::Stock : Rummy::Pile::DiscardPile,
                             top ? std::optional<std::string>{top->cardCode()} : std::nullopt);
            if (top == nullptr) return;
            auto move = fromStock ? table_->deck.TakeCard(table_->playerHand)
                                  : table_->discardPile.TakeCard(table_->playerHand);
            if (move) round_->FinishMove(kLocal);
        } else if (round_->IsValidTimeToDiscard()) {
            Rummy::Card* card = round_->ChooseRandomDiscard(kLocal, table_->playerHand);
            if (card == nullptr || !round_->IsValidDiscard(kLocal, card->cardCode())) return;
            std::string code = card->cardCode();
            table_->discardPile.Receive(*card);
            round_->DiscardCard(kLocal, code);
            round_->FinishMove(kLocal);
        }
    }

    void Deal(const zt::PlayerCardsReponce& response) {
        Rummy::DealMessage deal = Rummy::ToDeal(response);
        round_.reset();
        table_ = std::make_unique<Rummy::CardTable>("me", "op");
        round_ = std::make_unique<Rummy::RoundState>("me", "op");
        round_->StartNewGame();
        if (round_->gamePhase() == Rummy::GamePhase::GameEnded) return;
        table_->StartRound(gameData_);
        (void)table_->Deal(deal);
        table_->OnDealFinished();
        round_->OnDealFinished();
    }

    void Check() const {
        if (!table_) return;
        const Rummy::CardHolder* holders[] = {&table_->deck, &table_->discardPile, &table_->finishPile,
                                              &table_->playerHand, &table_->opponentHand};
        std::size_t held = 0;
        for (const Rummy::CardHolder* holder : holders) held += holder->Count();
        if (held != Rummy::CardPool::kCardCount) Broken("cards appeared or vanished");
        for (const Rummy::Card* card : table_->pool.GetCards()) {
            bool known = false;
            for (const Rummy::CardHolder* holder : holders) known = known || card->GetHolder() == holder;
            if (!known) Broken("a card lies outside every holder");
        }
        if (round_ && round_->indexOfCurrentPlayer() != 0 && round_->indexOfCurrentPlayer() != 1)
            Broken("the current player is no seat");
    }

    std::vector<std::string> ids_;
    Rummy::GameData gameData_{12345};
    std::unique_ptr<Rummy::CardTable> table_;
    std::unique_ptr<Rummy::RoundState> round_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The rules log every dropped message; thousands of lines a second would only slow the search down.
    zt::Log::SetSink([](zt::LogLevel, const std::string&) {});
    // Long event sequences give tens of thousands of coverage features, and the entropic schedule's bookkeeping
    // over them took 95 % of the time (25 runs a second instead of 480): off unless the command line says otherwise.
    static std::vector<char*> args(*argv, *argv + *argc);
    bool given = false;
    for (char* arg : args) given = given || std::string(arg).rfind("-entropic=", 0) == 0;
    if (!given) {
        static char entropicOff[] = "-entropic=0";
        args.insert(args.begin() + 1, entropicOff);
        *argv = args.data();
        *argc = static_cast<int>(args.size());
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    if (in.Next() & 1) {
        RummyRun run;
        for (int step = 0; step < kMaxSteps && !in.Done(); ++step) run.Step(in);
    } else {
        LudoRun run(in);
        for (int step = 0; step < kMaxSteps && !in.Done(); ++step) run.Step(in);
    }
    return 0;
}

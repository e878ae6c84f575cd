/*
 * Builds a JSON text that describes how a round ended: both hands with their melds and deadwood,
 * the piles, the outcome and, when there is a match, its rounds and running scores. It reads the
 * manager, its table and its round through const access and changes none of them. A winner that is
 * not known is written as null.
 */
#include "rummy/TableReport.h"

#include <nlohmann/json.hpp>

#include "rummy/GameManager.h"
#include "rummy/TurnController.h"
#include "rummy/rules/Card.h"

namespace Rummy {

namespace {

nlohmann::json Codes(const std::vector<Card*>& cards) {
    // Starting from an explicit array makes an empty pile come out as [] and not null.
    nlohmann::json list = nlohmann::json::array();
    for (const Card* card : cards) list.push_back(card->cardCode());
    return list;
}

nlohmann::json DescribeHand(const Hand& hand, const std::string& playerId, int score) {
    nlohmann::json melds = nlohmann::json::array();
    for (const auto& sequence : hand.sequencesList()) {
        nlohmann::json meld;
        meld["type"] = sequence->sequenceType() == TypeOfSequence::Run ? "run" : "set";
        meld["cards"] = Codes(sequence->cardsInSequence());
        melds.push_back(std::move(meld));
    }
    // Counted afresh from the cards outside melds, so it can differ from the score passed in,
    // which is taken as given. Two loose cards worth 5 and 10 give 15.
    int deadwood = 0;
    for (const Card* card : hand.GetNotSequencedCards()) deadwood += card->GetCardPointsValue();
    return nlohmann::json{{"playerId", playerId},
                          {"cards", Codes(hand.GetCardsFromZone())},
                          {"melds", std::move(melds)},
                          {"deadwood", deadwood},
                          {"score", score}};
}

}  // namespace

std::string TableReport::Build(const GameManager& manager, const RoundOutcome& outcome) {
    nlohmann::json report;
    report["game"] = "rummy";
    report["matchId"] = manager.MatchID;
    report["reason"] = outcome.reason;
    const CardTable* table = manager.table();
    const RoundState* round = manager.round();
    // Without a table or a round only the game, match id and reason can be told, so readers must
    // allow for the other keys being absent.
    if (table == nullptr || round == nullptr) return report.dump(2);
    report["localPlayer"] = round->seat(RoundState::kLocalSeat).playerId;
    // The id is wrapped in json so that the conditional's type is json and nullptr becomes a JSON
    // null.
    report["winner"] = outcome.winnerSeat ? nlohmann::json(round->seat(*outcome.winnerSeat).playerId) : nullptr;
    report["winnerSource"] = outcome.winnerSource;
    report["winType"] = round->winType() == WinType::Gin ? "Gin" : "Knock";
    report["endReason"] = outcome.endReason;
    report["prize"] = outcome.prize;
    report["totalScore"] = outcome.totalScore;
    report["hands"] = nlohmann::json::array(
        {DescribeHand(table->playerHand, round->seat(RoundState::kLocalSeat).playerId, outcome.scores[0]),
         DescribeHand(table->opponentHand, round->seat(RoundState::kOpponentSeat).playerId, outcome.scores[1])});
    report["finishPile"] = Codes(table->finishPile.GetCardsFromZone());
    report["discardPile"] = Codes(table->discardPile.GetCardsFromZone());
    report["stockCount"] = table->deck.Count();
    report["serverSettledTurns"] = manager.turns().serverSettledTurns();
    if (const MatchState* match = manager.match()) {
        nlohmann::json rounds = nlohmann::json::array();
        for (const RoundResult& result : match->rounds()) {
            nlohmann::json scores = nlohmann::json::array();
            for (const SeatScore& score : result.scores) {
                // The nested braces make an object because each inner pair starts with a string
                // key; a pair without one would turn the whole into an array.
                scores.push_back(
                    {{"playerId", score.playerId}, {"roundScore", score.roundScore}, {"matchScore", score.matchScore}});
            }
            rounds.push_back({{"round", result.round},
                              {"winner", result.winnerId ? nlohmann::json(*result.winnerId) : nullptr},
                              {"roundScore", result.roundScore},
                              {"scores", std::move(scores)}});
        }
        nlohmann::json matchScores = nlohmann::json::array();
        // Local seat first, as in the hands above, with each total looked up by player id.
        for (int seat : {RoundState::kLocalSeat, RoundState::kOpponentSeat}) {
            const std::string& id = round->seat(seat).playerId;
            matchScores.push_back({{"playerId", id}, {"matchScore", match->MatchScoreOf(id)}});
        }
        report["match"] = {{"round", match->round()},
                           {"roundsTotal", match->roundsTotal()},
                           {"rounds", std::move(rounds)},
                           {"matchScores", std::move(matchScores)}};
    }
    return report.dump(2);
}

}  // namespace Rummy

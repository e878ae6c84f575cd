#pragma once
// Card is one physical card of the table's pack: its identity (suit, rank, `cardCode`), its points, and the state
// the table shows (face down or up, greyed, which meld stripe). The scene's card node reads this state and animates its
// changes. Cards are owned by the CardPool and always sit in at most one CardHolder. Main thread only.
#include <optional>
#include <string>
#include <string_view>

#include "rummy/rules/RummyTypes.h"

namespace Rummy {

class CardHolder;
class CardsSequence;
struct WireCard;

class Card {
  public:
    struct Identity {
        CardColor color;
        CardValue value;
    };

    Card(CardColor color, CardValue value, std::string name);
    Card(const Card&) = delete;
    Card& operator=(const Card&) = delete;

    // Card codes: rank letter (A, 2..9, 0 for the ten, J, Q, K) then suit letter (S, H, D, C), upper case only.
    [[nodiscard]] static std::optional<Identity> ParseCardCode(std::string_view code);
    [[nodiscard]] static std::string FormatCardCode(CardColor color, CardValue value);
    // The server's words: "ACE", "2".."10", "JACK", "QUEEN", "KING" and "CLUBS", "DIAMONDS", "HEARTS", "SPADES".
    [[nodiscard]] static std::string_view ServerValueWord(CardValue value);
    [[nodiscard]] static std::string_view ServerSuitWord(CardColor color);
    // Points of a rank: the rank capped at 10, at least 1.
    [[nodiscard]] static int PointsOf(CardValue value);

    [[nodiscard]] int GetCardPointsValue() const { return PointsOf(cardValue_); }
    // The server's card is this card when its `suit` names this suit (any case) and its `value` is this rank's
    // number in decimal or this rank's name (any case).
    [[nodiscard]] bool Matches(const WireCard& data) const;

    [[nodiscard]] CardColor cardColor() const { return cardColor_; }
    [[nodiscard]] CardValue cardValue() const { return cardValue_; }
    [[nodiscard]] int Rank() const { return static_cast<int>(cardValue_); }
    [[nodiscard]] const std::string& cardCode() const { return cardCode_; }
    // The object name that orders the pool before it is shuffled by the seed.
    [[nodiscard]] const std::string& name() const { return name_; }

    // Start of a round: leave any meld, hide the stripe, turn face down, normal colour.
    void ResetState();

    [[nodiscard]] bool isReversed() const { return isReversed_; }
    // Face down shows the back and hides the stripe; face up shows the front and the stripe.
    void SetReversed(bool reversed) { isReversed_ = reversed; }

    [[nodiscard]] bool cardIsDisabled() const { return cardIsDisabled_; }
    void NormalColorCard();
    void DisableColorCard();
    // The meld stripe: the colour slot of the card's meld (0 for a hand's first meld, up to
    // TableConstants::MELD_COLOR_COUNT - 1), or none for no stripe. The view picks the colour.
    void SetSequenceIndicator(std::optional<int> colorSlot) { sequenceIndicator_ = colorSlot; }
    [[nodiscard]] std::optional<int> GetSequenceIndicator() const { return sequenceIndicator_; }

    [[nodiscard]] CardsSequence* inSequence() const { return inSequence_; }
    void SetInSequence(CardsSequence* sequence) { inSequence_ = sequence; }

    // "Cards/0/hearts/hearts_Queen" and "Cards/0/cover/cover".
    [[nodiscard]] std::string GetFrontImagePath() const;
    [[nodiscard]] std::string GetBackImagePath() const;

    // The holder the card lies in, or none while it belongs to no holder.
    [[nodiscard]] CardHolder* GetHolder() const { return holder_; }

  private:
    friend class CardHolder;

    CardColor cardColor_;
    CardValue cardValue_;
    std::string cardCode_;
    std::string name_;
    CardsSequence* inSequence_ = nullptr;
    CardHolder* holder_ = nullptr;
    std::optional<int> sequenceIndicator_;
    int currentCardSet_ = 0;
    bool isReversed_ = true;
    bool cardIsDisabled_ = false;
};

}  // namespace Rummy

// The inbox the game server's turn messages enter by, against a stand-in turn flow: what it drops as not meant for
// the table, what it lands at once, and the order and moment in which it hands the rest on.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ludo/rules/RelayInbox.h"
#include "support/LogCapture.h"

namespace zt::ludo {
namespace {

using Kind = RelayInbox::Kind;

// Seats "me" (0, local) and "p1" (1); records what it is handed.
struct Flow : RelayInbox::Target {
    // An id other than these two, the empty one included, has no seat, which is how the cases
    // below make an unknown player.
    [[nodiscard]] std::optional<int> SeatOf(const std::string& id) const override {
        if (id == "me") return 0;
        if (id == "p1") return 1;
        return std::nullopt;
    }
    [[nodiscard]] bool IsLocalSeat(int seat) const override { return seat == 0; }
    [[nodiscard]] bool ServerDice() const override { return serverDice; }
    [[nodiscard]] int HighestRoll() const override { return highest; }
    [[nodiscard]] bool IsEnding() const override { return ending; }
    [[nodiscard]] bool AcceptsRelays() const override { return started && !ending; }
    [[nodiscard]] bool ShowingRollOrMove() const override { return showing; }
    void Apply(const RelayInbox::Entry& entry) override { applied.push_back(entry); }
    // Kept apart from applied, so a test can tell a local roll landed directly from an entry
    // handed on.
    void LandLocalRoll(int seat, int value) override { landed.push_back({seat, value}); }

    // The defaults describe a running match with nothing on show, in which a valid message is
    // handed on within the Receive call. Each test changes just the flags it needs.
    bool serverDice = false;
    int highest = 6;
    bool ending = false;
    bool started = true;
    bool showing = false;
    std::vector<RelayInbox::Entry> applied;
    std::vector<std::pair<int, int>> landed;
};

TEST(RelayInbox, ParseInteger) {
    EXPECT_EQ(RelayInbox::ParseInteger("6"), 6);
    EXPECT_EQ(RelayInbox::ParseInteger("03"), 3);
    EXPECT_EQ(RelayInbox::ParseInteger("-1"), -1);
    // The whole text has to be a number: spaces, a fraction or no digits fail, and 99999999999 is
    // too large for a 32-bit int.
    for (const char* bad : {"", " 6", "6 ", "6.0", "x", "99999999999"}) EXPECT_FALSE(RelayInbox::ParseInteger(bad));
}

TEST(RelayInbox, ReadsEachRelayAndDropsWhatIsNotMeantForTheTable) {
    struct Case {
        const char* what;
        bool move;  // MoveToken, else Dice_Clicked
        const char* player;
        const char* value;
        bool serverDice;
        // Returned by HighestRoll as the upper limit of a roll: a "6" passes with 6 and is dropped
        // with 5.
        int highest;
        // When this and landed are both false, the message is expected to be dropped.
        bool applied;
        bool landed;
    };
    // The limits are tested from both sides: a roll of 0 or 7 is out, token 3 is in, tokens 4 and
    // -1 are out. The "4" rolled by "me" depends on serverDice alone: false makes it an echo to
    // drop, true a value to land. A move by "me" is dropped even with serverDice set.
    const Case cases[] = {
        {"a remote roll", false, "p1", "6", false, 6, true, false},
        {"a roll of an unknown player", false, "x", "3", false, 6, false, false},
        {"a roll of 0", false, "p1", "0", false, 6, false, false},
        {"a 6 in Turbo", false, "p1", "6", false, 5, false, false},
        {"a roll that is not a number", false, "p1", "6.0", false, 6, false, false},
        {"the echo of the local roll", false, "me", "4", false, 6, false, false},
        {"the server's value of the local roll", false, "me", "4", true, 6, false, true},
        {"the server's value out of range", false, "me", "7", true, 6, false, false},
        {"a remote move", true, "p1", "3", false, 6, true, false},
        {"token 4", true, "p1", "4", false, 6, false, false},
        {"a negative token", true, "p1", "-1", false, 6, false, false},
        {"the echo of the local move", true, "me", "0", true, 6, false, false},
        {"a move of an unknown player", true, "", "0", false, 6, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, in place before the inbox exists, so lines left by an
        // earlier case cannot satisfy the check below.
        test::LogCapture log;
        Flow flow;
        flow.serverDice = c.serverDice;
        flow.highest = c.highest;
        RelayInbox inbox(flow);
        if (c.move) {
            inbox.ReceiveMove(c.player, c.value);
        } else {
            inbox.ReceiveRoll(c.player, c.value);
        }
        EXPECT_EQ(flow.applied.size(), c.applied ? 1u : 0u);
        EXPECT_EQ(flow.landed.size(), c.landed ? 1u : 0u);
        // The flow is ready in each case, so a message is applied, landed or dropped at once and
        // none may stay queued.
        EXPECT_TRUE(inbox.Empty());
        // What is dropped is logged, except the echo of the local player's own roll or move.
        const bool echo = std::string(c.player) == "me" && (c.move || !c.serverDice);
        // Checks both directions: a drop must leave a line, and an applied or landed message must
        // leave none. The "7" from "me" with serverDice set is no echo, so it has to be logged.
        EXPECT_EQ(!log.lines.empty(), !c.applied && !c.landed && !echo);
        if (c.applied) {
            EXPECT_EQ(flow.applied[0].kind, c.move ? Kind::Move : Kind::Roll);
            EXPECT_EQ(flow.applied[0].number, std::stoi(c.value));
        }
    }
}

TEST(RelayInbox, HoldsMessagesUntilTheTableIsReadyAndATurnChangeBehindAShow) {
    Flow flow;
    flow.started = false;
    RelayInbox inbox(flow);
    inbox.ReceiveRoll("p1", "2");
    inbox.ReceiveNextTurn("p1");
    EXPECT_EQ(inbox.Size(), 2u) << "nothing is applied before the match has started here";
    flow.started = true;
    flow.showing = true;  // the roll applied below is still being shown
    // The show is already on when this runs, yet the roll goes through; it is the NextTurn behind
    // it that has to wait.
    inbox.Pump();
    ASSERT_EQ(flow.applied.size(), 1u);
    EXPECT_EQ(flow.applied[0].kind, Kind::Roll);
    inbox.ReceiveMove("p1", "1");  // behind the held NextTurn: it keeps its place
    inbox.ReceiveTimeout("p1", TurnRoll::Rolled, "2", "p1:3,0,0,0");
    // NextTurn, Move and Timeout wait in that order. Letting the move overtake would apply it
    // before the turn change that came first.
    EXPECT_EQ(inbox.Size(), 3u);
    flow.showing = false;
    // One call hands on all three waiting entries, taking applied from 1 to 4.
    inbox.Pump();
    ASSERT_EQ(flow.applied.size(), 4u);
    EXPECT_EQ(flow.applied[1].kind, Kind::NextTurn);
    EXPECT_EQ(flow.applied[2].kind, Kind::Move);
    EXPECT_EQ(flow.applied[3].kind, Kind::Timeout);
    EXPECT_EQ(flow.applied[3].number, 1);
    EXPECT_EQ(flow.applied[3].token, 2);
    EXPECT_EQ(flow.applied[3].board, "p1:3,0,0,0");

    // Once the game is over nothing more is read, and what still waits is dropped.
    flow.showing = true;
    inbox.ReceiveNextTurn("p1");
    EXPECT_EQ(inbox.Size(), 1u);
    flow.ending = true;
    inbox.Pump();
    EXPECT_TRUE(inbox.Empty());
    // During the ending a message is dropped on arrival, so the inbox is empty without another
    // Pump.
    inbox.ReceiveRoll("p1", "3");
    inbox.ReceiveTimeout("", TurnRoll::NotRolled, "", "");
    EXPECT_TRUE(inbox.Empty());
    // Still the 4 from before the ending, which proves the later messages were dropped and not
    // applied.
    EXPECT_EQ(flow.applied.size(), 4u);
}

// A bad token does not cost the message here, unlike in a move: "9" or an empty text becomes -1
// and the entry is still applied. An empty player is accepted as none, while the unknown "x" drops
// the whole message.
TEST(RelayInbox, ASettledTurnKeepsOnlyATokenInRangeAndNamesAKnownPlayerOrNone) {
    struct Case {
        const char* player;
        const char* token;
        bool kept;
        int keptToken;
    };
    for (const Case c : {Case{"p1", "3", true, 3}, Case{"p1", "9", true, -1}, Case{"p1", "", true, -1},
                         Case{"", "0", true, 0}, Case{"x", "0", false, -1}}) {
        SCOPED_TRACE(std::string(c.player) + "/" + c.token);
        test::LogCapture log;
        Flow flow;
        RelayInbox inbox(flow);
        inbox.ReceiveTimeout(c.player, TurnRoll::Rolled, c.token, "");
        // Has to be an ASSERT, because the next line reads applied[0], which exists only if the
        // entry was kept.
        ASSERT_EQ(flow.applied.size(), c.kept ? 1u : 0u);
        if (c.kept) EXPECT_EQ(flow.applied[0].token, c.keptToken);
    }
}

}  // namespace
}  // namespace zt::ludo

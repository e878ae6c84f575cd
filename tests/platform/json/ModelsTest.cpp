// The payload models and envelopes read realistic server answers and survive a write/read round trip.
#include <gtest/gtest.h>

#include "ContestTableAnswer.h"
#include "core/models/Models.h"
#include "platform/json/IsoDateTime.h"
#include "platform/json/JsonRead.h"
#include "platform/json/JsonWrite.h"
#include "support/LogCapture.h"

namespace zt {
namespace {

constexpr const char* kUserAnswer = R"({
  "success": true,
  "message": "User Profile",
  "data": {
    "_id": "64f0c2a1b9e77c0012ab34cd",
    "mobileNumber": "9876543210",
    "username": "Ravi",
    "status": "active",
    "type": "user",
    "verified": 1,
    "emailVerified": 0,
    "kycVerified": "approved",
    "mobileVerified": 1,
    "refercode": null,
    "cashBonus": 25,
    "totalBalance": 1520.75,
    "winningBalance": 1020.5,
    "depositBalance": 500.25,
    "fcmToken": "",
    "fcmDevice": {"os": "android", "v": 13},
    "firsttime": false,
    "totalCoins": 0,
    "profilePhotoIndex": 3,
    "backdropIndex": 1,
    "TwoPlayer_Win": 12,
    "FourPlayer_Win": 4,
    "createdAt": "2024-01-31T18:30:00.000Z",
    "__v": 0
  }
})";

TEST(Models, ReadsARealisticUserAnswer) {
    test::LogCapture log;
    std::optional<User> user = ReadJson<User>(kUserAnswer);
    ASSERT_TRUE(user) << log.ErrorText();
    EXPECT_TRUE(user->success);
    EXPECT_EQ(user->message, "User Profile");
    ASSERT_TRUE(user->data);
    const UserData& d = *user->data;
    EXPECT_EQ(d._id, "64f0c2a1b9e77c0012ab34cd");
    EXPECT_EQ(d.mobileNumber, "9876543210");
    EXPECT_EQ(d.status, "active");
    EXPECT_EQ(d.kycVerified, "approved");
    EXPECT_EQ(d.verified, 1);
    EXPECT_EQ(d.emailVerified, 0);
    EXPECT_FALSE(d.refercode);
    EXPECT_EQ(d.fcmToken, JsonAny{R"("")"});
    EXPECT_EQ(d.fcmDevice, JsonAny{R"({"os":"android","v":13})"});
    EXPECT_DOUBLE_EQ(d.totalBalance, 1520.75);
    EXPECT_DOUBLE_EQ(d.winningBalance, 1020.5);
    EXPECT_DOUBLE_EQ(d.depositBalance, 500.25);
    EXPECT_DOUBLE_EQ(d.cashBonus, 25);
    EXPECT_FALSE(d.firsttime);
    EXPECT_EQ(d.profilePhotoIndex, 3);
    EXPECT_EQ(d.backdropIndex, 1);
    EXPECT_EQ(d.TwoPlayer_Win, 12);
    EXPECT_EQ(d.FourPlayer_Win, 4);
}

using test::ContestTableAnswer;

TEST(Models, ReadsAContestTableAnswer) {
    test::LogCapture log;
    std::optional<ContestTable> table = ReadJson<ContestTable>(ContestTableAnswer(200));
    ASSERT_TRUE(table) << log.ErrorText();
    ASSERT_TRUE(table->data);
    ASSERT_EQ(table->data->size(), 200u);
    const TableData& first = table->data->front();
    EXPECT_EQ(first._id, "65a1100000");
    EXPECT_DOUBLE_EQ(first.bet, 10);
    EXPECT_DOUBLE_EQ(first.wonCoin, 17.5);
    EXPECT_DOUBLE_EQ(first.rakePercentage, 12.5);
    EXPECT_TRUE(first.isActive);
    EXPECT_EQ(first.gameMode, "Classic");
    EXPECT_EQ(first.gameType, "2 Player");
    EXPECT_EQ(first.game, "Ludo");
    const TableData& rummy = (*table->data)[2];
    EXPECT_EQ(rummy.game, "Rummy");
    EXPECT_DOUBLE_EQ(rummy.pointValue, 0.25);
    EXPECT_FALSE((*table->data)[4].isActive);
}

TEST(Models, BannerSequenceNullOrMissingIsNoSequence) {
    std::optional<Banners> banners = ReadJson<Banners>(
        R"({"success":true,"message":"ok","data":[
            {"_id":"b1","image":"uploads/b1.png","isActive":true,"bannerSequence":null},
            {"_id":"b2","image":"uploads/b2.png","isActive":true},
            {"_id":"b3","image":"uploads/b3.png","isActive":false,"bannerSequence":0},
            {"_id":"b4","bannerSequence":2}]})");
    ASSERT_TRUE(banners && banners->data);
    const auto& items = *banners->data;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].bannerSequence, std::nullopt);
    EXPECT_EQ(items[1].bannerSequence, std::nullopt);
    EXPECT_EQ(items[2].bannerSequence, 0);
    EXPECT_EQ(items[3].bannerSequence, 2);
    EXPECT_EQ(items[0].image, "uploads/b1.png");
    EXPECT_FALSE(items[3].image);
}

TEST(Models, SimpleBaseModelIgnoresDataAndReadsAFailure) {
    std::optional<SimpleBaseModel> answer =
        ReadJson<SimpleBaseModel>(R"({"success":false,"message":"Invalid OTP","data":{"tries":2}})");
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->success);
    EXPECT_EQ(answer->message, "Invalid OTP");
}

TEST(Models, EnvelopeWithoutDataOrWithNullData) {
    auto withoutData = ReadJson<Wallet>(R"({"success":false,"message":"Unauthorized"})");
    ASSERT_TRUE(withoutData);
    EXPECT_FALSE(withoutData->data);
    auto nullData = ReadJson<ContestTable>(R"({"Success":true,"Message":null,"Data":null})");
    ASSERT_TRUE(nullData);
    EXPECT_TRUE(nullData->success);
    EXPECT_FALSE(nullData->message);
    EXPECT_FALSE(nullData->data);
}

TEST(Models, ReadsNestedProfileAndRummyDeal) {
    auto profile = ReadJson<UserProfile>(R"({"success":true,"message":"","data":{
        "user":{"success":true,"data":{"_id":"u1","username":"Ravi"}},
        "totalEarnings":250.5,"totalGamesPlayed":9,"gamesWon":3,"winRate":33.33,
        "player2Wins":[{"bet":10,"wonCoin":17.5,"gameWonDate":"2024-03-01T12:00:00.000Z"}],
        "player4Wins":[],"player2Rummy":null}})");
    ASSERT_TRUE(profile && profile->data);
    const UserProfileData& p = *profile->data;
    ASSERT_TRUE(p.user && p.user->data);
    EXPECT_EQ(p.user->data->username, "Ravi");
    ASSERT_TRUE(p.player2Wins);
    ASSERT_EQ(p.player2Wins->size(), 1u);
    EXPECT_EQ((*p.player2Wins)[0].gameWonDate, ParseIsoDateTime("2024-03-01T12:00:00Z"));
    EXPECT_TRUE(p.player4Wins && p.player4Wins->empty());
    EXPECT_FALSE(p.player2Rummy);
    EXPECT_FALSE(p.player6Rummy);

    auto deal = ReadJson<PlayerCardsReponce>(R"({
        "lastCard":{"code":"0H","value":"10","suit":"HEARTS","image":"x.png","images":{"svg":"x.svg","png":"x.png"}},
        "players":[{"playerId":"u1","cards":[{"code":"KS","value":"KING","suit":"SPADES"}]},
                   {"playerId":"u2","cards":[]}]})");
    ASSERT_TRUE(deal && deal->lastCard && deal->players);
    EXPECT_EQ(deal->lastCard->code, "0H");
    EXPECT_EQ(deal->lastCard->images->svg, "x.svg");
    ASSERT_EQ(deal->players->size(), 2u);
    EXPECT_EQ((*(*deal->players)[0].cards)[0].value, "KING");
}

TEST(Models, ReadsGameHistoryAnswer) {
    auto history = ReadJson<BaseModel<std::vector<GameHistoryData>>>(R"({"success":true,"data":[
        {"_id":"g1","tableId":"t1","players":[{"_id":"u1"},{"_id":"u2"}],"winner":[{"_id":"u2"}],
         "gameStartedDate":"2024-03-01T12:00:00.000Z","gameWonDate":"2024-03-01T12:20:00.000Z",
         "createdAt":"2024-03-01T12:00:00.000Z","updatedAt":null},
        {"_id":"g2","tableId":"t2","players":[],"winner":[]}]})");
    ASSERT_TRUE(history && history->data);
    ASSERT_EQ(history->data->size(), 2u);
    const GameHistoryData& g = (*history->data)[0];
    EXPECT_EQ((*g.winner)[0]._id, "u2");
    EXPECT_EQ(g.gameWonDate, ParseIsoDateTime("2024-03-01T12:20:00Z"));
    EXPECT_FALSE(g.updatedAt);
    EXPECT_TRUE((*history->data)[1].winner->empty());
}

TEST(Models, WriteThenReadGivesTheSameModel) {
    auto user = ReadJson<User>(kUserAnswer);
    ASSERT_TRUE(user);
    auto userAgain = ReadJson<User>(WriteJson(*user));
    ASSERT_TRUE(userAgain);
    EXPECT_EQ(*userAgain, *user);

    auto tables = ReadJson<ContestTable>(ContestTableAnswer(20));
    ASSERT_TRUE(tables);
    EXPECT_EQ(ReadJson<ContestTable>(WriteJson(*tables)), tables);

    PaymentAccount account;
    account._id = "fa1";
    account.bankAccount =
        BankAccount{"HDFC0001234", "Ravi \"R\" K", std::vector<JsonAny>{{"null"}, {R"({"a":1})"}}, "001234567890"};
    account.active = true;
    account._v = 2;
    std::string written = WriteJson(account);
    EXPECT_EQ(written.find("vpa"), std::string::npos) << "absent members are left out: " << written;
    EXPECT_NE(written.find(R"("__v":2)"), std::string::npos) << written;
    EXPECT_EQ(ReadJson<PaymentAccount>(written), account);

    MatchData match;
    match._id = "m1";
    match.players = std::vector<std::string>{"u1", "u2"};
    match.gameStartedDate = ParseIsoDateTime("2024-01-31T18:30:00.123Z");
    match.winner = std::vector<JsonAny>{{R"("u2")"}};
    EXPECT_EQ(ReadJson<MatchData>(WriteJson(match)), match);
}

}  // namespace
}  // namespace zt

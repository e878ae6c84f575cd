// End to end: the development server and two headless bots (the real zentaro program with --bot) play a whole
// Rummy game on a free two-player contest, to the round-end screen; both reports must agree on the final hands
// and piles. Needs ZT_TEST_SERVER_URL (a running development server with a fixed OTP, ZT_TEST_OTP or 123456)
// and ZT_BIN_DIR (the build folder holding src/app/zentaro).
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Unset and empty variables both come back as "", which lets callers test with empty(); building a
// std::string straight from a null pointer would be undefined.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// libcurl may deliver one body in several pieces, hence the append. Returning anything other than
// the number of bytes offered makes it abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// One blocking request; the answer's body, or nothing.
std::optional<json> Request(const std::string& url, const std::string& body, const std::string& token) {
    // The HTTP status is not looked at: an error answer with a JSON body is returned like any
    // other, so callers must check "success" or "data" themselves. Nothing comes back when the
    // transfer fails, takes longer than ten seconds or yields a body that is not JSON.
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return std::nullopt;
    std::string answer;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    if (!token.empty()) headers = curl_slist_append(headers, ("Authorization: Bearer " + token).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    // Setting the post fields turns the request into a POST, so an empty body means GET. libcurl
    // keeps just the pointer, so body must outlive the perform call.
    if (!body.empty()) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    const CURLcode code = curl_easy_perform(curl);
    // The handle refers to this list during the transfer, so it can be freed only after the
    // perform call.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK) return std::nullopt;
    json parsed = json::parse(answer, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

struct Bot {
    pid_t pid = -1;
    fs::path report;
    fs::path log;
};

// Starts one bot and returns at once; the caller must reap the pid. Everything the bot writes goes
// under dir, so two bots need two folders.
Bot StartBot(const std::string& binary, const std::string& contest, const std::string& phone, const fs::path& dir,
             const std::string& server, const std::string& otp) {
    Bot bot;
    // Creates dir itself too, which the child needs for its log before the program starts.
    fs::create_directories(dir / "data");
    bot.report = dir / "report.json";
    bot.log = dir / "bot.log";
    std::vector<std::string> args{binary,       "--bot",
                                  "--contest",  contest,
                                  "--phone",    phone,
                                  "--data-dir", (dir / "data").string(),
                                  "--report",   bot.report.string(),
                                  "--headless", "--time-scale",
                                  "4",          "--server",
                                  server,       "--probe",
                                  server + "/"};
    // ZT_E2E_SHOTS_DIR keeps each bot's frames (the round end among them) for a person to look over.
    if (const char* shots = std::getenv("ZT_E2E_SHOTS_DIR"); shots != nullptr && *shots != '\0') {
        args.push_back("--screenshot");
        args.push_back((fs::path(shots) / dir.filename()).string());
    }
    bot.pid = fork();
    if (bot.pid == 0) {
        const std::string logPath = bot.log.string();
        // From here to execv runs in the child. Its stdout becomes the log and stderr is pointed
        // at the same file, so both survive the exec in one place.
        FILE* out = std::freopen(logPath.c_str(), "w", stdout);
        if (out != nullptr) dup2(fileno(out), STDERR_FILENO);
        // Set after the fork, so the test's own environment stays as it was.
        setenv("ZT_BOT_OTP", otp.c_str(), 1);
        std::vector<char*> argv;
        // execv wants writable char pointers ending in a null one; they point into args, which the
        // child has as its own copy.
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        // Reached only when execv fails. _exit leaves without running the exit handlers inherited
        // from the test process, and 127 is the shell's usual code for a command that could not be
        // run.
        _exit(127);
    }
    return bot;
}

// A multiset ignores the order of the hand but counts repeats, so A, A, B differs from A, B. A
// player the report does not list gives an empty set, which the test's hand size check then
// rejects.
std::multiset<std::string> CardsOf(const json& report, const std::string& playerId) {
    std::multiset<std::string> cards;
    for (const json& hand : report.value("hands", json::array())) {
        if (hand.value("playerId", "") != playerId) continue;
        for (const json& card : hand.value("cards", json::array())) cards.insert(card.get<std::string>());
    }
    return cards;
}

std::string Text(const std::multiset<std::string>& cards) {
    std::string text;
    for (const std::string& card : cards) text += card + " ";
    return text;
}

TEST(RummyEndToEnd, TwoBotsPlayAWholeGameAndAgreeOnTheHands) {
    // Trailing slashes are cut because the paths below begin with one; StartBot adds a single
    // slash back for the probe address.
    const std::string server = [] {
        std::string url = Env("ZT_TEST_SERVER_URL");
        while (!url.empty() && url.back() == '/') url.pop_back();
        return url;
    }();
    if (server.empty()) GTEST_SKIP() << "ZT_TEST_SERVER_URL is not set (scripts/test starts the development server)";
    const std::string binDir = Env("ZT_BIN_DIR");
    const std::string binary = binDir + "/src/app/zentaro";
    if (binDir.empty() || !fs::exists(binary)) {
        GTEST_SKIP() << "no zentaro program at $ZT_BIN_DIR/src/app/zentaro (set ZT_BIN_DIR to the build folder)";
    }
    const std::string otp = Env("ZT_TEST_OTP").empty() ? "123456" : Env("ZT_TEST_OTP");
    // Done before the first request, while the process has started no threads of its own here.
    curl_global_init(CURL_GLOBAL_DEFAULT);

    // A free two-player Rummy contest, read with an account of the test's own.
    const std::string phone = "7" + std::to_string(100000000 + (getpid() % 800000000));
    ASSERT_TRUE(Request(server + "/user/sendOtp", json{{"mobileNumber", phone}}.dump(), ""));
    const auto login =
        Request(server + "/user/signup", json{{"mobileNumber", phone}, {"otp", std::stoi(otp)}}.dump(), "");
    ASSERT_TRUE(login && login->value("success", false)) << (login ? login->dump() : "no answer");
    std::string token;
    // value() throws on anything but an object, so the type is checked first; otherwise the token
    // stays empty and the next assertion prints the answer.
    if (login->contains("data") && (*login)["data"].is_object()) token = (*login)["data"].value("accessToken", "");
    ASSERT_FALSE(token.empty()) << login->dump();
    const auto tables = Request(server + "/user/allTables", "", token);
    ASSERT_TRUE(tables && tables->contains("data")) << (tables ? tables->dump() : "no answer");
    std::string contest;
    for (const json& table : (*tables)["data"]) {
        // Defaults work against a match: a table without a bet counts as 1.0 and so is not free,
        // and one without isActive counts as closed.
        if (table.value("game", "") == "Rummy" && table.value("gameType", "") == "2 Player" &&
            table.value("isActive", false) && table.value("bet", 1.0) == 0.0) {
            contest = table.value("_id", "");
            break;
        }
    }
    ASSERT_FALSE(contest.empty()) << "no free two-player Rummy contest";

    // mkdtemp writes the folder's final name over the X's, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/zt-e2e-rummy-XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    // Doubling the process id leaves the odd number after it for the second bot, so neighbouring
    // processes do not collide. Process 1234 gives 600002468, hence the phones 6600002468 and
    // 6600002469, while the test's own account is 7100001234.
    const std::string base = std::to_string(600000000 + (getpid() % 300000000) * 2);
    std::vector<Bot> bots{
        StartBot(binary, contest, "6" + base.substr(0, 9), dir / "a", server, otp),
        StartBot(binary, contest, "6" + std::to_string(std::stoll(base.substr(0, 9)) + 1), dir / "b", server, otp)};

    // Both play to the round-end screen, write their reports and quit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(420);
    std::vector<bool> exited(bots.size(), false);
    while (std::chrono::steady_clock::now() < deadline &&
           !std::all_of(exited.begin(), exited.end(), [](bool done) { return done; })) {
        for (std::size_t i = 0; i < bots.size(); ++i) {
            // WNOHANG returns 0 while the bot still runs. Once a bot is reaped its pid may be
            // reused, so the flag keeps it from being waited for again.
            if (!exited[i] && waitpid(bots[i].pid, nullptr, WNOHANG) == bots[i].pid) exited[i] = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    for (std::size_t i = 0; i < bots.size(); ++i) {
        if (!exited[i]) {
            // A bot past the 420 seconds is stopped and reaped without failing the test here; what
            // fails it is the report it did not write.
            kill(bots[i].pid, SIGTERM);
            waitpid(bots[i].pid, nullptr, 0);
        }
    }
    std::vector<json> reports;
    for (const Bot& bot : bots) {
        std::ifstream in(bot.report);
        std::stringstream log;
        log << std::ifstream(bot.log).rdbuf();
        const std::string logText = log.str();
        // Shows at most the last 4000 characters: a log of 10000 is printed from position 6000, a
        // shorter one from the start.
        ASSERT_TRUE(in.good()) << "no report from the bot; the end of its log:\n"
                               << logText.substr(logText.size() > 4000 ? logText.size() - 4000 : 0);
        reports.push_back(json::parse(in, nullptr, false));
        ASSERT_FALSE(reports.back().is_discarded()) << bot.report;
    }

    const json& a = reports[0];
    const json& b = reports[1];
    EXPECT_EQ(a.value("reason", ""), "round_end");
    EXPECT_EQ(b.value("reason", ""), "round_end");
    EXPECT_EQ(a.value("matchId", ""), b.value("matchId", ""));
    const std::string idA = a.value("localPlayer", "");
    const std::string idB = b.value("localPlayer", "");
    ASSERT_FALSE(idA.empty());
    // With one id for both, the loop below would compare the same player twice and miss the other.
    ASSERT_NE(idA, idB);
    for (const std::string& player : {idA, idB}) {
        const auto seenByA = CardsOf(a, player);
        const auto seenByB = CardsOf(b, player);
        // Thirteen cards make a full hand, fourteen one with a drawn card still in it. Without
        // this check two reports that both lack the hand would agree on an empty set.
        EXPECT_TRUE(seenByA.size() == 13U || seenByA.size() == 14U) << Text(seenByA);
        EXPECT_EQ(seenByA, seenByB) << player << ": " << Text(seenByA) << "| " << Text(seenByB);
    }
    // The declared card lies on both finish piles, so both round ends lay out and score the same hands.
    EXPECT_EQ(a["finishPile"], b["finishPile"]);
    EXPECT_EQ(a["discardPile"], b["discardPile"]);
    // The two sides have different defaults here and below, so a key absent from both reports
    // shows up as a mismatch instead of passing as equal.
    EXPECT_EQ(a.value("endReason", "a"), b.value("endReason", "b"));
    EXPECT_EQ(a.value("totalScore", -1), b.value("totalScore", -2));
    EXPECT_GE(a.value("totalScore", -1), 0);
    for (const json& handA : a.value("hands", json::array())) {
        for (const json& handB : b.value("hands", json::array())) {
            // Hands are paired by player id, not by position, since the reports need not list the
            // players in the same order. The unequal defaults keep hands without an id from
            // pairing.
            if (handA.value("playerId", "a") != handB.value("playerId", "b")) continue;
            EXPECT_EQ(handA.value("deadwood", -1), handB.value("deadwood", -2)) << handA.value("playerId", "");
            EXPECT_EQ(handA.value("score", -1), handB.value("score", -2)) << handA.value("playerId", "");
        }
    }
    EXPECT_EQ(a.value("stockCount", -1), b.value("stockCount", -2));
    // Both tables name the same winner from the match's record.
    EXPECT_EQ(a["winner"], b["winner"]);
    std::error_code ec;
    // The folder stays after a failure, with its logs and reports. The error_code form keeps a
    // failed removal from throwing and spoiling a game that passed.
    if (!HasFailure()) fs::remove_all(dir, ec);
    curl_global_cleanup();
}

}  // namespace

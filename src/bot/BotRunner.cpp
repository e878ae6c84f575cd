/*
 * Drives the bot from login to a found match by looking up screen nodes, mostly by name, and
 * tapping them. Scene loads set the pace: Begin subscribes to them, and OnSceneLoaded starts the
 * coroutine that fits the scene just loaded. In the lobby, EnterLobby awaits its steps strictly in
 * order, because later steps look for sheets that earlier taps open. stage_ follows along so that
 * Fail can name the place, and BotMode's finished flag tells the return to the main menu from the
 * first visit.
 */
#include "bot/BotRunner.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "bot/BotMode.h"
#include "bot/BotScreen.h"
#include "bot/BotWallet.h"
#include "core/Constants.h"
#include "core/DataContexts.h"
#include "core/SceneComponents.h"
#include "lobby/LobbyRules.h"
#include "lobby/LudoContestButton.h"
#include "lobby/LudoMatchFindingPopoverView.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ScrollRect.h"
#include "platform/json/JsonObjectWriter.h"
#include "platform/log/Log.h"
#include "rummy/RoundEndScreen.h"
#include "startup/LoginScreenController.h"
#include "startup/MultiTextInput.h"
#include "ui/nav/PrimaryButton.h"

namespace zt {

using bot::FindInScene;
using bot::FindUnder;
using bot::TapNamed;
using bot::TapWhenReady;

namespace {

Node* SceneRoot() {
    App* app = App::Current();
    return app ? app->Scenes().Root() : nullptr;
}

// The mode button that lists a contest of `gameMode`.
std::string ModeButtonFor(const TableData& contest) {
    // Two Rummy modes have buttons named by the number alone: "101 Pool" gives "101", which
    // OpenContestList turns into the node name "Mode101". Other modes, and those of other games,
    // keep their full text.
    const std::string mode = lobby::TextOf(contest.gameMode);
    if (lobby::TextOf(contest.game) != "Rummy") return mode;
    if (mode == "101 Pool") return "101";
    if (mode == "201 Pool") return "201";
    return mode;
}

// A colour by the phone number's last digit, so that bots at one table tend to differ.
const char* ColourFor(const std::string& phone) {
    static constexpr const char* kColours[4] = {"Blue", "Red", "Green", "Yellow"};
    // The character code is used, not the digit's value, but '0' is 48, a multiple of 4, so the
    // result is the same: '7' is 55, and 55 % 4 = 3 picks Yellow. An empty number counts as '0'
    // and picks Blue. The unsigned cast keeps the index from going negative.
    const unsigned char last = phone.empty() ? '0' : static_cast<unsigned char>(phone.back());
    return kColours[last % 4];
}

}  // namespace

void BotRunner::Begin() {
    const char* otpText = std::getenv("ZT_BOT_OTP");
    if (const char* back = std::getenv("ZT_BOT_RETURN_TO_LOBBY"); back && std::string(back) == "1")
        BotMode::returnToLobby = true;
    otp_ = otpText ? otpText : "";
    if (otp_.empty() || BotMode::phone.empty()) {
        Log::Error("Bot: needs --phone and the one-time password in ZT_BOT_OTP");
        App::Current()->Quit();
        return;
    }
    Log::AddSecret(otp_);
    App* app = App::Current();
    // Subscribed before the first load is requested, so that no scene's arrival is missed.
    sceneLoaded_ = app->Scenes().sceneLoaded.Connect([this](int index) { OnSceneLoaded(index); });
    app->Scenes().LoadScene(static_cast<int>(Scenes::Initialization));
}

void BotRunner::Fail(const std::string& why) {
    Log::Error("Bot: " + why + " (stage " + stage_ + ")");
    // With this still set, Finish would hold the error for a return to the lobby that a failed run
    // may never make.
    BotMode::returnToLobby = false;
    // The reason may quote the server's texts (a mode's name): the writer escapes them.
    BotMode::Finish(JsonObjectWriter().Add("error", why).Add("stage", stage_).Str());
}

bool BotRunner::Failed(const std::string& why) {
    Fail(why);
    return false;
}

void BotRunner::OnSceneLoaded(int index) {
    switch (static_cast<Scenes>(index)) {
        case Scenes::Login:
            node()->StartRoutine(LogIn());
            break;
        case Scenes::MainMenu:
            // The main menu loads both before and after the game. Once finished is set this is the
            // return visit, and the held report goes to the money steps or straight to the file;
            // until then queued_ keeps a repeated load from starting a second EnterLobby.
            if (BotMode::finished) {
                // Back from the table: the run is over.
                stage_ = "back in the lobby";
                if (wallet_)
                    wallet_->StartAfterGame(BotMode::LobbyReport());
                else
                    BotMode::WriteReportAndQuit(BotMode::LobbyReport());
            } else if (!queued_) {
                node()->StartRoutine(EnterLobby());
            }
            break;
        case Scenes::GameOver:
            if (BotMode::returnToLobby) node()->StartRoutine(LeaveTable());
            break;
        case Scenes::Rummy:
            // The Rummy table goes back to the lobby by itself after the round's score, as it does for a person;
            // a bot that reports straight from the table has that turned off.
            if (BotMode::returnToLobby)
                if (Node* root = SceneRoot())
                    if (auto* roundEnd = root->GetComponentInChildren<Rummy::RoundEndScreen>(true))
                        roundEnd->returnToMainMenu = true;
            break;
        default:
            break;
    }
}

Task<void> BotRunner::LogIn() {
    stage_ = "login";
    EventSystem& events = App::Current()->Events();
    Node* root = SceneRoot();
    auto* login = root ? root->GetComponentInChildren<LoginScreenController>(true) : nullptr;
    // The widgets are checked together here because the steps below take their nodes without
    // looking again.
    if (!login || !login->phoneNumberInput || !login->GetStartedButton || !login->otpInput || !login->VerifyButton) {
        Fail("the login screen is not as expected");
        co_return;
    }
    Node* phone = login->phoneNumberInput->node();
    if (!co_await TapWhenReady([phone] { return phone; })) co_return Fail("the phone field never showed");
    // TextInput names no field, so the tap on the field has to come first.
    events.TextInput(BotMode::phone);
    Node* getStarted = login->GetStartedButton->node();
    if (!co_await TapWhenReady([getStarted] { return getStarted; })) co_return Fail("Get Started never answered");

    stage_ = "otp";
    Node* box = login->otpBoxButtons.empty() ? nullptr : login->otpBoxButtons.front()->node();
    if (!co_await TapWhenReady([box] { return box; })) co_return Fail("the OTP boxes never showed");
    // The whole code is typed in one go after a tap on the first box only.
    events.TextInput(otp_);
    Node* verify = login->VerifyButton->node();
    if (!co_await TapWhenReady([verify] { return verify; })) co_return Fail("Verify never answered");
    // A refused code leaves the login screen up: the run ends there rather than wait for ever.
    std::function<bool()> loggedIn = [] {
        return App::Current()->Scenes().ActiveIndex() != static_cast<int>(Scenes::Login);
    };
    if (!co_await bot::WaitFor(loggedIn)) Fail("the login did not go through");
}

Task<void> BotRunner::EnterLobby() {
    // Set before the first co_await, so it already holds if the main menu loads again while this
    // coroutine is suspended.
    queued_ = true;
    stage_ = "lobby";
    if (!co_await AnswerNamePrompt()) co_return;
    // The money steps (BotWallet), when asked for, come before the contest.
    if (wallet_) {
        stage_ = "wallet";
        const bool ready = co_await wallet_->BeforeGame();
        if (!ready) co_return;
    }
    // The contest lives in this coroutine's frame, which stays alive across the awaits below, so
    // the steps can take it by reference.
    std::optional<TableData> contest = co_await ListedContest();
    if (!contest) co_return;
    if (!co_await OpenContestList(*contest)) co_return;
    if (!co_await ChooseContest(*contest)) co_return;
    co_await WaitForMatch();
}

Task<bool> BotRunner::AnswerNamePrompt() {
    // A first visit asks for a name.
    co_await WaitRealtime(0.5);
    Node* prompt = FindInScene("AddNamePopover");
    // A missing or hidden prompt means there is nothing to answer, which counts as success.
    if (!prompt || !prompt->ActiveInHierarchy()) co_return true;
    stage_ = "name";
    Node* field = prompt->FindDeep("NameInput");
    if (!co_await TapWhenReady([field] { return field; })) co_return Failed("the name field never showed");
    // The name ends in the last four characters of the number: with ten digits the cut starts at
    // index 6. A number of four or fewer is used whole.
    App::Current()->Events().TextInput(
        "Bot " + BotMode::phone.substr(BotMode::phone.size() > 4 ? BotMode::phone.size() - 4 : 0));
    if (!co_await TapWhenReady([prompt] { return prompt->FindDeep("SaveButton"); }))
        co_return Failed("the name could not be saved");
    if (!co_await bot::WaitFor([prompt] { return !prompt->ActiveInHierarchy(); }))
        co_return Failed("the name prompt stayed open");
    co_return true;
}

Task<std::optional<TableData>> BotRunner::ListedContest() {
    stage_ = "contests";
    std::optional<TableData> found;
    // Until the contest data exists the check just gives false and is asked again. The loop does
    // not stop at a match, so if an id appeared twice the later entry would be kept.
    std::function<bool()> listed = [&found] {
        if (const auto* contests = DataContext::Existing(); contests && contests->contestsData)
            for (const auto& table : *contests->contestsData)
                if (table._id && *table._id == BotMode::contestId) found = table;
        return found.has_value();
    };
    if (!co_await bot::WaitFor(listed)) Fail("contest " + BotMode::contestId + " is not listed");
    co_return found;
}

Task<bool> BotRunner::OpenContestList(const TableData& contest) {
    stage_ = "modes";
    const bool rummy = lobby::TextOf(contest.game) == "Rummy";
    if (!co_await TapNamed(rummy ? "RummyTile" : "LudoTile")) co_return Failed("the game tile never answered");
    const std::string mode = "Mode" + ModeButtonFor(contest);
    const char* sheet = rummy ? "RummyModesPopover" : "LudoModesPopover";
    // Named first: a capturing lambda written inside co_await trips the compiler (see Task.h).
    std::function<Node*()> findMode = [sheet, mode] { return FindUnder(FindInScene(sheet), mode); };
    if (!co_await TapWhenReady(findMode)) co_return Failed("the mode " + mode + " never answered");
    co_return true;
}

Task<bool> BotRunner::ChooseContest(const TableData& contest) {
    stage_ = "contest list";
    const bool rummy = lobby::TextOf(contest.game) == "Rummy";
    const char* page = rummy ? "RummyContestPopover" : "LudoContestPopover";
    Node* list = nullptr;
    // Captures list by reference: when the wait succeeds, the steps below use the node that the
    // last check found.
    std::function<bool()> shown = [page, &list] {
        list = FindInScene(page);
        return list && list->ActiveInHierarchy();
    };
    if (!co_await bot::WaitFor(shown)) co_return Failed("the contest list never showed");
    // Any type other than "2 Player" is on the second page. The same flag picks Body/Page1 or
    // Body/Page0 below, so the tap and the page searched must stay in step.
    const bool secondPage = lobby::TextOf(contest.gameType) != "2 Player";
    if (secondPage && !co_await TapWhenReady([list] { return list->FindDeep("Players1"); }))
        co_return Failed("the player count never answered");
    // Only the Ludo sheet is asked for a colour.
    if (!rummy) {
        const char* colour = ColourFor(BotMode::phone);
        if (!co_await TapWhenReady([list, colour] {
                Node* colours = list->Find("Body/Colors");
                return colours ? colours->Find(colour) : nullptr;
            }))
            co_return Failed("the colour never answered");
    }
    Node* listPage = list->Find(std::string("Body/Page") + (secondPage ? "1" : "0"));
    std::function<Node*()> findCell = [listPage]() -> Node* {
        if (!listPage) return nullptr;
        auto* scroll = listPage->GetComponentInChildren<ScrollRect>();
        if (!scroll || !scroll->content) return nullptr;
        for (auto& cell : scroll->content->Children()) {
            auto* data = cell->GetComponent<LudoContestButton>();
            // Matched by contest id rather than by position, and cells switched off themselves are
            // passed over.
            if (data && cell->ActiveSelf() && data->data._id && *data->data._id == BotMode::contestId) {
                // Scrolled into view as a person would, by the cell's place in the list.
                const float listHeight = scroll->content->Size().y - scroll->node()->Size().y;
                // Position 1 is the top and y falls going down: with 1000 of content in a 400
                // view, listHeight is 600 and a cell at y = -300 gives 0.5. A list that fits its
                // view needs no scrolling, and the test also avoids dividing by zero.
                if (listHeight > 0) scroll->SetVerticalNormalizedPosition(1.f + cell->anchoredPosition.y / listHeight);
                return cell.get();
            }
        }
        return nullptr;
    };
    if (!co_await TapWhenReady(findCell)) co_return Failed("the contest's cell never showed");

    stage_ = "confirmation";
    // Rummy contests pass through this same sheet, despite its name.
    if (!co_await TapWhenReady([] { return FindUnder(FindInScene("LudoConfirmationPopover"), "ConfirmButton"); }))
        co_return Failed("the confirmation never answered");
    co_return true;
}

Task<void> BotRunner::WaitForMatch() {
    // Waiting like a person: the sheet loads the table when the match is found, or says why not.
    stage_ = "matchmaking";
    App* app = App::Current();
    // Unscaled time, like the real-time poll below, so a faster game clock does not shorten the
    // three minutes.
    const double giveUp = app->UnscaledTime() + 180;
    bool seenOpen = false;
    while (app->UnscaledTime() < giveUp) {
        co_await WaitRealtime(0.5);
        Node* finder = FindInScene("LudoMatchFindingPopover");
        auto* view = finder ? finder->GetComponent<LudoMatchFindingPopoverView>() : nullptr;
        if (!view) continue;
        // Asked before the sheet's visibility, so that a sheet which closes because the match was
        // found is not taken for a refusal.
        if (view->MatchFound()) co_return;
        const bool open = finder->ActiveInHierarchy();
        // The sheet closed without a match (refused, or the entry was not allowed): the bot stops there.
        if (seenOpen && !open) co_return Fail("no match: the match finder closed");
        // The sheet is hidden before it opens as well as after it closes; only having seen it open
        // tells the two apart.
        seenOpen = seenOpen || open;
    }
    Fail("no match found for contest " + BotMode::contestId);
}

// Works whether Finish ran before the game-over scene loaded or runs after it, since the loop
// polls the flag. Once the main menu loads, OnSceneLoaded takes over and delivers the report.
Task<void> BotRunner::LeaveTable() {
    stage_ = "game over";
    // The report is ready once the game-over screen has shown the result; then back to the lobby.
    while (!BotMode::finished) co_await WaitRealtime(0.2);
    const bool left = co_await TapNamed("BackButton");
    if (!left) Fail("the game-over screen never let go");
    co_return;
}

}  // namespace zt

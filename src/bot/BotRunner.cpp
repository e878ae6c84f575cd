#include "bot/BotRunner.h"

#include <cstdlib>
#include <memory>

#include "bot/BotMode.h"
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
#include "platform/log/Log.h"
#include "rummy/RoundEndScreen.h"
#include "startup/LoginScreenController.h"
#include "startup/MultiTextInput.h"
#include "ui/nav/PrimaryButton.h"

namespace zt {
namespace {

constexpr double kStageLimit = 90;  // seconds a screen may take to offer what the bot needs

Node* SceneRoot() {
    App* app = App::Current();
    return app ? app->Scenes().Root() : nullptr;
}

Node* FindInScene(std::string_view name) {
    Node* root = SceneRoot();
    return root ? root->FindDeep(name) : nullptr;
}

// Whether a tap at the node's centre would reach it now (active, not covered, a live button if it has one).
bool Ready(Node* node) {
    if (!node || !node->ActiveInHierarchy()) return false;
    if (auto* button = node->GetComponent<Button>(); button && !button->IsInteractable()) return false;
    return App::Current()->Events().IsReachable(node);
}

// Waits until `find` gives a node that a tap reaches, thinks, and taps it; false when it never becomes ready.
Task<bool> TapWhenReady(std::function<Node*()> find) {
    const double until = App::Current()->UnscaledTime() + kStageLimit;
    while (!Ready(find())) {
        if (App::Current()->UnscaledTime() > until) co_return false;
        co_await WaitRealtime(0.1);
    }
    co_await BotMode::Think();
    Node* node = find();
    if (!Ready(node)) co_return false;
    App::Current()->Events().Tap(node);
    co_return true;
}

Task<bool> TapNamed(std::string name) {
    std::function<Node*()> find = [name] { return FindInScene(name); };
    co_return co_await TapWhenReady(std::move(find));
}

// The mode button that lists a contest of `gameMode`.
std::string ModeButtonFor(const TableData& contest) {
    const std::string mode = lobby::TextOf(contest.gameMode);
    if (lobby::TextOf(contest.game) != "Rummy") return mode;
    if (mode == "101 Pool") return "101";
    if (mode == "201 Pool") return "201";
    return mode;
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
    sceneLoaded_ = app->Scenes().sceneLoaded.Connect([this](int index) { OnSceneLoaded(index); });
    app->Scenes().LoadScene(static_cast<int>(Scenes::Initialization));
}

void BotRunner::Fail(const std::string& why) {
    Log::Error("Bot: " + why + " (stage " + stage_ + ")");
    BotMode::returnToLobby = false;
    BotMode::Finish("{\"error\":\"" + why + "\",\"stage\":\"" + stage_ + "\"}");
}

void BotRunner::OnSceneLoaded(int index) {
    switch (static_cast<Scenes>(index)) {
        case Scenes::Login:
            node()->StartRoutine(LogIn());
            break;
        case Scenes::MainMenu:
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
    if (!login || !login->phoneNumberInput || !login->GetStartedButton || !login->otpInput || !login->VerifyButton) {
        Fail("the login screen is not as expected");
        co_return;
    }
    Node* phone = login->phoneNumberInput->node();
    if (!co_await TapWhenReady([phone] { return phone; })) co_return Fail("the phone field never showed");
    events.TextInput(BotMode::phone);
    Node* getStarted = login->GetStartedButton->node();
    if (!co_await TapWhenReady([getStarted] { return getStarted; })) co_return Fail("Get Started never answered");

    stage_ = "otp";
    Node* box = login->otpBoxButtons.empty() ? nullptr : login->otpBoxButtons.front()->node();
    if (!co_await TapWhenReady([box] { return box; })) co_return Fail("the OTP boxes never showed");
    events.TextInput(otp_);
    Node* verify = login->VerifyButton->node();
    if (!co_await TapWhenReady([verify] { return verify; })) co_return Fail("Verify never answered");
    // A refused code leaves the login screen up: the run ends there rather than wait for ever.
    App* app = App::Current();
    const double until = app->UnscaledTime() + kStageLimit;
    while (app->Scenes().ActiveIndex() == static_cast<int>(Scenes::Login)) {
        if (app->UnscaledTime() > until) co_return Fail("the login did not go through");
        co_await WaitRealtime(0.2);
    }
}

Task<void> BotRunner::EnterLobby() {
    queued_ = true;
    stage_ = "lobby";
    EventSystem& events = App::Current()->Events();
    App* app = App::Current();
    const double until = app->UnscaledTime() + kStageLimit;

    // A first visit asks for a name.
    co_await WaitRealtime(0.5);
    if (Node* prompt = FindInScene("AddNamePopover"); prompt && prompt->ActiveInHierarchy()) {
        stage_ = "name";
        Node* field = prompt->FindDeep("NameInput");
        if (!co_await TapWhenReady([field] { return field; })) co_return Fail("the name field never showed");
        events.TextInput("Bot " + BotMode::phone.substr(BotMode::phone.size() > 4 ? BotMode::phone.size() - 4 : 0));
        if (!co_await TapWhenReady([prompt] { return prompt->FindDeep("SaveButton"); }))
            co_return Fail("the name could not be saved");
        while (prompt->ActiveInHierarchy()) {
            if (app->UnscaledTime() > until) co_return Fail("the name prompt stayed open");
            co_await WaitRealtime(0.1);
        }
    }

    // The money steps (BotWallet), when asked for, come before the contest.
    if (wallet_) {
        stage_ = "wallet";
        const bool ready = co_await wallet_->BeforeGame();
        if (!ready) co_return;
    }

    stage_ = "contests";
    const TableData* contest = nullptr;
    while (!contest) {
        if (const auto* contests = DataContext::Existing(); contests && contests->contestsData)
            for (const auto& table : *contests->contestsData)
                if (table._id && *table._id == BotMode::contestId) contest = &table;
        if (contest) break;
        if (app->UnscaledTime() > until) co_return Fail("contest " + BotMode::contestId + " is not listed");
        co_await WaitRealtime(0.2);
    }
    const TableData chosen = *contest;
    const bool rummy = lobby::TextOf(chosen.game) == "Rummy";

    stage_ = "modes";
    if (!co_await TapNamed(rummy ? "RummyTile" : "LudoTile")) co_return Fail("the game tile never answered");
    const std::string mode = "Mode" + ModeButtonFor(chosen);
    const char* sheet = rummy ? "RummyModesPopover" : "LudoModesPopover";
    // Named first: a capturing lambda written inside co_await trips the compiler (see Task.h).
    std::function<Node*()> findMode = [sheet, mode] {
        Node* s = FindInScene(sheet);
        return s ? s->FindDeep(mode) : nullptr;
    };
    if (!co_await TapWhenReady(findMode)) co_return Fail("the mode " + mode + " never answered");

    stage_ = "contest list";
    const char* page = rummy ? "RummyContestPopover" : "LudoContestPopover";
    Node* list = nullptr;
    while (!(list = FindInScene(page)) || !list->ActiveInHierarchy()) co_await WaitRealtime(0.1);
    const bool secondPage = lobby::TextOf(chosen.gameType) != "2 Player";
    if (secondPage && !co_await TapWhenReady([list] { return list->FindDeep("Players1"); }))
        co_return Fail("the player count never answered");
    if (!rummy) {
        // A colour by the phone number, so that bots at one table tend to differ.
        const char* colours[4] = {"Blue", "Red", "Green", "Yellow"};
        const char* colour = colours[(BotMode::phone.back() - '0') % 4];
        if (!co_await TapWhenReady([list, colour] { return list->Find("Body/Colors")->Find(colour); }))
            co_return Fail("the colour never answered");
    }
    Node* listPage = list->Find(std::string("Body/Page") + (secondPage ? "1" : "0"));
    std::function<Node*()> findCell = [listPage]() -> Node* {
        if (!listPage) return nullptr;
        auto* scroll = listPage->GetComponentInChildren<ScrollRect>();
        if (!scroll || !scroll->content) return nullptr;
        for (auto& cell : scroll->content->Children()) {
            auto* data = cell->GetComponent<LudoContestButton>();
            if (data && cell->ActiveSelf() && data->data._id && *data->data._id == BotMode::contestId) {
                // Scrolled into view as a person would, by the cell's place in the list.
                const float listHeight = scroll->content->Size().y - scroll->node()->Size().y;
                if (listHeight > 0) scroll->SetVerticalNormalizedPosition(1.f + cell->anchoredPosition.y / listHeight);
                return cell.get();
            }
        }
        return nullptr;
    };
    if (!co_await TapWhenReady(findCell)) co_return Fail("the contest's cell never showed");

    stage_ = "confirmation";
    if (!co_await TapWhenReady([] {
            Node* confirm = FindInScene("LudoConfirmationPopover");
            return confirm ? confirm->FindDeep("ConfirmButton") : nullptr;
        }))
        co_return Fail("the confirmation never answered");

    // Waiting like a person: the sheet loads the table when the match is found, or says why not.
    stage_ = "matchmaking";
    const double giveUp = app->UnscaledTime() + 180;
    bool seenOpen = false;
    while (app->UnscaledTime() < giveUp) {
        co_await WaitRealtime(0.5);
        Node* finder = FindInScene("LudoMatchFindingPopover");
        auto* view = finder ? finder->GetComponent<LudoMatchFindingPopoverView>() : nullptr;
        if (!view) continue;
        if (view->MatchFound()) co_return;
        const bool open = finder->ActiveInHierarchy();
        // The sheet closed without a match (refused, or the entry was not allowed): the bot stops there.
        if (seenOpen && !open) co_return Fail("no match: the match finder closed");
        seenOpen = seenOpen || open;
    }
    Fail("no match found for contest " + BotMode::contestId);
}

Task<void> BotRunner::LeaveTable() {
    stage_ = "game over";
    // The report is ready once the game-over screen has shown the result; then back to the lobby.
    while (!BotMode::finished) co_await WaitRealtime(0.2);
    std::function<Node*()> findBack = [] { return FindInScene("BackButton"); };
    const bool left = co_await TapWhenReady(findBack);
    if (!left) Fail("the game-over screen never let go");
    co_return;
}

}  // namespace zt

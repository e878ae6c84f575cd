/*
 * Tracks the game line through three states and shows the matching layer. LineDown stamps the time
 * and switches Update on; Update then compares the elapsed time with two limits, first showing the
 * waiting layer and later giving up. LineUp returns to Up if the session was kept. Failures from
 * LineLost, LineUp and Update meet in Lose, which enters Lost, a state nothing leaves, and starts
 * FetchResult to fill in the result line.
 */
#include "table/ConnectionOverlay.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/models/Match.h"
#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/log/Log.h"
#include "ui/Widgets.h"

namespace zt {
namespace {

constexpr const char* kReconnecting = "Reconnecting…";
constexpr const char* kLostTitle = "Connection lost";
constexpr const char* kLostMessage = "The connection to the game was lost.";
constexpr ui::TextStyle kBold{.weight = ui::Weight::Bold};

// A full-screen dimmed layer that takes every tap, so nothing under it can be played; hidden until needed.
Node* MakeLayer(Node* parent, const std::string& name, Color scrim) {
    Node* layer = ui::MakeScrim(parent, name, scrim)->node();
    layer->SetActive(false);
    return layer;
}

Node* MakeCard(Node* layer, Vec2 size) {
    Node* card = ui::MakeNode(layer, "Card", {0, 0}, size);
    ui::AddRoundedPanel(card, Theme::Colors::Surface, Theme::Radius::Large);
    return card;
}

// The id in one entry of a match's winner list: a JSON string, or an object with "_id".
std::string WinnerId(const std::string& jsonText) {
    // With exceptions turned off, malformed text parses to a discarded value that is neither
    // string nor object, so it ends as an empty id. "u7" and {"_id":"u7"} both give u7; 42 gives
    // an empty id.
    const nlohmann::json parsed = nlohmann::json::parse(jsonText, nullptr, false);
    if (parsed.is_string()) return parsed.get<std::string>();
    if (parsed.is_object() && parsed.contains("_id") && parsed["_id"].is_string())
        return parsed["_id"].get<std::string>();
    return {};
}

}  // namespace

ConnectionOverlay* ConnectionOverlay::Create(Node& parent, std::string matchId, std::string localId) {
    Node* node = parent.CreateChild("ConnectionOverlay");
    node->Stretch();
    auto* overlay = node->AddComponent<ConnectionOverlay>();
    overlay->matchId_ = std::move(matchId);
    overlay->localId_ = std::move(localId);
    overlay->Build();
    return overlay;
}

void ConnectionOverlay::Build() {
    using C = Theme::Colors;
    reconnecting_ = MakeLayer(node(), "Reconnecting", C::TableVeil);
    Node* card = MakeCard(reconnecting_, {760, 260});
    ui::MakeLabel(card, "Text", kReconnecting, Theme::Fonts::Heading, C::TextPrimary, {0, 0}, {700, 120}, kBold);

    lost_ = MakeLayer(node(), "ConnectionLost", C::TableVeilDeep);
    Node* lostCard = MakeCard(lost_, {900, 760});
    ui::MakeLabel(lostCard, "Title", kLostTitle, Theme::Fonts::Title, C::TextPrimary, {0, 270}, {820, 100}, kBold);
    ui::MakeLabel(lostCard, "Message", kLostMessage, Theme::Fonts::Body, C::TextPrimary, {0, 140}, {820, 120});
    result_ = ui::MakeLabel(lostCard, "Result", "Loading the result…", Theme::Fonts::Body, C::TextSecondary, {0, -10},
                            {820, 160});
    Button* menu =
        ui::MakeButton(lostCard, "MainMenuButton", "Main Menu", {0, -240}, {600, Theme::Sizes::ButtonHeight});
    menuButton_ = menu->node();
    connections_ += menu->onClick.Connect([this] { onMainMenu.Emit(); });
}

double ConnectionOverlay::Now() const {
    if (now_) return now_();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void ConnectionOverlay::LineDown() {
    // A repeated report while already down must not restart the clock, or the give-up limit would
    // keep moving away.
    if (state_ != LineState::Up) return;
    state_ = LineState::Down;
    downSince_ = Now();
    SetUpdateEnabled(true);
}

void ConnectionOverlay::LineUp(bool sessionKept) {
    if (state_ == LineState::Lost) return;
    // This applies from Up as well, so a new session counts as a loss even if LineDown was never
    // reported.
    if (!sessionKept) {
        Lose("the line came back without the game's session");
        return;
    }
    state_ = LineState::Up;
    reconnecting_->SetActive(false);
    SetUpdateEnabled(false);
}

void ConnectionOverlay::LineLost(const std::string& why) {
    Lose(why);
}

void ConnectionOverlay::Update(float) {
    if (state_ != LineState::Down) return;
    const double down = Now() - downSince_;
    // The longer limit is tested first, so a late frame goes straight to the loss. If the line
    // dropped at 100 s, 101.9 shows nothing, 102 shows the waiting layer and 160 gives up.
    if (down >= kGiveUpAfterSeconds) {
        Lose("no recovery within " + std::to_string(static_cast<int>(kGiveUpAfterSeconds)) + " s");
        return;
    }
    if (down >= kShowAfterSeconds && !reconnecting_->ActiveSelf()) {
        reconnecting_->SetActive(true);
        node()->SetAsLastSibling();
    }
}

void ConnectionOverlay::Lose(const std::string& why) {
    // Several failure reports can arrive for one loss; the first wins, so onLost is emitted once
    // and the result fetched once.
    if (state_ == LineState::Lost) return;
    Log::Warning("ConnectionOverlay: the connection to the game was lost (" + why + ")");
    state_ = LineState::Lost;
    SetUpdateEnabled(false);
    reconnecting_->SetActive(false);
    lost_->SetActive(true);
    node()->SetAsLastSibling();
    node()->StartRoutine(FetchResult());
    // Emitted last, when state and layers are already final, so a listener that reports the line
    // again changes nothing.
    onLost.Emit();
}

Task<void> ConnectionOverlay::FetchResult() {
    // This text stands when the match id is empty or the request fails.
    std::string text = "The result of this match could not be loaded.";
    if (!matchId_.empty()) {
        std::optional<Match> match = co_await APIServices::Instance().GetAsync<Match>(
            std::string(APIEndpoints::getMatch) + matchId_, std::nullopt, true);
        if (Succeeded(match)) {
            std::vector<std::string> winners;
            // A missing list counts as an empty one, and entries without a readable id are
            // dropped.
            for (const JsonAny& entry : match->data->winner.value_or(std::vector<JsonAny>{})) {
                if (std::string id = WinnerId(entry.text); !id.empty()) winners.push_back(std::move(id));
            }
            if (winners.empty()) {
                text = "No result has been recorded for this match yet.";
            } else if (winners.front() == localId_) {
                text = "The match is over: you won.";
            } else {
                text = "The match is over: another player won.";
            }
        }
    }
    resultText_ = text;
    // Set after a failed fetch too: it says the attempt has finished, not that a result was found.
    resultLoaded_ = true;
    result_->text = text;
}

}  // namespace zt

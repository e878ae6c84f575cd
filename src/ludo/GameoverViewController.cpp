/*
 * Shows the result of the finished match: behind a spinner it loads the user, the match, its
 * contest and the winners' profiles, then builds one row per winner and fades the screen in step
 * by step. `Build` creates everything hidden and reads the match id, so it has to come before
 * `Start`, which launches the loading routine. What the table reported adds points and notes when
 * it is there, but the rows do not depend on it. Success and failure both end with the back button
 * brought up, `shown_` set and `onResultShown` emitted.
 */
#include "ludo/GameoverViewController.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/Constants.h"
#include "core/DataContexts.h"
#include "core/DeviceHooks.h"
#include "core/Preferences.h"
#include "core/ProfilePhotoHelper.h"
#include "core/models/Match.h"
#include "core/models/User.h"
#include "ludo/LudoArt.h"
#include "ludo/LudoAudio.h"
#include "ludo/LudoTableReport.h"
#include "ludo/TableLayout.h"
#include "ludo/rules/LudoTypes.h"
#include "platform/art/IconArt.h"
#include "platform/art/ShapeArt.h"
#include "platform/art/Theme.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Tween.h"
#include "platform/log/Log.h"
#include "platform/store/PrefsStore.h"
#include "ui/Widgets.h"

namespace zt::ludo {
namespace {

using G = GameOverLayout;
constexpr ui::TextStyle kBold{.weight = ui::Weight::Bold};

// Formats with two decimals, then strips zeros from the end and a point left bare: 18 gives
// "18.00" and then "18", 17.5 gives "17.5", and 100 keeps its zeros because the stripping stops at
// the point. Text without a point, such as that of an infinity, is left as it is.
std::string TrimmedDecimal(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    // A negative zero prints as "-0.00" and is trimmed to "-0"; the sign is dropped here.
    return s == "-0" ? "0" : s;
}

}  // namespace

// The rounding is done before the formatting: 0.125 becomes 12.5 hundredths, goes to the even 12
// and shows as 0.12, while 0.375 becomes 37.5, goes to 38 and shows as 0.38.
std::string GameoverViewController::PrizeText(double wonCoin) {
    // Two decimals, a half to the even digit (the default rounding mode).
    const double rounded = std::nearbyint(wonCoin * 100.0) / 100.0;
    return "₹" + TrimmedDecimal(rounded);
}

// The minus sign comes after the currency sign: a bet of 10 reads "₹-10". A bet of 0 is negated to
// negative zero, which `TrimmedDecimal` turns into a plain "₹0".
std::string GameoverViewController::LossText(double bet) {
    return "₹" + TrimmedDecimal(-bet);
}

// Accepts a winner as a JSON string, as an object with a text `_id`, or as the bare id. Parsing is
// set not to throw, so a bare id that is not valid JSON comes back as a discarded value and the
// text itself is returned; an id of digits alone parses as a number and is also returned
// unchanged. An array, or an object without a usable `_id`, gives empty text, which `Run` leaves
// out.
std::string GameoverViewController::WinnerId(const std::string& jsonText) {
    const nlohmann::json parsed = nlohmann::json::parse(jsonText, nullptr, false);
    if (!parsed.is_discarded()) {
        if (parsed.is_string()) return parsed.get<std::string>();
        if (parsed.is_object() && parsed.contains("_id") && parsed["_id"].is_string()) {
            return parsed["_id"].get<std::string>();
        }
        if (!parsed.is_primitive()) return {};
    }
    return jsonText;
}

void GameoverViewController::Build(Node& root) {
    Node* backdrop = root.CreateChild("Backdrop");
    backdrop->Stretch();
    backdrop->AddComponent<Image>(ShapeArt::VerticalGradient(Theme::Colors::BackgroundTop, Theme::Colors::Background));

    // The spinner hangs on the root and not under the view, because the view is at alpha 0 while
    // the data loads and would hide it.
    spinner_ = root.CreateChildAt("Spinner", G::kSpinner, G::kSpinnerSize);
    spinner_->AddComponent<Image>(IconArt::Get(Icon::Spinner), Color::White());

    Node* view = root.CreateChild("View");
    view->Stretch();
    view_ = view->AddComponent<CanvasGroup>(0.0f);

    winParent_ = view->CreateChild("WinParent");
    winParent_->Stretch();
    winImage_ = winParent_->CreateChildAt("WinImage", G::kHeadline, G::kHeadlineSize);
    ui::AddLabel(winImage_, "You Won!", Theme::Fonts::Display * 1.4f, Theme::Colors::Accent, kBold);
    winImage_->AddComponent<CanvasGroup>(0.0f);
    trumpetLeft_ = winParent_->CreateChildAt("TrumpetLeft", G::kTrumpetLeft, G::kTrumpetSize);
    trumpetLeft_->AddComponent<Image>(IconArt::Get(Icon::Trophy), Theme::Colors::Accent.WithAlpha(0));
    // The two pictures start turned 110 degrees to opposite sides, and `Present` swings both back
    // to 0.
    trumpetLeft_->localEulerAngles = {0, 0, 110};
    trumpetRight_ = winParent_->CreateChildAt("TrumpetRight", G::kTrumpetRight, G::kTrumpetSize);
    trumpetRight_->AddComponent<Image>(IconArt::Get(Icon::Trophy), Theme::Colors::Accent.WithAlpha(0));
    trumpetRight_->localEulerAngles = {0, 0, -110};
    winParent_->SetActive(false);

    looseParent_ = view->CreateChild("LooseParent");
    looseParent_->Stretch();
    looseImage_ = looseParent_->CreateChildAt("LooseImage", G::kHeadline, G::kHeadlineSize);
    ui::AddLabel(looseImage_, "Better luck next time", Theme::Fonts::Title, Theme::Colors::TextMutedOnDark, kBold);
    looseImage_->AddComponent<CanvasGroup>(0.0f);
    looseParent_->SetActive(false);

    rowsParent_ = view->CreateChild("Players");
    rowsParent_->Stretch();

    message_ = ui::AddLabel(view->CreateChildAt("Message", G::kMessage, G::kMessageSize), "", Theme::Fonts::Heading,
                            Color::White(), kBold);
    note_ = ui::AddLabel(view->CreateChildAt("Note", G::kNote, G::kNoteSize), "", Theme::Fonts::Caption,
                         Theme::Colors::TextOnDark, kBold);

    Node* back = view->CreateChildAt("BackButton", G::kBackButton, {G::kBackButtonWidth, Theme::Sizes::ButtonHeight});
    Image* backImage = back->AddComponent<Image>(ShapeArt::RoundedRect(Theme::Radius::Pill), Theme::Colors::Primary);
    backImage->type = ImageType::Sliced;
    ui::AddLabel(back->CreateChildAt("Text", Vec2{G::kBackButtonWidth, Theme::Sizes::ButtonHeight} * 0.5f,
                                     {G::kBackButtonWidth, Theme::Sizes::ButtonHeight}),
                 "Back to Main Menu", Theme::Fonts::Body, Color::White(), kBold);
    // The button has a group of its own so that it can appear last, after the view around it has
    // been faded in.
    backButton_ = back->AddComponent<CanvasGroup>(0.0f);
    backButtonControl_ = back->AddComponent<Button>();
    connections_ += backButtonControl_->onClick.Connect([this] { OnBackButtonPresses(); });

    matchId = Preferences::Encrypted().GetString(Constants::KMatchId, "");
    // The spinner is turned in `Update`, so updates have to be switched on for this component.
    SetUpdateEnabled(true);
}

void GameoverViewController::Update(float deltaTime) {
    // Scaled by the frame time, so the speed is 100 degrees a second at any frame rate, one turn
    // in 3.6 s.
    if (spinner_->ActiveSelf()) spinner_->localEulerAngles.z -= 100.0f * deltaTime;
}

void GameoverViewController::Start() {
    node()->StartRoutine(Run());
}

// The user is refreshed first because the local id, and with it the choice between the win and the
// loss picture, is read from that record. The contest and the profiles are requested only once
// there is at least one winner to show.
Task<void> GameoverViewController::Run() {
    UserDataContext& user = UserDataContext::Instance();
    co_await user.RefreshData();
    std::optional<MatchData> match = co_await LoadFinishedMatch();
    // `LoadFinishedMatch` has already shown the failure, so the routine just ends.
    if (!match) co_return;
    std::vector<std::string> winners;
    for (const JsonAny& entry : match->winner.value_or(std::vector<JsonAny>{})) {
        std::string id = WinnerId(entry.text);
        if (!id.empty()) winners.push_back(std::move(id));
    }
    // A finished match whose winner list is missing, empty or unreadable ends here with a message
    // and not with an empty list of rows.
    if (winners.empty()) {
        ShowFailure("The result of this match is not available yet.");
        co_return;
    }
    const TableData contest = co_await FindContest(match->tableId.value_or(""));
    const std::string localId = user.UserData && user.UserData->_id ? *user.UserData->_id : std::string();
    const std::vector<zt::UserData> rows = co_await LoadRows(winners, localId);
    // Kept for `ReportJson`, which until this point reports an empty list of winners.
    winnersShown_ = winners;
    // The win presentation only when the server's list starts with the local user.
    ShowResult(rows, contest, !localId.empty() && winners.front() == localId);
    // `ShowResult` only starts the presentation routine, so the music and the second refresh go on
    // while the rows are still appearing. The rows hold their own copies of the user data.
    PlayMusic("MainMenu");
    co_await user.RefreshData();
}

Task<std::optional<MatchData>> GameoverViewController::LoadFinishedMatch() {
    std::optional<Match> match;
    // Without a match id no request is made; `match` stays empty and ends in the same message as a
    // failed request.
    if (!matchId.empty()) {
        match = co_await APIServices::Instance().GetAsync<Match>(std::string(APIEndpoints::getMatch) + matchId,
                                                                 std::nullopt, true);
    }
    if (!Succeeded(match)) {
        ShowFailure("The result of this match could not be loaded.");
        co_return std::nullopt;
    }
    co_return *match->data;
}

// Looks in the cached list first and, if the contest is not there, once more after a fetch. An
// empty id matches nothing. When both passes fail, a default `TableData` is returned, so a missing
// contest does not keep the finishing order from being shown. The id is taken by value because it
// is used again after the wait.
Task<TableData> GameoverViewController::FindContest(std::string contestId) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The cache may predate the contest: ask once more.
        if (attempt == 1) co_await DataContext::Instance().FetchData();
        const auto& cached = DataContext::Instance().contestsData;
        if (!cached) continue;
        for (const TableData& table : *cached) {
            if (table._id && !contestId.empty() && *table._id == contestId) co_return table;
        }
    }
    Log::Warning("Game over: the contest of the match is not in the cached list");
    co_return TableData{};
}

// Gives exactly one row per winner, in the order of the list, since the row's position later
// decides its rank and amount. The requests are awaited one by one.
Task<std::vector<UserData>> GameoverViewController::LoadRows(std::vector<std::string> winners, std::string localId) {
    const UserDataContext& user = UserDataContext::Instance();
    std::vector<zt::UserData> rows;
    for (const std::string& id : winners) {
        // The local user's row comes from the record already loaded, without a request. The
        // dereference relies on `localId`: `Run` fills it only when that record exists.
        if (!localId.empty() && id == localId) {
            rows.push_back(*user.UserData);
            if (!rows.back().username || rows.back().username->empty()) rows.back().username = "You";
            continue;
        }
        std::optional<User> profile = co_await APIServices::Instance().GetAsync<User>(
            std::string(APIEndpoints::getUser) + id, std::nullopt, true);
        zt::UserData row;
        if (Succeeded(profile)) {
            row = *profile->data;
        } else {
            DeviceHooks::ShowToast(profile ? profile->message.value_or("") : "");
        }
        row._id = id;  // the row keeps its place in the finishing order even without a profile
        // A failed request or a profile with an empty name still gets something to show in its
        // row.
        if (!row.username || row.username->empty()) row.username = "Player";
        rows.push_back(row);
    }
    co_return rows;
}

// Joins what the report knows of a player: with 12 points and a limit of 3 missed turns it gives
// "12 points · Out: missed 3 turns". Negative points are not shown, and the separator appears only
// when there are points before it. Empty text means that there is nothing to add.
std::string GameoverViewController::RowDetail(const LudoTableReport& report, const std::string& playerId) {
    std::string detail;
    for (const LudoTableReport::Standing& standing : report.standings) {
        if (standing.id == playerId && standing.points >= 0) detail = std::to_string(standing.points) + " points";
    }
    const LudoPlayerReport* player = report.Player(playerId);
    if (player && player->misses >= kMaxMistries) {
        detail += (detail.empty() ? "" : " · ") + std::string("Out: missed ") + std::to_string(kMaxMistries) + " turns";
    }
    return detail;
}

// The local player's own exit takes precedence over the tie, so at most one sentence is shown.
// With neither, the note is empty.
std::string GameoverViewController::Note(const LudoTableReport& report, const std::string& localId) {
    const LudoPlayerReport* local = report.Player(localId);
    if (local && local->misses >= kMaxMistries) {
        return "You missed " + std::to_string(kMaxMistries) + " turns and were out of the game.";
    }
    if (report.tie) return "A tie on points: the earlier player in the match order wins.";
    return {};
}

void GameoverViewController::ShowResult(const std::vector<zt::UserData>& loaded, const zt::TableData& contest,
                                        bool win) {
    message_->text.clear();  // a result replaces any earlier message
    ProfilePhotoHelper& photos = ProfilePhotoHelper::Instance();
    // What the finished table knew of this match: the server's points, who was out and why.
    std::optional<LudoTableReport> report = LudoTableReport::Last();
    // The last report may belong to another match; its points and misses would then be put on the
    // wrong rows. A report that carries no match id is accepted.
    if (report && !report->matchId.empty() && report->matchId != matchId) report.reset();
    const UserDataContext* user = UserDataContext::Existing();
    const std::string localId = user && user->UserData && user->UserData->_id ? *user->UserData->_id : std::string();
    if (report) note_->text = Note(*report, localId);
    for (size_t i = 0; i < loaded.size(); ++i) {
        GameoverListCell cell;
        cell.userData = loaded[i];
        // Row `i` lies `i` steps below the first: the third row, with `i` at 2, is two steps down.
        cell.node =
            rowsParent_->CreateChildAt("GameoverListCell" + std::to_string(i),
                                       G::kFirstRow - Vec2{0, G::kRowStep * static_cast<float>(i)}, G::kRowSize);
        Image* background = cell.node->AddComponent<Image>(ShapeArt::RoundedRect(Theme::Radius::Medium),
                                                           i == 0 ? Theme::Colors::Accent : Theme::Colors::SurfaceDark);
        background->type = ImageType::Sliced;
        // Each row starts invisible in a group of its own, so that `Present` can bring the rows up
        // one by one.
        cell.node->AddComponent<CanvasGroup>(0.0f);
        const Color text = i == 0 ? Theme::Colors::TextPrimary : Color::White();
        cell.Rank = ui::AddLabel(cell.node->CreateChildAt("Rank", G::kRank, G::kRankSize), std::to_string(i + 1) + ".",
                                 Theme::Fonts::Heading, text, kBold);
        Node* photo = cell.node->CreateChildAt("Photo", G::kPhoto, G::kPhotoSize);
        // With no colours loaded the theme's colour fills the circle, and with no sprites the
        // picture is left out, so neither list is asked for an entry while it is empty.
        photo->AddComponent<Image>(ShapeArt::Circle(256), photos.colors.empty()
                                                              ? Theme::Colors::Primary
                                                              : photos.GetBackdropColor(loaded[i].backdropIndex));
        if (!photos.sprites.empty()) {
            Node* picture = photo->CreateChildAt("Picture", G::kPhotoSize * 0.5f, {G::kPhotoPicture, G::kPhotoPicture});
            picture->AddComponent<Image>(photos.GetProfileSprite(loaded[i].profilePhotoIndex));
        }
        const std::string detail = report ? RowDetail(*report, loaded[i]._id.value_or("")) : std::string();
        // The name moves up only when there is a detail line to fit under it; otherwise it keeps
        // its normal height.
        cell.Name = ui::AddLabel(
            cell.node->CreateChildAt("Name", {G::kName.x, detail.empty() ? G::kName.y : G::kNameRaised}, G::kNameSize),
            loaded[i].username.value_or("Player"), Theme::Fonts::Body, text, kBold);
        cell.Name->autoShrink = true;
        cell.Detail = ui::AddLabel(cell.node->CreateChildAt("Detail", G::kDetail, G::kDetailSize), detail,
                                   Theme::Fonts::Small, text);
        cell.Detail->autoShrink = true;
        // Only the first row gets the prize; every row after it shows the bet as a loss.
        cell.WinAmt = ui::AddLabel(cell.node->CreateChildAt("WinAmt", G::kAmount, G::kAmountSize),
                                   i == 0 ? PrizeText(contest.wonCoin) : LossText(contest.bet), Theme::Fonts::Heading,
                                   text, kBold);
        players.push_back(cell);
    }
    // Started after the last row has been added, because the presentation walks through `players`
    // by reference with waits in between.
    node()->StartRoutine(Present(win));
}

Task<void> GameoverViewController::Present(bool win) {
    TweenManager& tweens = App::Current()->Tweens();
    spinner_->SetActive(false);
    Node* picture = win ? winImage_ : looseImage_;
    (win ? winParent_ : looseParent_)->SetActive(true);
    tweens.Fade(view_, 1.0f, 0.2f);
    // The laid-out place is remembered, the headline is set lower by `kHeadlineRise`, and the
    // tween brings it back to exactly that place.
    const Vec2 rest = picture->anchoredPosition;
    picture->anchoredPosition = rest - Vec2{0, G::kHeadlineRise};
    tweens.MoveAnchored(picture, rest, 0.4f);
    Tween headline = tweens.Fade(picture->GetComponent<CanvasGroup>(), 1.0f, 0.4f);
    if (win) {
        // The trumpets swing in once the headline is up; the rows follow them.
        co_await headline;
        // `swing` ends up holding the second trumpet's turn. Both turns start together and last
        // 0.5 s, so waiting for that one covers the pair.
        Tween swing;
        for (Node* trumpet : {trumpetLeft_, trumpetRight_}) {
            tweens.Fade(trumpet->GetComponent<Image>(), 1.0f, 0.5f);
            swing = tweens.Rotate(trumpet, {0, 0, 0}, 0.5f);
            swing.SetEase(Ease::OutBounce);
        }
        co_await swing;
    } else {
        // Slightly longer than the 0.4 s of the headline, so the rows start only after it has
        // settled.
        co_await Wait(0.5);
    }
    for (GameoverListCell& cell : players) {
        tweens.Fade(cell.node->GetComponent<CanvasGroup>(), 1.0f, 0.4f);
        // The wait is longer than the 0.4 s fade, so a row is fully visible for 0.2 s before the
        // next one starts; three rows take 1.8 s.
        co_await Wait(0.6);
    }
    co_await Wait(0.5);
    tweens.Fade(backButton_, 1.0f, 0.4f);
    // Set as the button's fade begins, not when it ends, so listeners hear of the result up to 0.4
    // s before the button is fully visible.
    shown_ = true;
    onResultShown.Emit();
}

// Sets the alphas directly and does not animate, then finishes with the same flag and signal as
// `Present`, so whoever waits for the screen also learns of a failure.
void GameoverViewController::ShowFailure(const std::string& message) {
    Log::Warning("Game over: " + message);
    spinner_->SetActive(false);
    message_->text = message;
    view_->alpha = 1.0f;
    backButton_->alpha = 1.0f;
    shown_ = true;
    onResultShown.Emit();
}

// Works without a report from the table too: a default one is filled with this screen's match id,
// and the winners come from `winnersShown_`, which is empty if no result was shown.
std::string GameoverViewController::ReportJson() const {
    LudoTableReport report = LudoTableReport::Last().value_or(LudoTableReport{});
    if (report.matchId.empty()) report.matchId = matchId;
    return report.ToJson(winnersShown_);
}

void GameoverViewController::OnBackButtonPresses() {
    App::Current()->Scenes().LoadScene(static_cast<int>(Scenes::MainMenu));
}

}  // namespace zt::ludo

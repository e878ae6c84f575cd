/*
 * Shows a contest's terms and decides, when the player confirms, whether the match search may
 * open. Create builds the page once; Show fills it from the arguments, and the contest stored
 * there is the one that Confirm later checks. Confirm refreshes the wallet first, then opens the
 * search, offers the store or reports an unknown balance, according to the verdict of
 * lobby::CheckEntry. A second, independent popover shows the fixed Ludo rules.
 */
#include "lobby/LudoConfirmationPopoverView.h"

#include "core/Constants.h"
#include "core/DataContexts.h"
#include "core/Extentions.h"
#include "lobby/LobbyRules.h"
#include "lobby/LudoMatchFindingPopoverView.h"
#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/json/JsonNode.h"
#include "ui/AlertSlider.h"
#include "ui/PopoverFrame.h"
#include "ui/Widgets.h"
#include "ui/nav/PopoverViewController.h"
#include "ui/nav/PrimaryButton.h"
#include "ui/nav/TabGroup.h"

namespace zt {
namespace {

using C = Theme::Colors;
using namespace ui;

constexpr float kCardWidth = 1080 - 2 * Theme::Sizes::PageMargin;

// Builds one line of the card and returns its value label. The caption label is handed out only on
// request, for rows whose caption changes with the contest. On a card 1000 wide, the columns would
// be 440 wide and centred on -250 and 250, leaving 30 free at each edge and 60 between them.
Label* MakeRow(Node* card, const std::string& name, const std::string& caption, float y,
               Label** captionLabel = nullptr) {
    Label* shown = MakeLabel(card, name + "Caption", caption, Theme::Fonts::Body, C::TextSecondary,
                             {-kCardWidth / 4, y}, {kCardWidth / 2 - 60, 70}, {.align = TextAlign::Left});
    if (captionLabel) *captionLabel = shown;
    return MakeLabel(card, name, "", Theme::Fonts::Heading, C::TextPrimary, {kCardWidth / 4, y},
                     {kCardWidth / 2 - 60, 70},
                     {.weight = Weight::Bold, .align = TextAlign::Right, .shrinkToFit = true});
}

}  // namespace

LudoConfirmationPopoverView* LudoConfirmationPopoverView::Create(Node* canvas) {
    PopoverFrame frame = MakePageFrame(canvas, "LudoConfirmationPopover", "Confirm Entry");
    auto* view = frame.root->AddComponent<LudoConfirmationPopoverView>();
    Present(view, frame);

    Node* card = MakeNodeFromTopLeft(frame.body, "Card", Theme::Sizes::PageMargin, 60, kCardWidth, 480);
    card->AddComponent<Image>(C::Surface)->cornerRadius = Theme::Radius::Large;
    MakeIcon(card, "Trophy", Icon::Trophy, {0, 150}, 110, C::Accent);
    // This caption is the same for each contest, so its label is not kept; the two rows below keep
    // theirs for Show to rewrite.
    view->modeLabel = MakeRow(card, "Mode", "Mode", 30);
    view->betAmout = MakeRow(card, "Entry", "Entry Fee", -70, &view->feeCaption);
    view->winAmout = MakeRow(card, "Prize", "Prize", -170, &view->prizeCaption);
    view->winAmout->color = C::AccentDark;
    view->note =
        MakeLabel(frame.body, "Note", "", Theme::Fonts::Caption, C::TextSecondary, {0, 170}, {kCardWidth, 170});

    view->confirmButton = MakePrimaryButton(frame.body, "ConfirmButton", "Join Contest", {0, -500});
    // The connection is stored in the view whose pointer the handler captures.
    view->confirm_ = view->confirmButton->OnButtonPressed.Connect([view] { view->OnConfirmationButtonPressed(); });
    return view;
}

void LudoConfirmationPopoverView::Show(const ArgumentList& args) {
    SlideIn();
    // Under KContestId this popover expects the whole TableData, although Confirm passes only the
    // id text under the same key to the match search. If the value is missing, a default contest
    // is shown instead of the previous one.
    tableData = Extentions::GetValueByKey<TableData>(args, Constants::KContestId).value_or(TableData{});
    modeLabel->text = Extentions::GetValueByKey<std::string>(args, Constants::KGameMode).value_or("");
    // The captions are set along with the figures because a Points Rummy contest calls them "Held"
    // and "You can win"; setting only the figures would leave the captions of the last contest.
    const lobby::EntrySheetTexts texts = lobby::EntrySheetFor(tableData);
    feeCaption->text = texts.feeCaption;
    betAmout->text = texts.fee;
    prizeCaption->text = texts.prizeCaption;
    winAmout->text = texts.prize;
    note->text = texts.note;
    // Confirm switches the button off while it waits, so a new showing must start with it on.
    confirmButton->SetInteractable(true);
}

// Only Rummy names the sum needed, taken from RequiredAmount, the same function that gives the
// held amount on a Points sheet. A contest of another game, or of none, gets the short text.
std::string LudoConfirmationPopoverView::ShortOfMoneyText(const TableData& contest) {
    if (!json::EqualsIgnoringCase(lobby::TextOf(contest.game), "rummy")) return "Insufficient Balance";
    return "Insufficient Balance\n You need atleast " +
           Extentions::ToTwoDecimalString(lobby::RequiredAmount(contest), false) + " ₹ to join this content.";
}

// A tap while a check is still running is dropped; otherwise two checks could each open the match
// search or an alert.
void LudoConfirmationPopoverView::OnConfirmationButtonPressed() {
    if (check_.Running()) return;
    check_ = node()->StartRoutine(Confirm());
}

Task<void> LudoConfirmationPopoverView::Confirm() {
    // This first call passes no balance because only the NotAGame verdict matters here. Such a
    // contest ends silently, before the button is switched off or the wallet is requested.
    if (lobby::CheckEntry(tableData, std::nullopt) == lobby::EntryVerdict::NotAGame) co_return;
    confirmButton->SetInteractable(false);
    // The cached wallet may be several games old; the entry is decided on a fresh one when the server answers.
    // A refresh that fails leaves the old wallet in the cache, which is not trusted for the decision.
    const bool fresh = co_await WalletDataContext::Instance().RefreshData();
    // Switched on again before the verdict is handled, so the player can retry after a failed
    // refresh or after adding funds.
    confirmButton->SetInteractable(true);
    // Read after the wait, so that it sees the refreshed data; the pointer may be null and is
    // tested below.
    const auto* wallet = WalletDataContext::Existing();
    // The balance is passed on only if the refresh succeeded and the wallet context exists;
    // otherwise nullopt goes in, even when the cache still holds an older figure.
    switch (lobby::CheckEntry(tableData, fresh && wallet ? wallet->WalletData : std::nullopt)) {
        case lobby::EntryVerdict::Allowed: {
            PopoverViewController* popovers = PopoverViewController::Instance();
            // Without a controller or a match search popover, the tap has no visible effect.
            if (popovers && popovers->ludoMatchFindingPopover())
                popovers->Show(popovers->ludoMatchFindingPopover(),
                               {{Constants::KContestId, lobby::TextOf(tableData._id)}});
            break;
        }
        case lobby::EntryVerdict::ShortOfMoney: {
            // The tab bar is copied to a local so that the action, which runs later, captures only
            // this pointer and not the view.
            TabGroup* tabs = mainTabBar;
            AlertSlider::Instance()->Show(ShortOfMoneyText(tableData), "Add Funds", "Cancel")->OnPrimaryAction([tabs] {
                // The tab is changed before the popovers go back, so the store is already selected
                // underneath when they leave.
                if (tabs) tabs->NavigateTo("Shop");
                if (auto* popovers = PopoverViewController::Instance()) popovers->GoBackTo(100, false);
            });
            break;
        }
        case lobby::EntryVerdict::BalanceUnknown:
            AlertSlider::Instance()->Show(kBalanceUnknown, "OK", "");
            break;
        // Silent, like the early exit at the top.
        case lobby::EntryVerdict::NotAGame:
            break;
    }
}

void LudoConfirmationPopoverView::Hide() {
    SlideOut();
}

// The sheet holds only fixed text, so it keeps no label pointers and connects no button of its
// own; a tap on the backdrop closes it.
LudoGameRulesPopover* LudoGameRulesPopover::Create(Node* canvas) {
    PopoverFrame frame = MakeSheetFrame(canvas, "LudoGameRulesPopover", "How to play Ludo", 1100);
    auto* view = frame.root->AddComponent<LudoGameRulesPopover>();
    Present(view, frame, nullptr, BackdropTap::Closes);
    // The rules are written out here and not derived from the game's settings, so a change to how
    // Ludo is played or won has to be repeated in this text.
    const char* rules =
        "• Roll a 6 to bring a token out of its yard.\n"
        "• Move your tokens round the board and up your home column.\n"
        "• Land on an opponent's token to send it back to its yard; starred squares are safe.\n"
        "• A 6, a capture or a token reaching home gives you another roll.\n"
        "• Each turn has a timer; missed turns cost lives.\n"
        "• Classic: the first to bring every token home wins. Timer and Turbo: the most points when the clock "
        "runs out win.";
    MakeLabel(frame.body, "Rules", rules, Theme::Fonts::Body, C::TextPrimary, {0, 40}, {940, 820},
              {.align = TextAlign::TopLeft});
    return view;
}

}  // namespace zt

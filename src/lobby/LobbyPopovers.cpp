// The lobby's popovers in the main-menu scene, wired to the popover controller.
#include "lobby/AddNamePopoverView.h"
#include "lobby/ContestListPopover.h"
#include "lobby/EditProfilePopoverView.h"
#include "lobby/GameHistoryPopoverView.h"
#include "lobby/LobbyScene.h"
#include "lobby/LudoConfirmationPopoverView.h"
#include "lobby/LudoMatchFindingPopoverView.h"
#include "lobby/ModesPopover.h"
#include "lobby/SettingsPopoverView.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Node.h"
#include "ui/EnterKey.h"
#include "ui/Layers.h"
#include "ui/Widgets.h"

namespace zt::lobby {

// Each Create builds one popover under the shared layer and returns its view. The caller must pass
// the returned references on to the popover controller, because views find one another through it:
// the Ludo confirmation asks it for the match-finding popover when the entry is allowed. That
// lookup happens on a press, so the creation order of those two does not matter.
PopoverViewController::References BuildPopovers(Node* canvas, TabGroup* tabs) {
    Node* layer = ui::MakeStretched(canvas, "Popovers");
    layer->AddComponent<Canvas>(Layers::kPopoverLayer);
    PopoverViewController::References refs;
    refs.ludoModesPopover = LudoModesPopoverView::Create(layer);
    refs.rummyModesPopover = RummyModesPopoverView::Create(layer);
    Rummy::RummyModesPopoverView::Create(layer);
    refs.ludoContestPopover = LudoContestPopoverView::Create(layer);
    refs.rummyContestPopover = RummyContestPopoverView::Create(layer);
    refs.ludoConfirmationPopover = LudoConfirmationPopoverView::Create(layer);
    // The confirmation needs the tab bar for "Add Funds". With a null `tabs` that action skips the
    // tab switch and still goes back.
    refs.ludoConfirmationPopover->mainTabBar = tabs;
    // Must follow Create, which is where confirmButton gets its value.
    EnterKey::Attach(refs.ludoConfirmationPopover->node(), refs.ludoConfirmationPopover->confirmButton);
    refs.ludoGameRules = LudoGameRulesPopover::Create(layer);
    refs.ludoMatchFindingPopover = LudoMatchFindingPopoverView::Create(layer);
    refs.addNamePopover = AddNamePopoverView::Create(layer);
    refs.gameHistoryPopover = GameHistoryPopoverView::Create(layer);
    refs.allGameHistoryPopover = AllGameHistoryPopover::Create(layer);
    refs.EditProfilePopover = EditProfilePopoverView::Create(layer);
    refs.SettingsPopover = SettingsPopoverView::Create(layer);
    refs.ChangeLanguagePopover = ChangeLanguagePopoverView::Create(layer);
    return refs;
}

}  // namespace zt::lobby

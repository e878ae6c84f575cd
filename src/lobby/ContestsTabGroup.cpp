/*
 * Runs a row of tabs in which one tab, one page and the marker change together. Create builds the
 * tabs and marker and selects the first tab; a press goes through onTabSelected, a reset through
 * ResetTab, and both end in Show, the one place that updates the labels, the pages and the marker.
 * Tabs and pages are matched by index alone.
 */
#include "lobby/ContestsTabGroup.h"

#include "platform/art/Theme.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Tween.h"
#include "ui/Widgets.h"

namespace zt {
namespace {
using C = Theme::Colors;
using namespace ui;
}  // namespace

void ContestsTabButton::Select() {
    isSelected = true;
    if (label) {
        label->color = activeColor;
        label->bold = true;
    }
}

void ContestsTabButton::DeSelect() {
    isSelected = false;
    if (label) {
        label->color = inactiveColor;
        label->bold = false;
    }
}

ContestsTabGroup* ContestsTabGroup::Create(Node* parent, const std::vector<std::string>& names,
                                           std::vector<Node*> pages, Vec2 position, float width) {
    Node* bar = MakeNode(parent, "Tabs", position, {width, 100});
    auto* group = bar->AddComponent<ContestsTabGroup>();
    group->pages = std::move(pages);
    // The max keeps the division valid when `names` is empty.
    const float tabWidth = width / static_cast<float>(std::max<size_t>(1, names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        // Positions count from the bar's centre: with a width of 900 and three names, tabWidth is
        // 300 and the tabs sit at -300, 0 and 300.
        Node* tabNode = MakeNode(bar, names[i] + "Tab", {-width / 2 + tabWidth * (i + 0.5f), 10}, {tabWidth, 80});
        auto* tab = tabNode->AddComponent<ContestsTabButton>();
        tab->label = AddLabel(tabNode, names[i], Theme::Fonts::Body, C::TextSecondary);
        tab->activeColor = C::Primary;
        tab->inactiveColor = C::TextSecondary;
        group->connections_ += MakeTappable(tabNode)->onClick.Connect([group, tab] { group->onTabSelected(tab); });
        group->tabs.push_back(tab);
    }
    group->marker = MakePanel(bar, "Marker", C::Primary, {-width / 2 + tabWidth / 2, -40}, {tabWidth * 0.6f, 8}, 4,
                              Hits::PassThrough)
                        ->node();
    // Needs the tabs and the marker in place, since it selects the first tab and puts the marker
    // under it.
    group->ResetTab();
    return group;
}

int ContestsTabGroup::SelectedIndex() const {
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i] == selectedTab) return static_cast<int>(i);
    return -1;
}

void ContestsTabGroup::onTabSelected(ContestsTabButton* button) {
    if (button == selectedTab) return;
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i] == button) Show(static_cast<int>(i), MarkerMove::Slide);
}

void ContestsTabGroup::ResetTab() {
    selectedTab = nullptr;
    if (!tabs.empty()) Show(0, MarkerMove::Jump);
}

// `index` must be a valid position in `tabs`, as it is not checked here. Pages at other positions
// are hidden, so a tab without a page shows none.
void ContestsTabGroup::Show(int index, MarkerMove move) {
    selectedTab = tabs[static_cast<size_t>(index)];
    for (auto* tab : tabs) (tab == selectedTab) ? tab->Select() : tab->DeSelect();
    for (size_t i = 0; i < pages.size(); ++i) pages[i]->SetActive(static_cast<int>(i) == index);
    if (!marker) return;
    const float x = selectedTab->node()->anchoredPosition.x;
    App* app = App::Current();
    if (move == MarkerMove::Slide && app) {
        // Ends a slide still under way, so two quick presses do not leave two tweens pulling the
        // marker to different tabs.
        app->Tweens().Kill(marker);
        app->Tweens().MoveAnchored(marker, {x, marker->anchoredPosition.y}, kMarkerDuration).SetEase(Ease::OutBack);
    } else {
        marker->anchoredPosition.x = x;
    }
}

}  // namespace zt

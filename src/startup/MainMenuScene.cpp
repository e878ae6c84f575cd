#include "startup/MainMenuScene.h"

#include <vector>

#include "core/DataContexts.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "startup/StartupWidgets.h"
#include "ui/UiStyle.h"

namespace zt {
namespace {

using namespace startup;

// Shows the page of the tapped tab and keeps the header's name current.
class MainMenuShell : public Component {
  public:
    void Start() override {
        for (size_t i = 0; i < tabs.size(); ++i) connections_ += tabs[i]->onClick.Connect([this, i] { Select(i); });
        auto& user = UserDataContext::Instance();
        connections_ += user.UserdataChanged.Connect([this](const UserData&) { Refresh(); });
        Select(0);
        Refresh();
    }
    void Select(size_t index) {
        for (size_t i = 0; i < pages.size(); ++i) pages[i]->SetActive(i == index);
    }
    void Refresh() {
        const auto& data = UserDataContext::Instance().UserData;
        std::string name = data ? data->username.value_or("") : "";
        if (name.empty() && data) name = data->mobileNumber.value_or("");
        userName->text = name.empty() ? "Player" : name;
    }

    std::vector<Node*> pages;
    std::vector<Button*> tabs;
    Label* userName = nullptr;

  private:
    ConnectionBag connections_;
};

}  // namespace

void MainMenuScene::Build(Node& root) {
    Node* canvas = MakeStretched(&root, "MainMenuCanvas");
    canvas->AddComponent<Image>(UiStyle::Background());
    auto* shell = canvas->AddComponent<MainMenuShell>();

    Node* header = canvas->CreateChild("Header");
    header->SetAnchors({0, 1}, {1, 1}, {0.5f, 1});
    header->sizeDelta = {0, 220};
    header->AddComponent<Image>(UiStyle::Brand());
    auto* title = MakeLabel(header, "Title", "Zentaro", UiStyle::kHeadingSize, Color::White(), {-300, 0}, {400, 90});
    title->bold = true;
    shell->userName = MakeLabel(header, "UserName", "", UiStyle::kBodySize, Color::White(), {250, 0}, {500, 80});

    const char* names[] = {"Home", "Store", "Wallet", "Profile", "Leaderboard"};
    Node* pageArea = MakeStretched(canvas, "Pages");
    pageArea->sizeDelta = {0, -420};
    pageArea->anchoredPosition = {0, -10};
    Node* bar = canvas->CreateChild("TabBar");
    bar->SetAnchors({0, 0}, {1, 0}, {0.5f, 0});
    bar->sizeDelta = {0, 200};
    bar->AddComponent<Image>(UiStyle::Surface());
    for (int i = 0; i < 5; ++i) {
        Node* page = MakeStretched(pageArea, std::string(names[i]) + "Page");
        MakeLabel(page, "Title", names[i], UiStyle::kTitleSize, UiStyle::TextPrimary(), {0, 200}, {900, 110});
        MakeLabel(page, "Placeholder", "Coming soon", UiStyle::kBodySize, UiStyle::TextSecondary(), {0, 60}, {900, 80});
        shell->pages.push_back(page);
        shell->tabs.push_back(MakeButton(bar, std::string(names[i]) + "Tab", names[i], {-432.f + i * 216.f, 0},
                                         {200, 160}, UiStyle::Surface(), UiStyle::TextSecondary()));
    }
}

}  // namespace zt

#include "lobby/HomeScreenController.h"

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/AudioManager.h"
#include "core/DataContexts.h"
#include "core/Debug.h"
#include "core/DeviceHooks.h"
#include "core/models/Banners.h"
#include "lobby/AddNamePopoverView.h"
#include "lobby/LobbyRules.h"
#include "lobby/ModesPopover.h"
#include "platform/engine/App.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Tween.h"
#include "platform/render/ImageDecoder.h"
#include "ui/AlertSlider.h"
#include "ui/ProfilePhoto.h"
#include "ui/nav/PopoverViewController.h"

namespace zt {

// --- home page ------------------------------------------------------------------------------------------------

void HomeScreenController::Start() {
    // The tab bar does not call OnShown for the page it starts on.
    OnShown();
    const auto* user = UserDataContext::Existing();
    // No user context, no loaded user and a blank name all count as nameless.
    const bool nameless = !user || !user->UserData || lobby::TextOf(user->UserData->username).empty();
    PopoverViewController* popovers = PopoverViewController::Instance();
    // Show puts the scene's popovers away first if the controller has not yet done so, so the prompt stays up
    // whichever of the two started first.
    if (nameless && popovers && popovers->addNamePopover()) popovers->Show(popovers->addNamePopover());
}

void HomeScreenController::OnShown() {
    if (!isLoaded) {
        isLoaded = true;
        auto& user = UserDataContext::Instance();
        connections_ += user.ProfileDataChanged.Connect([this](const ProfileData& data) { ShowProfile(data); });
        connections_ += OnlinePlayersContext::Instance().OnDataUpdated.Connect([this] {
            // An answer came, even an empty list: the counts on the page are the server's now.
            if (!countsShown_) {
                countsShown_ = true;
                Debug::Log(kCountsShownLog);
            }
            ShowOnlineCounts();
        });
        if (user.UserData) ShowProfile(user.profileData);
        ShowOnlineCounts();
        // An answer that came before the page listened, an empty list above all, does not say so by itself: the
        // page asks for the counts once as it opens, as a screen that shows cached data does.
        auto* online = OnlinePlayersContext::Existing();
        if (!countsShown_ && online && !APIServices::Instance().GetToken().empty())
            online->node()->StartRoutine(
                [](OnlinePlayersContext* ctx) -> Task<void> { co_await ctx->FetchData(); }(online));
        AudioManager::Instance().PlayMusic("MainMenu");
    }
    node()->StartRoutine([]() -> Task<void> { co_await UserDataContext::Instance().RefreshData(); }());
}

// Photo and greeting are both optional. An empty full name gives "Hi, Player".
void HomeScreenController::ShowProfile(const ProfileData& data) {
    if (profilePhoto) profilePhoto->UpdateData(data);
    if (greeting) greeting->text = "Hi, " + (data.fullName.empty() ? std::string("Player") : data.fullName);
}

void HomeScreenController::ShowOnlineCounts() {
    const auto* online = OnlinePlayersContext::Existing();
    if (!online) return;
    // An empty list here may just mean that nothing has arrived yet, so it does not count as an
    // answer; the signal handler covers an answer that is truly empty. The shared flag keeps the
    // log line to one, whichever comes first.
    if (!countsShown_ && !online->onlinePlayersData.empty()) {
        countsShown_ = true;
        // Read by the start-up benchmark: the home page is up with its counts from the server.
        Debug::Log(kCountsShownLog);
    }
    if (ludoOnlineLabel) ludoOnlineLabel->text = lobby::OnlineText(online->GetOnlinePlayersCountForLudo());
    if (rummyOnlineLabel) rummyOnlineLabel->text = lobby::OnlineText(online->GetOnlinePlayersCountForRummy());
}

void HomeScreenController::OnLudoButtonPressed() {
    if (auto* popovers = PopoverViewController::Instance(); popovers && popovers->ludoModesPopover())
        popovers->Show(popovers->ludoModesPopover());
}

void HomeScreenController::OnRummyButtonPresses() {
    // The Rummy modes sheet, so the player picks a contest; loading the table straight away would seat them at
    // whatever match id was stored last.
    if (auto* popovers = PopoverViewController::Instance(); popovers && popovers->rummyModesPopover())
        popovers->Show(popovers->rummyModesPopover());
}

void HomeScreenController::ComingsoonButton() {
    AlertSlider::Instance()->Show(kComingSoon, "OK", "");
}

// --- banners --------------------------------------------------------------------------------------------------

void HeroBannerController::Start() {
    node()->StartRoutine(Load());
}

Task<void> HeroBannerController::Load() {
    auto& api = APIServices::Instance();
    auto answer = co_await api.GetAsync<Banners>(APIEndpoints::getBanner, {}, true);
    std::vector<BannerItem> kept;
    if (!Accepted(answer))
        DeviceHooks::ShowToast("Something went Wrong.");
    else if (answer->data)
        kept = lobby::OfferBanners(*answer->data);
    for (const auto& item : kept) {
        const std::string address = lobby::ResolveAgainst(api.GetBaseUrl(), *item.image);
        auto bytes = co_await api.DownloadBytes(address);
        std::string error = "no answer";
        SpritePtr picture;
        if (bytes) {
            const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
            picture = ImageDecoder::Decode({data, bytes->size()}, address, &error);
        }
        if (!picture) {
            Debug::Log("Failed to download image: " + error);
            Debug::Log("UR: " + address);
            continue;
        }
        Node* banner = scrollRect->content->CreateChild("Banner" + std::to_string(childrens.size()));
        banner->anchorMin = child->anchorMin;
        banner->anchorMax = child->anchorMax;
        banner->pivot = child->pivot;
        banner->sizeDelta = child->sizeDelta;
        banner->anchoredPosition = {child->sizeDelta.x * static_cast<float>(childrens.size()), 0};
        auto* image = banner->AddComponent<Image>(picture);
        image->cornerRadius = 0;
        image->raycastTarget = false;
        childrens.push_back(image);
        scrollRect->content->sizeDelta.x = child->sizeDelta.x * static_cast<float>(childrens.size());
    }
    isShown = true;
    if (childrens.empty()) {
        node()->SetActive(false);
        co_return;
    }
    StartRotation();
}

// Starts the rotation that OnDisable stopped. A strip without pictures switches itself off again,
// so the card behind it stays visible.
void HeroBannerController::OnEnable() {
    if (!isShown) return;
    if (childrens.empty()) {
        node()->SetActive(false);
        return;
    }
    StartRotation();
}

void HeroBannerController::OnDisable() {
    if (rotation_.Running()) node()->StopRoutine(rotation_);
}

void HeroBannerController::StartRotation() {
    if (rotation_.Running()) node()->StopRoutine(rotation_);
    if (scrollRect && scrollRect->content) scrollRect->content->anchoredPosition.x = 0;
    if (childrens.size() >= 2) rotation_ = node()->StartRoutine(Rotate());
}

Task<void> HeroBannerController::Rotate() {
    co_await NextFrame();
    for (int i = 0;; i = (i + 1) % static_cast<int>(childrens.size())) {
        Node* content = scrollRect->content;
        const float x = -childrens[static_cast<size_t>(i)]->node()->anchoredPosition.x;
        App::Current()->Tweens().MoveAnchored(content, {x, content->anchoredPosition.y}, 0.1f);
        co_await Wait(bannerDisplayTime);
    }
}

}  // namespace zt

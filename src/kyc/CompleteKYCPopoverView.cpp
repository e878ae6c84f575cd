#include "kyc/CompleteKYCPopoverView.h"

#include "core/DataContexts.h"
#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/json/JsonNode.h"
#include "screens/FormAlerts.h"
#include "screens/MoneyRefresh.h"
#include "ui/PopoverFrame.h"
#include "ui/Widgets.h"
#include "ui/nav/PopoverViewController.h"

namespace zt {

namespace {

using C = Theme::Colors;
constexpr float kW = ui::kContentWidth;

struct Way {
    Button* button;
    Button* upload;
    Label* approved;
};

// Whether a way of verifying also offers to upload a photo instead of the instant check.
enum class PhotoUpload { Offered, None };

Way MakeWay(Node* parent, const std::string& name, const std::string& title, const std::string& caption, Icon icon,
            float y, PhotoUpload photo) {
    Image* card = ui::MakePanel(parent, name, C::Surface, {0, y}, {kW, 230}, Theme::Radius::Large);
    Node* node = card->node();
    ui::MakePanel(node, "IconBack", C::Primary.WithAlpha(0.12f), {-kW / 2 + 100, 20}, {120, 120}, 54,
                  ui::Hits::PassThrough);
    ui::MakeIcon(node, "Icon", icon, {-kW / 2 + 100, 20}, 70, C::Primary);
    ui::MakeLabel(node, "Title", title, Theme::Fonts::Body, C::TextPrimary, {-60, 50}, {520, 60},
                  {.weight = ui::Weight::Bold, .align = TextAlign::Left, .shrinkToFit = true});
    ui::MakeLabel(node, "Caption", caption, Theme::Fonts::Caption, C::TextSecondary, {-60, -5}, {520, 50},
                  {.align = TextAlign::Left, .shrinkToFit = true});
    Way way{};
    way.button = ui::MakeButton(node, name + "Button", "Verify", {kW / 2 - 150, 20}, {220, 100});
    // In the button's place once the identity is verified: green on white reads well, a greyed button does not.
    way.approved = ui::MakeLabel(node, name + "Approved", "✓ Approved", Theme::Fonts::Body, C::Success,
                                 {kW / 2 - 175, 20}, {310, 100}, {.weight = ui::Weight::Bold, .shrinkToFit = true});
    way.approved->node()->SetActive(false);
    if (photo == PhotoUpload::Offered) {
        way.upload = ui::MakeButton(node, name + "UploadButton", "Upload a photo instead", {-60, -70}, {520, 60},
                                    C::Surface, C::Primary);
        if (Label* label = way.upload->node()->FindDeep("Label")->GetComponent<Label>()) {
            label->fontSize = Theme::Fonts::Caption;
            label->alignment = TextAlign::Left;
        }
    }
    return way;
}

}  // namespace

CompleteKYCPopoverView* CompleteKYCPopoverView::Create(Node* canvas) {
    ui::PopoverFrame frame = ui::MakePageFrame(canvas, "CompleteKYCPopoverView", "Verify your identity");
    auto* view = frame.root->AddComponent<CompleteKYCPopoverView>();
    ui::Present(view, frame, view->wiring_);
    Node* content = frame.body;
    float top = frame.height / 2;
    Image* banner =
        ui::MakePanel(content, "StateCard", C::BackgroundTop, {0, top - 170}, {kW, 240}, Theme::Radius::Large);
    ui::MakeIcon(banner->node(), "Shield", Icon::Shield, {-kW / 2 + 100, 0}, 100, C::Accent);
    ui::MakeLabel(banner->node(), "Caption", "Withdrawals need a verified identity", Theme::Fonts::Caption,
                  C::TextMutedOnDark, {60, 45}, {kW - 260, 50}, {.align = TextAlign::Left, .shrinkToFit = true});
    view->stateLabel = ui::MakeLabel(banner->node(), "KycState", "", Theme::Fonts::Heading, C::TextOnDark, {60, -25},
                                     {kW - 260, 70}, {.weight = ui::Weight::Bold, .align = TextAlign::Left});
    Way aadhaar = MakeWay(content, "Aadhaar", "Aadhaar", "Instant check with an OTP", Icon::Info, top - 430,
                          PhotoUpload::Offered);
    Way pan =
        MakeWay(content, "Pan", "PAN card", "Instant check of your PAN", Icon::Bank, top - 690, PhotoUpload::Offered);
    Way dl = MakeWay(content, "DrivingLicence", "Driving licence", "Upload a photo for review", Icon::Profile,
                     top - 950, PhotoUpload::None);
    view->aadharButton = aadhaar.button;
    view->aadharUploadButton = aadhaar.upload;
    view->panButton = pan.button;
    view->panUploadButton = pan.upload;
    view->dlButton = dl.button;
    view->approvedLabels = {aadhaar.approved, pan.approved, dl.approved};
    auto open = [](PopoverView** target) {
        return [target] {
            if (auto* popovers = PopoverViewController::Instance(); popovers && *target) popovers->Show(*target);
        };
    };
    view->wiring_ += view->aadharButton->onClick.Connect(open(&view->autoAADHARKYCPopover));
    view->wiring_ += view->panButton->onClick.Connect(open(&view->autoPANKYCPopover));
    view->wiring_ += view->dlButton->onClick.Connect(open(&view->dLKYCPopoverView));
    view->wiring_ += view->aadharUploadButton->onClick.Connect(open(&view->aadharKYCPopoverView));
    view->wiring_ += view->panUploadButton->onClick.Connect(open(&view->panCardKYCPopover));
    view->PrepareForScene();
    return view;
}

void CompleteKYCPopoverView::Show() {
    // Subscribing once keeps a reopened page from stacking handlers. The signal reports later
    // changes, so data that is already present is applied by hand. Hide leaves the connection in
    // place, so the page also follows changes while it is closed.
    if (!isLoaded) {
        isLoaded = true;
        auto& user = UserDataContext::Instance();
        userChanged_ = user.UserdataChanged.Connect([this](const UserData& data) { UpdateButtons(data); });
        if (user.UserData) UpdateButtons(*user.UserData);
    }
    SlideIn();
}

void CompleteKYCPopoverView::UpdateButtons(const UserData& data) {
    const std::string state = data.kycVerified.value_or("");
    bool approved = json::EqualsIgnoringCase(state, "approved");
    bool pending = json::EqualsIgnoringCase(state, "pending");
    for (Button* button : {panButton, dlButton, aadharButton}) {
        button->SetInteractable(!approved);
        button->node()->SetActive(!approved);
    }
    for (Label* label : approvedLabels) label->node()->SetActive(approved);
    for (Button* upload : {aadharUploadButton, panUploadButton}) upload->node()->SetActive(!approved);
    stateLabel->text = approved ? "Verified" : pending ? "Documents under review" : "Not verified yet";
}

// The flag comes from GoBack(true) in the popover that closed. Returning without a submission
// costs no request.
void CompleteKYCPopoverView::OnFocus(bool dataUpdated) {
    if (dataUpdated) MoneyRefresh::UserAndWallet();
}

}  // namespace zt

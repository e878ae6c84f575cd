/*
 * Runs the profile page in two steps, first picture and colour, then the name, and sends all three
 * in one request. Create builds both panels and the choice buttons; Show loads the current user
 * into them and connects the choices; Next slides from the first panel to the second; Save
 * submits. ChoosePicture and ChooseBackdrop keep the pending choice in profilePhotoIndex and
 * backdropIndex and mirror it in the preview, so nothing is sent before Save. Hide undoes what
 * Show and Next changed, ready for the next opening.
 */
#include "lobby/EditProfilePopoverView.h"

#include "core/DataContexts.h"
#include "core/DeviceHooks.h"
#include "core/Extentions.h"
#include "core/ProfilePhotoHelper.h"
#include "core/RectTransformExtensions.h"
#include "core/SceneComponents.h"
#include "lobby/ProfileRequests.h"
#include "lobby/SelectionButtons.h"
#include "platform/art/Theme.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Tween.h"
#include "ui/EnterKey.h"
#include "ui/PopoverFrame.h"
#include "ui/ProfilePhoto.h"
#include "ui/Widgets.h"
#include "ui/nav/PopoverViewController.h"
#include "ui/nav/PrimaryButton.h"

namespace zt {
namespace {
using C = Theme::Colors;
using namespace ui;
constexpr float kWidth = 1080 - 2 * Theme::Sizes::PageMargin;
constexpr int kColumns = 4;
constexpr float kChoice = 200;
}  // namespace

// Serves both grids: a picture choice shows its photo over the backdrop, while a colour choice
// leaves the photo hidden and shows the backdrop alone. The corner radius of half the size makes
// it round.
EditProfilePhotoButton* EditProfilePhotoButton::Create(Node* parent, const std::string& name, Vec2 position, float size,
                                                       bool showPhoto) {
    Image* back = MakePanel(parent, name, C::Secondary, position, {size, size}, size / 2);
    auto* button = back->node()->AddComponent<EditProfilePhotoButton>();
    button->backdrop = back;
    button->showPhoto = showPhoto;
    button->photo = MakeImage(back->node(), "Photo", nullptr, {0, 0}, {size, size});
    button->photo->node()->SetActive(showPhoto);
    Image* tick =
        MakePanel(back->node(), "Tick", C::Primary, {size * 0.35f, -size * 0.35f}, {60, 60}, 30, Hits::PassThrough);
    MakeIcon(tick->node(), "Icon", Icon::Check, {0, 0}, 40, C::TextOnDark);
    button->tickmark = tick->node();
    button->tickmark->SetActive(false);
    button->click_ = MakeTappable(back->node())->onClick.Connect([button] { button->Select(); });
    return button;
}

// The path of a press: ticks the button, then tells the listeners.
void EditProfilePhotoButton::Select() {
    MarkSelect();
    onSelect.Emit(this);
}

// Only shows the tick and emits nothing, so ChoosePicture and ChooseBackdrop can call it from an
// onSelect handler without setting off that handler again.
void EditProfilePhotoButton::MarkSelect() {
    tickmark->SetActive(true);
}

void EditProfilePhotoButton::Deselect() {
    tickmark->SetActive(false);
}

EditProfilePopoverView* EditProfilePopoverView::Create(Node* canvas) {
    PopoverFrame frame = MakePageFrame(canvas, "EditProfilePopover", "Edit Profile");
    auto* view = frame.root->AddComponent<EditProfilePopoverView>();
    Present(view, frame);
    Node* body = frame.body;
    Node* preview = MakeNode(body, "Preview", {0, 690}, {240, 240});
    view->profilePhoto = ProfilePhoto::Create(preview, 240, ProfilePhoto::NameTag::None);
    view->nameLabel = MakeLabel(body, "Name", "", Theme::Fonts::Heading, C::TextPrimary, {0, 520}, {kWidth, 70},
                                {.weight = Weight::Bold, .shrinkToFit = true});
    view->phNoLabel = MakeLabel(body, "Number", "", Theme::Fonts::Body, C::TextSecondary, {0, 455}, {kWidth, 60});

    // Panel 0: the avatar choice on two tabs.
    Node* avatars = MakeNode(body, "AvatarPanel", {0, -200}, {1080, 1200});
    view->views.push_back(avatars);
    const char* captions[2] = {"Avatar", "Colour"};
    for (size_t t = 0; t < 2; ++t) {
        auto* tab = PlayersSelectButton::Create(avatars, std::string(captions[t]) + "Tab", captions[t], 0,
                                                {t == 0 ? -kWidth / 4 : kWidth / 4, 520}, {kWidth / 2 - 20, 100});
        view->fixed_ += tab->OnSelect.Connect([view, t](MultiToggleButton*) { view->SelectTab(t); });
        view->tabs.push_back(tab);
        view->tabPages.push_back(MakeNode(avatars, std::string(captions[t]) + "Page", {0, 0}, {1080, 900}));
    }
    auto& helper = ProfilePhotoHelper::Instance();
    // At least one button is made even when the helper holds no pictures, and likewise for colours
    // below. The counts are fixed here; Show refreshes the buttons' contents but adds none.
    const int pictures = std::max<int>(1, static_cast<int>(helper.sprites.size()));
    const int colours = std::max<int>(1, static_cast<int>(helper.colors.size()));
    // Fills rows of four from the left, with columns 240 apart and rows 230 apart. Choice 5 lands
    // in column 1, row 1: 240 to the right of the first column, at y 340 - 230 = 110.
    auto gridAt = [](int i) {
        return Vec2{-kWidth / 2 + kChoice / 2 + 30 + (i % kColumns) * (kChoice + 40.f),
                    340 - (i / kColumns) * (kChoice + 30.f)};
    };
    for (int i = 0; i < pictures; ++i) {
        auto* b =
            EditProfilePhotoButton::Create(view->tabPages[0], "Profile" + std::to_string(i), gridAt(i), kChoice, true);
        b->index = i;
        view->profileButtons.push_back(b);
    }
    for (int i = 0; i < colours; ++i) {
        auto* b = EditProfilePhotoButton::Create(view->tabPages[1], "Backdrop" + std::to_string(i), gridAt(i), kChoice,
                                                 false);
        b->index = i;
        view->backdropButtons.push_back(b);
    }
    Button* next = MakeButton(avatars, "NextButton", "Next", {0, -540}, {880, 130}, ButtonKind::Primary);
    view->fixed_ += next->onClick.Connect([view] { view->OnNextButtonPressed(); });
    EnterKey::Attach(avatars, next);

    // Panel 1: the name.
    Node* naming = MakeNode(body, "NamePanel", {0, -200}, {1080, 1200});
    view->views.push_back(naming);
    view->nameinput = MakeTextField(naming, "NameInput", "Your name", {0, 300}, {880, 130});
    view->nameinput->inputField->characterLimit = 20;
    view->saveButton = MakePrimaryButton(naming, "SaveButton", "Save", {0, 60});
    view->fixed_ += view->saveButton->OnButtonPressed.Connect([view] { view->OnSaveButtonPressed(); });
    EnterKey::Attach(naming, view->saveButton);
    naming->SetActive(false);
    return view;
}

// Deselects the other tabs and shows the page, but does not select the tab itself; callers that do
// not come from a press call Select on it first.
void EditProfilePopoverView::SelectTab(size_t tab) {
    for (size_t t = 0; t < tabs.size(); ++t) {
        if (t != tab) tabs[t]->Deselect();
        tabPages[t]->SetActive(t == tab);
    }
}

void EditProfilePopoverView::Show() {
    SlideIn();
    auto& user = UserDataContext::Instance();
    profilePhoto->UpdateData(user.profileData);
    auto& helper = ProfilePhotoHelper::Instance();
    for (auto* b : profileButtons) {
        b->photo->sprite = helper.GetProfileSprite(b->index);
        // Connected on each opening and dropped by buttons_.Clear() in Hide. Without that pairing
        // each reopening would add one more handler per button.
        buttons_ += b->onSelect.Connect([this](EditProfilePhotoButton* p) { ChoosePicture(p->index); });
    }
    for (auto* b : backdropButtons) {
        b->backdrop->color = helper.GetBackdropColor(b->index);
        buttons_ += b->onSelect.Connect([this](EditProfilePhotoButton* p) { ChooseBackdrop(p->index); });
    }
    tabs[0]->Select(Raise::No);
    SelectTab(0);
    const UserData data = user.UserData.value_or(UserData{});
    // Starting from the stored choices means that a player who changes only the name sends the
    // same picture and colour back.
    ChoosePicture(data.profilePhotoIndex);
    ChooseBackdrop(data.backdropIndex);
    nameLabel->text = data.username.value_or("");
    nameinput->SetText(data.username.value_or(""));
    phNoLabel->text = Extentions::MaskMobile(data.mobileNumber.value_or(""));
}

// Ticks the one button with this index and clears the rest. An index that no button has leaves the
// grid without a tick, yet it is still kept and sent on Save.
void EditProfilePopoverView::ChoosePicture(int i) {
    for (auto* b : profileButtons) (b->index == i) ? b->MarkSelect() : b->Deselect();
    profilePhotoIndex = i;
    profilePhoto->UpdatePhoto(ProfilePhotoHelper::Instance().GetProfileSprite(i));
}

void EditProfilePopoverView::ChooseBackdrop(int i) {
    for (auto* b : backdropButtons) (b->index == i) ? b->MarkSelect() : b->Deselect();
    backdropIndex = i;
    const Color colour = ProfilePhotoHelper::Instance().GetBackdropColor(i);
    profilePhoto->UpdateBackdrop(colour);
    // The picture choices take the new colour too, so each shows how it would look on it; the
    // colour choices keep their own.
    for (auto* b : profileButtons) b->backdrop->color = colour;
}

void EditProfilePopoverView::OnNextButtonPressed() {
    Node* avatars = views[0];
    Node* naming = views[1];
    // One canvas width is enough to put a panel fully out of view; 1080 stands in when there is no
    // running App.
    const float width = App::Current() ? App::Current()->CanvasSize().x : 1080;
    RectTransformExtensions::MoveToPosition(avatars, {-width, avatars->anchoredPosition.y}, Ease::OutBack, 0.5f,
                                            [avatars] { avatars->SetActive(false); });
    // Placed off the right edge before it is activated, so it slides in from there. It arrives
    // after 0.3 s, while the avatar panel takes 0.5 s to leave and is hidden only at the end of
    // its move.
    naming->anchoredPosition.x = width;
    naming->SetActive(true);
    RectTransformExtensions::MoveToPosition(naming, {0, naming->anchoredPosition.y}, Ease::OutQuad, 0.3f);
}

void EditProfilePopoverView::OnSaveButtonPressed() {
    if (saving_.Running()) return;
    saving_ = node()->StartRoutine(Save());
}

Task<void> EditProfilePopoverView::Save() {
    const std::string name = nameinput->text();
    // The body is built before the wait, so it holds the choices as they were when Save was
    // pressed.
    const bool saved = co_await lobby::SubmitProfile(name, lobby::ProfileBody(name, profilePhotoIndex, backdropIndex),
                                                     nameinput, saveButton, "Profile Updated.");
    if (saved)
        if (auto* popovers = PopoverViewController::Instance()) popovers->GoBack(false);
}

void EditProfilePopoverView::Hide() {
    // The reset runs in SlideOut's callback: the avatar panel returns to x 0 and the name panel is
    // hidden, so the next opening starts at the first step. The name panel's x needs no reset, as
    // Next sets it before each slide.
    SlideOut([this] {
        views[0]->SetActive(true);
        views[0]->anchoredPosition.x = 0;
        views[1]->SetActive(false);
        saveButton->SetInteractable(true);
        tabs[0]->Select(Raise::No);
        SelectTab(0);
        buttons_.Clear();
    });
}

}  // namespace zt

/*
 * Builds one static page that shows the theme's colours, fonts, icons and widgets together, laid
 * out in fixed coordinates on a page 1080 wide and 1920 high. Build makes the canvas and its
 * backdrop, then calls one builder for each section, and each builder hangs its nodes under that
 * canvas. Buttons and tabs only show a toast. The moving parts are the timer ring and the spinner:
 * BuildIcons creates them and hands their pointers to a DemoAnimator on the canvas, which changes
 * them on every update.
 */
#include "app/DemoScene.h"

#include <string>

#include "platform/art/AvatarArt.h"
#include "platform/art/IconArt.h"
#include "platform/art/ShapeArt.h"
#include "platform/art/Theme.h"
#include "platform/device/Toast.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "ui/Widgets.h"

namespace zt {
namespace {

using namespace ui;
using C = Theme::Colors;
using F = Theme::Fonts;
using S = Theme::Sizes;

// Animates the timer ring (a radial fill that runs down every 15 s) and turns the spinner.
class DemoAnimator : public Component {
  public:
    // These three stay null until BuildIcons fills them in, and Update skips whichever is null.
    // They are plain pointers, so their nodes must last as long as the animator is updated.
    Image* ring = nullptr;
    Label* ringLabel = nullptr;
    Node* spinner = nullptr;
    void Start() override { SetUpdateEnabled(true); }
    void Update(float deltaTime) override {
        elapsed_ += deltaTime;
        // The time left runs from 15 down to just above 0 and then jumps back to 15. After 16
        // seconds fmod gives 1, so 14 are left and the ring is 14/15 full.
        float left = 15.f - std::fmod(elapsed_, 15.f);
        if (ring) {
            ring->fillAmount = left / 15.f;
            ring->color = left > 5 ? C::Success : C::Danger;
        }
        // Rounding up shows 15 down to 1 and never 0. It also matches the colour change: 5.1 left
        // shows "6" in the normal colour, 5.0 left shows "5" in the danger colour.
        if (ringLabel) ringLabel->text = std::to_string(static_cast<int>(std::ceil(left)));
        // Scaling by deltaTime keeps the speed independent of the frame rate.
        if (spinner) spinner->localEulerAngles.z -= 300.f * deltaTime;
    }

  private:
    // Grows for as long as the component runs; the wrap to 15 seconds is made in Update and not
    // here.
    float elapsed_ = 0;
};

// A node placed by its top-left corner with an icon picture.
Node* IconNode(Node* parent, Icon icon, float x, float y, float size, Color color) {
    return AddImage(MakeNodeFromTopLeft(parent, "Icon", x, y, size, size), IconArt::Get(icon), color)->node();
}

// Makes a button with an empty caption at a neutral position, then places it and fills in the
// caption, so that callers can give top-left coordinates like the rest of the page.
Button* MakeToastButton(Node* parent, const char* name, float x, float y, float w, const std::string& caption,
                        Color fill, Color textColor, std::string toast) {
    Button* button = MakeButton(parent, name, "", {0, 0}, {w, S::ButtonHeight}, fill, textColor);
    Node* node = button->node();
    // Both anchors and the pivot go to the parent's top-left corner. Vertical positions grow
    // upwards from there, which is why y is negated below: a button at y 560 gets -560.
    node->SetAnchors({0, 1}, {0, 1}, {0, 1});
    node->anchoredPosition = {x, -y};
    // Relies on MakeButton having created a child named "Label" that carries a Label component.
    node->Find("Label")->GetComponent<Label>()->text = caption;
    MakeDropShadow(node, Theme::Radius::Pill, 14);
    // The toast text is captured by value because the click comes long after this function has
    // returned.
    button->onClick.Connect([toast] { Toast::Show(toast); }).Release();
    return button;
}

// Header: back arrow, title, wallet chip.
void BuildHeader(Node* canvas) {
    Node* header = MakeNodeFromTopLeft(canvas, "Header", 0, 0, 1080, S::HeaderHeight);
    header->AddComponent<Image>(C::Background.WithAlpha(0.35f))->raycastTarget = false;
    // Half of the height left over goes above the icon, which centres it in the header whatever
    // the theme's sizes are.
    IconNode(header, Icon::BackArrow, S::PageMargin, (S::HeaderHeight - S::Icon) / 2, S::Icon, C::TextOnDark);
    AddLabel(MakeNodeFromTopLeft(header, "Title", 160, 0, 420, S::HeaderHeight), "<b>Zentaro</b>", F::Title,
             C::TextOnDark, {.align = TextAlign::Left});
    // The x is counted back from the right edge, so the 330-wide chip ends exactly at the page
    // margin.
    Node* chip = MakeNodeFromTopLeft(header, "Wallet", 1080 - S::PageMargin - 330, 40, 330, 90);
    // A radius of 45 is half the chip's height of 90, which makes its ends round.
    AddRoundedPanel(chip, C::SurfaceDark, 45);
    // The 64-high coin sits 13 below the top, since (90 - 64) / 2 is 13.
    IconNode(chip, Icon::Coin, 14, 13, 64, C::Accent);
    AddLabel(MakeNodeFromTopLeft(chip, "Amount", 90, 0, 220, 90), "<b>₹1,250</b>", F::Heading, C::TextOnDark,
             {.align = TextAlign::Left});
}

// Profile card.
void BuildProfileCard(Node* canvas) {
    Node* card = MakeNodeFromTopLeft(canvas, "ProfileCard", S::PageMargin, 210, 1080 - 2 * S::PageMargin, 300);
    AddRoundedPanel(card, C::Surface, Theme::Radius::Large);
    MakeDropShadow(card, Theme::Radius::Large, 24);
    Node* photo = MakeNodeFromTopLeft(card, "Avatar", 40, 50, S::Avatar, S::Avatar);
    // The coloured disc is the node's own image and the portrait is a child stretched to the same
    // size, so the disc acts as its backdrop.
    photo->AddComponent<Image>(ShapeArt::Circle(), AvatarArt::BackdropColors()[0]);
    MakeStretched(photo, "Photo")->AddComponent<Image>(AvatarArt::Picture(0));
    AddLabel(MakeNodeFromTopLeft(card, "Name", 280, 56, 680, 80), "<b>Ananya Sharma</b>", F::Heading, C::TextPrimary,
             {.align = TextAlign::Left});
    AddLabel(MakeNodeFromTopLeft(card, "Details", 280, 136, 680, 110),
             "Winnings <b>₹8,420</b>  ·  Matches <b>57</b>\nKYC verified  ✓", F::Caption, C::TextSecondary,
             {.align = TextAlign::TopLeft});
}

// Buttons, and the phone-number field.
void BuildButtonsAndField(Node* canvas) {
    // Two buttons of this width plus one gap fill the page between its margins. The second
    // button's x is built from the same terms, so a change to the gap must be made in both.
    float bw = (1080 - 2 * S::PageMargin - Theme::Space::M) / 2;
    MakeToastButton(canvas, "PlayLudo", S::PageMargin, 560, bw, "Play Ludo", C::Primary, C::TextOnDark, "Coming Soon");
    MakeToastButton(canvas, "PlayRummy", S::PageMargin + bw + Theme::Space::M, 560, bw, "Play Rummy", C::Secondary,
                    C::Primary, "Coming Soon");
    MakeToastButton(canvas, "AddCash", S::PageMargin, 720, 1080 - 2 * S::PageMargin, "Add Cash  ₹", C::Success,
                    C::TextOnDark, "Deposit started");

    // Phone-number field.
    Node* field =
        MakeNodeFromTopLeft(canvas, "PhoneField", S::PageMargin, 880, 1080 - 2 * S::PageMargin, S::FieldHeight);
    AddRoundedPanel(field, C::Surface, Theme::Radius::Medium);
    AddLabel(MakeNodeFromTopLeft(field, "Prefix", 36, 0, 120, S::FieldHeight), "<b>+91</b>", F::Body, C::TextPrimary,
             {.align = TextAlign::Left});
    // The hint and the typed text share one rectangle, so the digits appear where the hint stood.
    // The "+91" is a separate label to the left and is not part of what is typed.
    Node* placeholderNode = MakeNodeFromTopLeft(field, "Placeholder", 150, 0, 780, S::FieldHeight);
    auto* placeholder =
        AddLabel(placeholderNode, "Enter mobile number", F::Body, C::TextSecondary, {.align = TextAlign::Left});
    auto* value = AddLabel(MakeNodeFromTopLeft(field, "Text", 150, 0, 780, S::FieldHeight), "", F::Body, C::TextPrimary,
                           {.align = TextAlign::Left});
    auto* input = field->AddComponent<InputField>();
    input->contentType = ContentType::IntegerNumber;
    input->keyboardType = KeyboardType::PhonePad;
    input->characterLimit = 10;
    // The field works on labels made beforehand: one for its text and one for its hint.
    input->textLabel = value;
    input->placeholder = placeholder;
}

// Avatar catalogue: two rows of eight on their backdrops.
void BuildAvatars(Node* canvas) {
    Node* avatars = MakeNodeFromTopLeft(canvas, "Avatars", S::PageMargin, 1040, 1080 - 2 * S::PageMargin, 250);
    AddRoundedPanel(avatars, C::SurfaceDark, Theme::Radius::Large);
    const auto& colors = AvatarArt::BackdropColors();
    for (int i = 0; i < AvatarArt::kPictureCount; ++i) {
        // The remainder gives the column and the quotient the row. Picture 9 is in column 1 of row
        // 1, at x 144 and y 130. The last column ends at 970 and the second row at 236, inside the
        // panel's height of 250.
        float x = 24 + (i % 8) * 120.f, y = 14 + (i / 8) * 116.f;
        Node* a = MakeNodeFromTopLeft(avatars, "Avatar", x, y, 106, 106);
        // The remainder reuses the colours from the start when there are fewer of them than
        // pictures; the list must not be empty.
        a->AddComponent<Image>(ShapeArt::Circle(), colors[i % colors.size()])->raycastTarget = false;
        MakeStretched(a, "Photo")->AddComponent<Image>(AvatarArt::Picture(i))->raycastTarget = false;
    }
}

// Icon set, a timer ring and the spinner. What the animator moves goes into it.
void BuildIcons(Node* canvas, DemoAnimator& animator) {
    Node* icons = MakeNodeFromTopLeft(canvas, "Icons", S::PageMargin, 1320, 1080 - 2 * S::PageMargin, 230);
    AddRoundedPanel(icons, C::Surface, Theme::Radius::Large);
    // Dropping one from the count leaves out the spinner only while it is the last icon before
    // Count.
    int count = static_cast<int>(Icon::Count) - 1;  // the spinner turns beside the ring instead
    for (int i = 0; i < count; ++i) {
        // Icon 12 lands in column 1 of row 1, at x 91 and y 126. The last column ends at 714, just
        // left of the ring at 722, and a third row would run past the panel's height of 230, so
        // there is room for 22 icons.
        float x = 28 + (i % 11) * 63.f, y = 34 + (i / 11) * 92.f;
        // The tints repeat every five icons: remainder 3 takes the accent, 1 the success colour,
        // and 0, 2 and 4 the primary.
        Color tint = i % 5 == 3 ? C::Accent : i % 5 == 1 ? C::Success : C::Primary;
        IconNode(icons, static_cast<Icon>(i), x, y, 56, tint);
    }
    // The ring is centred vertically, as (230 - 158) / 2 is 36.
    Node* ringNode = MakeNodeFromTopLeft(icons, "TimerRing", 722, 36, 158, 158);
    ringNode->AddComponent<Image>(ShapeArt::Ring(256, 0.18f), C::Divider)->raycastTarget = false;
    // The same ring shape lies over the divider-coloured one, so the part that has run down shows
    // the pale track beneath.
    Node* ringFill = MakeStretched(ringNode, "Fill");
    auto* ring = ringFill->AddComponent<Image>(ShapeArt::Ring(256, 0.18f), C::Success);
    // The animator's fillAmount is meant for this type and method, which turn the picture into an
    // arc that can be partly shown.
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    auto* ringLabel = AddLabel(MakeStretched(ringNode, "Seconds"), "15", F::Heading, C::TextPrimary);
    ringLabel->bold = true;
    // Centre pivot so the spinner turns in place.
    Node* spinner = IconNode(icons, Icon::Spinner, 892, 75, 80, C::Primary);
    spinner->pivot = {0.5f, 0.5f};
    // Moving the pivot to the centre would shift the picture by half its size of 80. Adding 40 to
    // the right and 40 down puts it back where IconNode placed it.
    spinner->anchoredPosition = spinner->anchoredPosition + Vec2{40, -40};

    animator.ring = ring;
    animator.ringLabel = ringLabel;
    animator.spinner = spinner;
}

// Card suits and the rupee sign must render.
void BuildSuits(Node* canvas) {
    AddLabel(MakeNodeFromTopLeft(canvas, "Suits", S::PageMargin, 1570, 1080 - 2 * S::PageMargin, 70),
             "♠ ♥ ♦ ♣   <b>₹ 500</b> prize pool", F::Heading, C::TextOnDark);
}

// Tab bar.
void BuildTabBar(Node* canvas) {
    // The top edge is counted back from the page height of 1920, so the bar sits flush with the
    // bottom.
    Node* tabs = MakeNodeFromTopLeft(canvas, "TabBar", 0, 1920 - S::TabBarHeight, 1080, S::TabBarHeight);
    tabs->AddComponent<Image>(C::Surface);
    struct Tab {
        Icon icon;
        const char* name;
    };
    const Tab tabList[] = {{Icon::Home, "Home"},
                           {Icon::Store, "Store"},
                           {Icon::Wallet, "Wallet"},
                           {Icon::Profile, "Profile"},
                           {Icon::Leaderboard, "Leaders"}};
    for (int i = 0; i < 5; ++i) {
        // Five tabs of 216 fill the width of 1080 exactly; a different number of tabs needs a new
        // width here and in the icon and label positions.
        Node* tab = MakeNodeFromTopLeft(tabs, tabList[i].name, i * 216.f, 0, 216, S::TabBarHeight);
        // The first tab is drawn as the selected one, and this is fixed: a click does not move the
        // highlight.
        Color tint = i == 0 ? C::Primary : C::TextSecondary;
        IconNode(tab, tabList[i].icon, (216 - S::Icon) / 2, 22, S::Icon, tint);
        AddLabel(MakeNodeFromTopLeft(tab, "Label", 0, 100, 216, 50),
                 i == 0 ? std::string("<b>") + tabList[i].name + "</b>" : tabList[i].name, F::Small + 2, tint);
        // The clear image draws nothing but spans the whole tab, giving the button an area to hit
        // beyond the icon and the label.
        tab->AddComponent<Image>(Color::Clear());
        tab->AddComponent<Button>()
            ->onClick.Connect([name = std::string(tabList[i].name)] { Toast::Show(name + " opens here"); })
            .Release();
    }
}

}  // namespace

// Expects to be called once for a given root, as each call adds another complete canvas under it.
void DemoScene::Build(Node& root) {
    Node* canvas = root.CreateChild("DemoCanvas");
    canvas->Stretch();
    canvas->AddComponent<Canvas>(0);
    auto* backdrop = canvas->AddComponent<Image>(ShapeArt::VerticalGradient(C::BackgroundTop, C::Background));
    // The backdrop takes the clicks that miss the controls, unlike the decorative images, which
    // have this switched off.
    backdrop->raycastTarget = true;
    BuildHeader(canvas);
    BuildProfileCard(canvas);
    BuildButtonsAndField(canvas);
    BuildAvatars(canvas);
    // The animator is added first so that BuildIcons has something to hand its ring, label and
    // spinner to.
    BuildIcons(canvas, *canvas->AddComponent<DemoAnimator>());
    BuildSuits(canvas);
    BuildTabBar(canvas);
}

}  // namespace zt

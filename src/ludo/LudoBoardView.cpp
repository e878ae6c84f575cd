/*
 * Shows the Ludo board and animates its tokens, reading positions from a BoardModel that it does
 * not change here. Build creates the picture, the corner panels and the token nodes, and has to
 * run before the rest. A move runs as a coroutine that hops the token along its steps and then
 * starts a captured token on its way back. While a token's animating flag is set, Layout leaves it
 * alone; once it is cleared, Layout puts the token where the model says and sorts the drawing
 * order. Taps pass through the token buttons to onTokenClicked.
 */
#include "ludo/LudoBoardView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Constants.h"
#include "ludo/LudoArt.h"
#include "ludo/LudoAudio.h"
#include "ludo/rules/BoardGeometry.h"
#include "platform/art/ShapeArt.h"
#include "platform/art/Theme.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "ui/Widgets.h"

namespace zt::ludo {
namespace {

constexpr float kTokenSize = TableLayout::kTokenSize;
constexpr float kGlow = TableLayout::kTokenSize * TableLayout::kGlowScale;

TweenManager& Tweens() {
    return App::Current()->Tweens();
}

}  // namespace

// Grid rows count down from the top left, while node positions count up from the board's centre,
// so y is flipped. On a board 15 cells wide, cell (7, 7) lands on (0, 0) and cell (0, 0) lies 7
// cells left and 7 up.
Vec2 LudoBoardView::CellCenter(int col, int row) {
    return {(col + 0.5f) * kCell - kBoardSize / 2, kBoardSize / 2 - (row + 0.5f) * kCell};
}

Vec2 LudoBoardView::PathPoint(int section, int index) {
    const GridCell cell = BoardGeometry::PathCell(section, index);
    return CellCenter(cell.col, cell.row);
}

// BaseSlotCenter already returns a centre, so no half cell is added. LudoArt::Board paints its
// slot circles from the same points, which keeps resting tokens on them.
Vec2 LudoBoardView::SlotPoint(int section, int slot) {
    const GridPoint p = BoardGeometry::BaseSlotCenter(section, slot);
    return {p.x * kCell - kBoardSize / 2, kBoardSize / 2 - p.y * kCell};
}

// Meant to run once per view: it adds child nodes and appends to the slot lists without clearing
// earlier ones. Later children are drawn over earlier ones, so the order is board picture, corner
// panels, tokens, effects.
void LudoBoardView::Build(const BoardModel& board, const std::array<BoardColors, kSectionCount>& sectionColors,
                          const std::vector<int>& seatedSections, GameMode mode) {
    // Only the address is kept, so the model must outlive this view and stay at the same place in
    // memory. The mode has to be stored before BuildSection, which reads it to show or hide the
    // points panel.
    board_ = &board;
    mode_ = mode;
    Node* root = node();
    root->sizeDelta = {kBoardSize, kBoardSize};
    ui::MakeImage(root, "BoardImage", LudoArt::Board(sectionColors), {0, 0}, {kBoardSize, kBoardSize});
    for (int s = 0; s < kSectionCount; ++s) BuildSection(s, LudoArt::ToColor(sectionColors[s]));

    pins_ = root->CreateChild("Pins");
    pins_->sizeDelta = {kBoardSize, kBoardSize};
    effects_ = root->CreateChild("Effect Container");
    effects_->sizeDelta = {kBoardSize, kBoardSize};

    for (int s = 0; s < kSectionCount; ++s) {
        // Corners without a player get no token nodes. Their TokenView::node stays null, which is
        // why the methods below test it before use.
        seated_[s] = std::find(seatedSections.begin(), seatedSections.end(), s) != seatedSections.end();
        if (!seated_[s]) {
            HidePlayerPlaceholder(s);
            sections_[s].pointsPanel->SetActive(false);  // a corner without a player has no points
            continue;
        }
        const TokenState* first = board.Token(s, 0);
        BuildTokens(s, first ? first->tokenColor : sectionColors[s]);
    }
    Layout();
}

// A corner's turn highlight, the four slots of its base, and its points panel.
void LudoBoardView::BuildSection(int s, Color pointsColor) {
    Node* root = node();
    SectionView& section = sections_[s];
    const GridCell origin = BoardGeometry::BaseOrigin(s);
    // The origin is the corner's top left cell. Its centre is half a cell in, and 2.5 more cells
    // right and down reach 3, the middle of the six-cell base.
    const Vec2 corner = CellCenter(origin.col, origin.row) + Vec2{2.5f * kCell, -2.5f * kCell};
    section.highlight = ui::MakeImage(root, "Highlight" + std::to_string(s), ShapeArt::RoundedRect(18), {0, 0},
                                      {6 * kCell - 6, 6 * kCell - 6}, Color::White().WithAlpha(0))
                            ->node();
    // Sliced drawing stretches the middle of the picture and keeps its rounded corners at their
    // own size.
    section.highlight->GetComponent<Image>()->type = ImageType::Sliced;
    section.highlight->anchoredPosition = corner;
    section.highlightImage = section.highlight->GetComponent<Image>();
    for (int slot = 0; slot < kTokensPerPlayer; ++slot) {
        Node* placeholder = root->CreateChild("Slot" + std::to_string(s) + "_" + std::to_string(slot));
        placeholder->sizeDelta = {kCell, kCell};
        placeholder->anchoredPosition = SlotPoint(s, slot);
        section.slots.push_back(placeholder);
    }
    // timerModeBG: the points panel shown over the base area in the Turbo and Timer modes.
    section.pointsPanel = ui::MakeImage(root, "TimerModeBG" + std::to_string(s), ShapeArt::RoundedRect(22), {0, 0},
                                        {4 * kCell, 4 * kCell}, Color::White())
                              ->node();
    section.pointsPanel->GetComponent<Image>()->type = ImageType::Sliced;
    section.pointsPanel->anchoredPosition = corner;
    Node* caption = section.pointsPanel->CreateChild("Caption");
    caption->sizeDelta = {4 * kCell, TableLayout::kPointsCaptionHeight};
    caption->anchoredPosition = TableLayout::kPointsCaption;
    caption->AddComponent<Label>("Points", 34, Theme::Colors::TextSecondary);
    Node* points = section.pointsPanel->CreateChild("TimerPoints");
    points->sizeDelta = {4 * kCell, TableLayout::kPointsValueHeight};
    points->anchoredPosition = TableLayout::kPointsValue;
    section.points = points->AddComponent<Label>("0", 84, pointsColor);
    section.points->bold = true;
    // Build switches the panel off again for corners without a player, so that step must come
    // after this one.
    section.pointsPanel->SetActive(mode_ != GameMode::Classic);
}

// A seated corner's four tokens: the glow shown while selectable, the picture, and the tap.
void LudoBoardView::BuildTokens(int s, BoardColors color) {
    for (int id = 0; id < kTokensPerPlayer; ++id) {
        TokenView& view = View(s, id);
        view.node = pins_->CreateChild("Token" + std::to_string(s) + "_" + std::to_string(id));
        view.node->sizeDelta = {kTokenSize, kTokenSize};
        // The glow is created before the picture so that it lies behind it.
        view.glow = ui::MakeImage(view.node, "Glow", LudoArt::TokenGlow(), {0, 0}, {kGlow, kGlow})->node();
        view.glow->SetActive(false);
        view.picture =
            ui::MakeImage(view.node, "Picture", LudoArt::Token(color), {0, 0}, {kTokenSize, kTokenSize})->node();
        // The visible parts are child nodes; this clear image gives the token node itself an area
        // that receives taps.
        Image* hit = view.node->AddComponent<Image>(Color::Clear());
        hit->raycastTarget = true;
        view.button = view.node->AddComponent<Button>();
        view.button->tint = false;
        // Buttons stay off until ActivateTokens offers the token as a choice.
        view.button->SetInteractable(false);
        connections_.push_back(view.button->onClick.Connect([this, s, id] {
            // PlayerToken press: ignored unless the token is selectable.
            if (View(s, id).canMove) onTokenClicked.Emit(s, id);
        }));
    }
}

void LudoBoardView::HidePlayerPlaceholder(int section) {
    for (Node* slot : sections_[section].slots) Tweens().Scale(slot, 0.0f, 0.2f);
}

// Returns null for a section or id out of range as well as for a corner without a player.
Node* LudoBoardView::TokenNode(int section, int id) const {
    if (section < 0 || section >= kSectionCount || id < 0 || id >= kTokensPerPlayer) return nullptr;
    return tokens_[section][id].node;
}

bool LudoBoardView::TokenSelectable(int section, int id) const {
    // TokenNode runs first, so its range check guards the array access after it.
    return TokenNode(section, id) && tokens_[section][id].canMove;
}

// ------------------------------------------------------------------------------------------------------------
// Selection

void LudoBoardView::ActivateTokens(int section, const std::vector<int>& ids, TokenTaps taps) {
    for (int id : ids) {
        TokenView& view = View(section, id);
        if (!view.node) continue;
        view.canMove = true;
        // Taken before the grow tween starts, because DeactivateTokens returns the node to this
        // size. Call DeactivateTokens before activating the same token again, or the enlarged size
        // would be recorded instead.
        view.originalScale = view.node->localScale;
        // Alone on its square it grows to full size; beside other tokens it keeps its shared size and pulses less,
        // so that it never covers them.
        const TokenState* token = board_ ? board_->Token(section, id) : nullptr;
        // The occupants include the token itself, so more than one means company. Base tokens each
        // have their own slot and never count as sharing.
        const bool sharing = token && !token->IsInBase() && board_->Tile(board_->TileOf(*token)).Occupants.size() > 1;
        if (!sharing) Tweens().Scale(view.node, 1.0f, 0.1f);
        // An earlier endless pulse has to end before the picture's size is reset, or two tweens
        // would drive the same scale.
        view.pulse.Kill();
        view.picture->localScale = {1, 1, 1};
        const float pulse = sharing ? TableLayout::kSharedPulse : TableLayout::kPulse;
        // The pulse scales the picture and not the node, which leaves the node's scale free for
        // the grow tween and for Layout. It loops until DeactivateTokens kills it.
        view.pulse = Tweens().Scale(view.picture, pulse, 0.3f).SetLoops(-1, LoopType::Yoyo);
        view.glow->SetActive(true);
        // When taps are not taken the token still glows and pulses, but its button stays off.
        view.button->SetInteractable(taps == TokenTaps::Taken);
        // A selectable token is drawn above the others so that it can be pressed.
        view.node->SetAsLastSibling();
    }
}

void LudoBoardView::DeactivateTokens(int section) {
    for (int id = 0; id < kTokensPerPlayer; ++id) {
        TokenView& view = View(section, id);
        if (!view.node) continue;
        // Read before canMove is cleared below, so that only tokens that were really offered
        // shrink back.
        const bool wasActive = view.canMove;
        view.pulse.Kill();
        if (wasActive) {
            Tweens().Scale(view.picture, 1.0f, 0.1f);
            // A token on the move has its scale set by StepRoutine, and Layout gives it the final
            // size after landing.
            if (!view.animating) Tweens().Scale(view.node, view.originalScale, 0.1f);
        }
        view.glow->SetActive(false);
        view.canMove = false;
        view.button->SetInteractable(false);
    }
}

// ------------------------------------------------------------------------------------------------------------
// Moves

void LudoBoardView::AnimateMove(const MoveResult& move, std::function<void()> onFinished) {
    TokenView& view = View(move.token.section, move.token.id);
    if (!view.node) {
        // With no node there is nothing to animate, but the callback still runs so that the caller
        // can go on.
        if (onFinished) onFinished();
        return;
    }
    view.node->StopRoutine(view.animation);
    // Set before the routine starts, so that a Layout in between does not snap the token to its
    // destination.
    view.animating = true;
    view.animation = view.node->StartRoutine(StepRoutine(move, std::move(onFinished)));
}

Task<void> LudoBoardView::Jump(Node* node, Vec2 to, float height, float duration) {
    const Vec2 from = node->anchoredPosition;
    // The tween drives k from 0 to 1. The term 4k(1 - k) is 0 at both ends and 1 halfway, so with
    // a height of 20 the token is lifted 15 at k = 0.25 and 20 at k = 0.5. Easing is linear, so
    // the formula alone shapes the hop.
    Tween jump = Tweens().To(
        node, [] { return 0.0f; },
        [node, from, to, height](float k) {
            Vec2 p = Lerp(from, to, k);
            p.y += height * 4.0f * k * (1.0f - k);
            node->anchoredPosition = {std::round(p.x), std::round(p.y)};
        },
        1.0f, duration);
    jump.SetEase(Ease::Linear);
    co_await NextFrame();
    co_await jump;
}

// The move and the callback are taken by value: they live in the coroutine's frame across each
// co_await, when the caller's own objects may be gone.
Task<void> LudoBoardView::StepRoutine(MoveResult move, std::function<void()> onFinished) {
    TokenView& view = View(move.token.section, move.token.id);
    Node* token = view.node;
    token->localScale = {1, 1, 1};
    token->SetAsLastSibling();
    // The captured token stays where it stood until the mover lands on it, then runs back.
    TokenView* captured = move.capture ? &View(move.capture->token.section, move.capture->token.id) : nullptr;
    // The flag holds the captured token on its square. Without it, a Layout during the mover's
    // hops would already place it where the model now has it.
    if (captured && captured->node) {
        captured->node->StopRoutine(captured->animation);
        captured->animating = true;
    }
    for (int index : move.steps) {
        PlayEffect("Jump");
        ShowMoveEffect(token->anchoredPosition, 0);
        const Vec2 landing = PathPoint(move.token.section, index);
        // The signal and the rings start as the last hop begins, not when the token lands. The
        // rings shrink over 0.4, 0.7 and 1.0 seconds, so they end one after another.
        if (index == kPathLength) {
            // homeParticle: a burst of rings on the home tile.
            for (int ring = 0; ring < 3; ++ring) ShowMoveEffect(landing, 0.4f + 0.3f * ring);
            onHomeReached.Emit(move.token.section);
        }
        co_await Jump(token, landing, Constants::TTokenJumpPower, Constants::TTokenMoveOffset);
        co_await NextFrame();
    }
    // Runs as its own routine on the captured token's node and is not awaited, so onFinished below
    // can be called while that token is still running back.
    if (captured && captured->node) captured->animation = captured->node->StartRoutine(RunBack(*move.capture));
    // Cleared before Layout, which would otherwise skip the token that has just landed. A captured
    // token keeps its flag until RunBack ends.
    view.animating = false;
    Layout();
    if (onFinished) onFinished();
}

Task<void> LudoBoardView::RunBack(CaptureInfo capture) {
    TokenView& view = View(capture.token.section, capture.token.id);
    Node* token = view.node;
    if (!token) co_return;
    PlayEffect("Bite");
    token->localScale = {1, 1, 1};
    const int floor = capture.toIndex;
    // Steps back one square at a time and stops above the target. From 5 to 0 it visits 5, 4, 3, 2
    // and 1, and the final move goes to the base slot; with a target of 1 it visits 5 to 2 and
    // ends on path square 1.
    for (int index = capture.fromIndex; index > floor && index > 0; --index) {
        ShowMoveEffect(token->anchoredPosition, Constants::TTokenRemoveEffectTimeout);
        co_await Tweens().MoveAnchored(token, PathPoint(capture.token.section, index), Constants::TTokenRemoveOffset);
    }
    co_await Wait(Constants::TTokenRemoveOffset);
    const Vec2 rest =
        floor == 0 ? SlotPoint(capture.token.section, capture.token.id) : PathPoint(capture.token.section, floor);
    co_await Tweens().MoveAnchored(token, rest, Constants::TTokenRemoveOffset);
    // A second Layout is needed here because the one in StepRoutine passed this token over. It
    // also resizes any tokens already on the square it returns to.
    view.animating = false;
    Layout();
}

void LudoBoardView::ShowMoveEffect(Vec2 position, float duration) {
    // Zero or less asks for the standard length, as the hops in StepRoutine do.
    if (duration <= 0) duration = Constants::TTokenEffectTimeout;
    Node* effect = ui::MakeImage(effects_, "MoveEffect", ShapeArt::Ring(128, 0.18f), {0, 0}, {kCell, kCell},
                                 Color::White().WithAlpha(0.0f))
                       ->node();
    effect->anchoredPosition = position;
    Image* image = effect->GetComponent<Image>();
    Tweens().Delay(effect, 0.1f).OnComplete([image] { image->color.a = 0.8f; });
    Tweens().Scale(effect, 0.4f, duration);
    // The fade waits until the ring has shrunk plus 0.2 seconds: a duration of 0.4 starts it at
    // 0.6. The node is destroyed 0.01 seconds after the fade ends, so the image exists for as long
    // as it is being faded.
    Tweens().Fade(image, 0.0f, Constants::TTokenEffectTimeout).SetDelay(duration + 0.2f);
    Tweens().Delay(effect, duration + 0.2f + Constants::TTokenEffectTimeout + 0.01f).OnComplete([effect] {
        effect->Destroy();
    });
}

void LudoBoardView::PopInTokens() {
    // Corners appear one after another, at 0.5, 0.55, 0.6 and 0.65 seconds, with the four tokens
    // of a corner together. An empty corner still uses up its turn.
    float delay = 0.5f;
    for (int s = 0; s < kSectionCount; ++s) {
        for (int id = 0; id < kTokensPerPlayer; ++id) {
            TokenView& view = View(s, id);
            if (!view.node) continue;
            // Each grows to its resting size: tokens that share a square (the start squares of Turbo and Timer)
            // stay at their shared size.
            const TokenState* token = board_ ? board_->Token(s, id) : nullptr;
            float scale = 1.0f;
            if (token) static_cast<void>(RestingPoint(*token, &scale));  // only its size is used here
            view.node->localScale = {0, 0, 0};
            Tweens().Scale(view.node, scale, 0.2f).SetEase(Ease::OutBounce).SetDelay(delay);
        }
        delay += 0.05f;
    }
}

// ------------------------------------------------------------------------------------------------------------
// Layout

Vec2 LudoBoardView::RestingPoint(const TokenState& token, float* scale) const {
    *scale = 1.0f;
    // Base tokens keep full size, as each has a slot of its own.
    if (token.IsInBase()) return SlotPoint(token.section, token.ID);
    // Path indexes are relative to a section. The tile id is common to the whole board, so tokens
    // of different sections on one square are found together.
    const int tileId = BoardGeometry::TileId(token.section, token.index);
    const TileState& tile = board_->Tile(tileId);
    const GridCell cell = BoardGeometry::TileCell(tileId);
    const Vec2 centre = CellCenter(cell.col, cell.row);
    const int n = static_cast<int>(tile.Occupants.size());
    // From two tokens on, each loses a quarter of full size per companion, but not below 0.4: two
    // are drawn at 0.75, three at 0.5 and four at 0.4.
    if (n < 2) return centre;
    // The token's place in the occupant list decides its place in the fan, so the model must list
    // it on this tile.
    int i = 0;
    for (; i < n; ++i) {
        if (tile.Occupants[i] == token.Ref()) break;
    }
    *scale = std::max(0.4f, 1.0f - 0.25f * (n - 1));
    const bool home = tile.type == TileType::Home;
    const Vec2 direction = home ? TableLayout::kHomeSpread : TableLayout::kShareSpread;
    // Larger groups close up a little: the factor is 1 for two tokens, 0.9 for three and 0.8 for
    // four.
    const float m = n < 3 ? 1.0f : 1.0f - 0.1f * (n - 2);
    // Tokens sharing a ring or column square fan out by most of a token's drawn size, so that none hides another,
    // a selectable one pulsing above the rest included (finished tokens on a home tile may close up).
    const float least =
        TableLayout::kTokenSize * *scale * TableLayout::kShareFan / std::hypot(direction.x, direction.y);
    // Dividing by the direction's length turns the wanted distance into a multiple of that
    // direction. A drawn size of 40, a fan share of 0.8 and a direction 16 long give 40 * 0.8 / 16
    // = 2, so neighbours stand 32 apart before m is applied.
    const float step = home ? 1.0f : std::max(1.0f, least);
    // Offsets are centred on the square: two tokens with a step of 1 get -0.5 and 0.5, three get
    // -0.9, 0 and 0.9.
    const float offset = m * step * (i - (n - 1) / 2.0f);
    return centre + Vec2{direction.x * offset, -direction.y * offset};
}

void LudoBoardView::Layout() {
    if (!board_) return;
    for (int s = 0; s < kSectionCount; ++s) {
        for (int id = 0; id < kTokensPerPlayer; ++id) {
            TokenView& view = View(s, id);
            // Moving tokens are left to their routines, which call Layout themselves when they
            // finish.
            if (!view.node || view.animating) continue;
            const TokenState* token = board_->Token(s, id);
            if (!token) continue;
            float scale = 1.0f;
            view.node->anchoredPosition = RestingPoint(*token, &scale);
            // A base token at scale zero is still waiting for PopInTokens, and setting its size
            // here would show it too early.
            if (view.node->localScale.x > 0.0f || token->index > 0) view.node->localScale = {scale, scale, scale};
        }
    }
    // Sorting compares heights on the screen, so it has to follow the placement.
    SortDrawingOrder();
}

void LudoBoardView::SortDrawingOrder() {
    std::vector<Node*> order;
    // Works on a copied list, because SetSiblingIndex reorders the children themselves.
    for (const auto& child : pins_->Children()) order.push_back(child.get());
    // Highest on the screen first, so a token lower down is drawn over one above it; selectable ones last.
    std::stable_sort(order.begin(), order.end(), [this](Node* a, Node* b) {
        const bool aActive = a->GetComponent<Button>() && a->GetComponent<Button>()->Interactable();
        const bool bActive = b->GetComponent<Button>() && b->GetComponent<Button>()->Interactable();
        // Goes by the button's state and not by canMove, so a token that only glows is sorted with
        // the ordinary ones. The stable sort keeps tokens of equal height in their present order.
        if (aActive != bActive) return !aActive;
        return a->anchoredPosition.y > b->anchoredPosition.y;
    });
    for (size_t i = 0; i < order.size(); ++i) order[i]->SetSiblingIndex(static_cast<int>(i));
}

// ------------------------------------------------------------------------------------------------------------
// Sections

void LudoBoardView::HighlightSection(int section) {
    SectionView& view = sections_[section];
    // Stops a highlight that is still running and starts again from transparent, so repeated calls
    // do not stack. The even number of passes ends on transparent too.
    view.highlightTween.Kill();
    view.highlightImage->color = Color::White().WithAlpha(0.0f);
    // The corner brightens and fades back, 0.3 s each way with a 0.2 s pause, fifty times.
    view.highlightTween = Tweens().Fade(view.highlightImage, 0.4f, 0.3f).SetLoops(100, LoopType::Yoyo);
}

void LudoBoardView::StopHighlight(int section) {
    SectionView& view = sections_[section];
    view.highlightTween.Kill();
    // The image is null until Build has run, so the test lets this be called earlier.
    if (view.highlightImage) view.highlightImage->color = Color::White().WithAlpha(0.0f);
}

void LudoBoardView::UpdatePoints(int section, int points, int amount) {
    SectionView& view = sections_[section];
    if (!view.points) return;
    view.points->text = std::to_string(points);
    // The total is shown at once; amount only feeds the floating label, and zero updates the total
    // without one.
    if (amount != 0) ReleasePointsLabel(section, amount);
}

void LudoBoardView::ReleasePointsLabel(int section, int amount) {
    SectionView& view = sections_[section];
    // The label belongs to the effects layer so that it floats above the tokens. That layer and
    // the panel share a parent, so the panel's position can be copied as it is.
    Node* label = effects_->CreateChild("PointAnimation");
    label->sizeDelta = TableLayout::kPointsLabelSize;
    label->anchoredPosition = view.pointsPanel->anchoredPosition;
    const Color color = view.points->color;
    // Only the plus sign is added by hand, since to_string writes the minus itself: 10 becomes
    // "+10" and -10 stays "-10".
    Label* text = label->AddComponent<Label>((amount > 0 ? "+" : "") + std::to_string(amount), 64, color.WithAlpha(0));
    text->bold = true;
    Tweens().MoveAnchored(label, label->anchoredPosition + Vec2{0, TableLayout::kPointsLabelRise}, 1.0f);
    Tweens().Fade(text, color.a, 0.7f).OnComplete([text] { App::Current()->Tweens().Fade(text, 0.0f, 0.3f); });
    // Fading in takes 0.7 seconds and out 0.3, so the label is transparent after 1.0 and is
    // removed at 1.1, when no fade should still need it.
    Tweens().Delay(label, 1.1f).OnComplete([label] { label->Destroy(); });
}

}  // namespace zt::ludo

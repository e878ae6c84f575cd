/*
 * Draws one transaction as a row of texts and a tinted icon. Create builds the widgets and the
 * table from type to icon and colour; SetData stores an entry and UpdateUI redraws the row from
 * it. The decisions lie in two static functions that touch no widget: LookOf picks the signed
 * amount and the picture, LocalDate formats the time. UpdateUI then takes the amount's colour from
 * its leading sign, so the sign chosen in LookOf also sets the colour.
 */
#include "wallet/TransactionCell.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/art/Theme.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/json/JsonNode.h"
#include "ui/Widgets.h"

namespace zt {

namespace {

using C = Theme::Colors;
using Type = TransactionCell::TransactionType;

// Infinity and NaN become "0.00" instead of showing as words; 1234.5 becomes "1234.50". snprintf
// keeps the text within the buffer.
std::string TwoDecimals(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", std::isfinite(value) ? value : 0.0);
    return buffer;
}

}  // namespace

TransactionCell* TransactionCell::Create(Node* parent, int index) {
    Image* row = ui::MakePanel(parent, "TransactionCell" + std::to_string(index), C::Surface, {0, 0}, {984, 170},
                               Theme::Radius::Medium, ui::Hits::PassThrough);
    Node* node = row->node();
    auto* cell = node->AddComponent<TransactionCell>();
    // One entry for each TransactionType. UpdateUI searches this table, and a type missing from it
    // would leave a reused row with its previous icon.
    cell->icons = {
        {Type::Pending, Icon::Info, C::Warning},       {Type::Failed, Icon::Cross, C::Danger},
        {Type::Deposit, Icon::Rupee, C::Success},      {Type::Withdrawal, Icon::Bank, C::Primary},
        {Type::Winnings, Icon::Trophy, C::AccentDark}, {Type::Fees, Icon::Coin, C::TextSecondary},
        {Type::Refund, Icon::Rupee, C::Primary},       {Type::Bonus, Icon::Coin, C::AccentDark},
    };
    cell->iconBack = ui::MakePanel(node, "IconBack", C::SurfaceAlt, {-410, 0}, {110, 110}, 50, ui::Hits::PassThrough);
    cell->icon = ui::MakeIcon(node, "Icon", Icon::Info, {-410, 0}, 64, C::Warning);
    ui::TextStyle left{.align = TextAlign::Left, .shrinkToFit = true, .wrap = false};
    ui::TextStyle right{.align = TextAlign::Right, .shrinkToFit = true, .wrap = false};
    cell->title =
        ui::MakeLabel(node, "Title", "", Theme::Fonts::Body, C::TextPrimary, {-40, 30}, {520, 56},
                      {.weight = ui::Weight::Bold, .align = TextAlign::Left, .shrinkToFit = true, .wrap = false});
    cell->date = ui::MakeLabel(node, "Date", "", Theme::Fonts::Caption, C::TextSecondary, {-40, -30}, {520, 46}, left);
    cell->amount =
        ui::MakeLabel(node, "Amount", "", Theme::Fonts::Body, C::TextPrimary, {340, 30}, {260, 56},
                      {.weight = ui::Weight::Bold, .align = TextAlign::Right, .shrinkToFit = true, .wrap = false});
    cell->status =
        ui::MakeLabel(node, "Status", "", Theme::Fonts::Caption, C::TextSecondary, {340, -30}, {260, 46}, right);
    return cell;
}

// The type gives the sign and the first picture, then the status may replace the picture but not
// the sign. A "Fee" of 25 with status "FAILED" shows "- 25.00" with the Failed picture.
TransactionCell::Look TransactionCell::LookOf(const TransactionData& data) {
    const std::string type = data.transactionType.value_or("");
    const std::string value = TwoDecimals(data.amount);
    // Stands for a missing or unknown type: the amount without an added sign, and the Pending
    // picture.
    Look look{value, Type::Pending};
    auto is = [&](const char* name) { return json::EqualsIgnoringCase(type, name); };
    if (is("game") || is("prize"))
        look = {"+ " + value, Type::Winnings};
    else if (is("fee"))
        // An entry fee (or a Points entry held) is money into a game, not a payout to the bank: its own picture.
        look = {"- " + value, Type::Fees};
    else if (is("withdrawal"))
        look = {"- " + value, Type::Withdrawal};
    else if (is("deposit"))
        look = {"+ " + value, Type::Deposit};
    else if (is("refund"))
        look = {"+ " + value, Type::Refund};
    else if (is("bonus"))
        look = {"+ " + value, Type::Bonus};
    // The status may replace the picture; its spelling counts.
    const std::string state = data.status.value_or("");
    // Compared exactly, unlike the type: "PENDING" does not match and leaves the type's picture in
    // place.
    if (state == "Pending")
        look.picture = Type::Pending;
    else if (state == "FAILED" || state == "Failed")
        look.picture = Type::Failed;
    return look;
}

// Gives an empty text when there is no date or when a conversion fails, so the row shows a blank
// date.
std::string TransactionCell::LocalDate(const TransactionData& data) {
    if (!data.createdAt) return "";
    // to_time_t takes only system_clock's own time_point, so the stored precision is cast to that
    // clock's duration first.
    std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(*data.createdAt));
    std::tm local{};
    // localtime_r fills the caller's struct instead of a shared static one, and returns null on
    // failure.
    if (!localtime_r(&seconds, &local)) return "";
    char buffer[64];
    // strftime returns 0 when the text does not fit, and the buffer's contents are then
    // unspecified.
    if (std::strftime(buffer, sizeof buffer, "%d %b %Y, %I:%M %p", &local) == 0) return "";
    return buffer;
}

void TransactionCell::UpdateUI() {
    title->text = data.title.value_or("");
    status->text = data.status.value_or("");
    date->text = LocalDate(data);
    Look look = LookOf(data);
    amount->text = look.amount;
    // rfind with position 0 can match only at the start, so this is a "begins with" test. An
    // amount with neither sign keeps the normal text colour.
    amount->color = look.amount.rfind("+", 0) == 0   ? C::Success
                    : look.amount.rfind("-", 0) == 0 ? C::Danger
                                                     : C::TextPrimary;
    shownType = look.picture;
    // The icon and its backing share the entry's colour, the backing at 14% opacity, so the two
    // always change together.
    for (const TransactionIcon& entry : icons)
        if (entry.type == look.picture) {
            icon->sprite = IconArt::Get(entry.icon, 128);
            icon->color = entry.color;
            iconBack->color = entry.color.WithAlpha(0.14f);
            break;
        }
}

}  // namespace zt

/*
 * Builds the caption-and-figure rows of the money sheets and feeds payment settings to a sheet,
 * first from what the settings context already holds and then from its change signal.
 */
#include "wallet/MoneySheet.h"

#include "core/DataContexts.h"
#include "platform/art/Theme.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "ui/PopoverFrame.h"
#include "ui/Widgets.h"

namespace zt {

namespace MoneySheet {

ValueRow MakeValueRow(Node* sheet, const std::string& name, const std::string& caption, float y, Emphasis emphasis) {
    using C = Theme::Colors;
    constexpr float kWidth = ui::kContentWidth;
    bool strong = emphasis == Emphasis::Strong;
    Node* row = ui::MakeNode(sheet, name, {0, y}, {kWidth, 70});
    ui::Weight weight = strong ? ui::Weight::Bold : ui::Weight::Regular;
    float size = strong ? Theme::Fonts::Heading : Theme::Fonts::Body;
    ValueRow out;
    // Each label is half the row wide and centred a quarter of the width off the middle, so the
    // two meet there without overlapping.
    out.caption =
        ui::MakeLabel(row, "Caption", caption, size, strong ? C::TextPrimary : C::TextSecondary, {-kWidth / 4, 0},
                      {kWidth / 2, 70}, {.weight = weight, .align = TextAlign::Left, .shrinkToFit = true});
    out.value = ui::MakeLabel(row, "Value", "", size, C::TextPrimary, {kWidth / 4, 0}, {kWidth / 2, 70},
                              {.weight = weight, .align = TextAlign::Right, .shrinkToFit = true});
    return out;
}

}  // namespace MoneySheet

void PaymentSettingsWatch::Start(std::function<void(const PaymentSettingsData&)> onChange) {
    // A second call is ignored, along with its callback.
    if (started_) return;
    started_ = true;
    auto& settings = SettingsDataContext::Instance();
    changed_ = settings.PaymentSettingsDataChanged.Connect([this, onChange](const PaymentSettingsData& data) {
        have_ = true;
        onChange(data);
    });
    if (settings.PaymentSettings) {
        // Set before the callback, so Have() is already true inside it.
        have_ = true;
        onChange(*settings.PaymentSettings);
    }
}

void PaymentSettingsWatch::RefreshIfMissing() const {
    if (have_) return;
    auto& settings = SettingsDataContext::Instance();
    // The context is passed as an argument because a coroutine copies its parameters into its
    // frame, while captures would die with this temporary lambda.
    settings.node()->StartRoutine([](SettingsDataContext* s) -> Task<void> { co_await s->RefreshData(); }(&settings));
}

}  // namespace zt

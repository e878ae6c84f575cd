// Text must read: every pairing of a text colour with the surface the screens write it on keeps a contrast ratio
// of at least 4.5:1, computed from the theme's colours as the web's accessibility guidelines define it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/art/Theme.h"

namespace zt {
namespace {

using C = Theme::Colors;

// Undoes the sRGB encoding of one channel in 0..1, because luminance is a sum of linear light.
// Very dark values use the straight segment, the others the power curve: 0.5 becomes (0.555 /
// 1.055)^2.4, about 0.214.
double Channel(float value) {
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}
// The weights add up to 1, so black gives 0 and white gives 1. Alpha plays no part: both colours
// are taken as opaque.
double Luminance(Color c) {
    return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b);
}
// Taking the larger luminance as the numerator makes the order of the arguments irrelevant. The
// 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21, and two equal colours
// give 1.
double Contrast(Color a, Color b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(Contrast, EveryTextOnItsBackgroundReadsAtFourAndAHalfToOne) {
    struct Pair {
        const char* where;
        Color text, background;
    };
    // Some colour pairs occur more than once under different names, so that a failure lists each
    // place on screen that it affects.
    const Pair pairs[] = {
        {"body text on cards, sheets and alerts", C::TextPrimary, C::Surface},
        {"body text on list rows and page grounds", C::TextPrimary, C::SurfaceAlt},
        {"captions on cards", C::TextSecondary, C::Surface},
        {"captions on list rows", C::TextSecondary, C::SurfaceAlt},
        {"secondary buttons' captions", C::TextPrimary, C::Secondary},
        {"primary buttons' captions", C::TextOnDark, C::Primary},
        {"success buttons' captions", C::TextOnDark, C::Success},
        {"danger buttons' captions", C::TextOnDark, C::Danger},
        {"the header's name and balance", C::TextOnDark, C::BackgroundTop},
        {"the header's tagline", C::TextMutedOnDark, C::BackgroundTop},
        {"leaderboard podium names", C::TextOnDark, C::BackgroundTop},
        {"leaderboard podium ranks", C::Accent, C::BackgroundTop},
        {"balance pills and dark buttons", C::TextOnDark, C::SurfaceDark},
        {"gold on dark buttons", C::Accent, C::SurfaceDark},
        {"accent buttons' captions", C::TextPrimary, C::Accent},
        {"the selected tab and timers on cards", C::Primary, C::Surface},
        {"links and choices on list rows", C::Primary, C::SurfaceAlt},
        {"chosen options on secondary grounds", C::Primary, C::Secondary},
        {"online counts on the game tiles", C::Success, C::Surface},
        {"field errors on cards", C::Danger, C::Surface},
        {"field errors on page grounds", C::Danger, C::SurfaceAlt},
        {"the start screen's title and status", C::TextOnDark, C::PrimaryDark},
        {"the start screen's tagline", C::AccentLight, C::PrimaryDark},
        {"toasts", C::TextOnDark, C::ToastBackground},
    };
    // EXPECT rather than ASSERT lets the loop go on after a failure, so one run reports every pair
    // below the limit.
    for (const Pair& p : pairs) EXPECT_GE(Contrast(p.text, p.background), 4.5) << p.where;
}

}  // namespace
}  // namespace zt

#pragma once
// Theme is the one look of the client: the palette, the type scale, corner radii, spacing and the standard sizes of
// controls, all in canvas units of the 1080-wide portrait canvas. Screens take their colours and sizes from here so
// that every page reads as one product. Plain constants; any thread.
#include "platform/engine/Math.h"

namespace zt {

struct Theme {
    // A calm navy-and-blue palette with gold reserved for money and wins, green for success, red for errors. Every
    // pairing of a text colour with the surface it is written on keeps a contrast of at least 4.5:1 (the table in
    // tests/ui/ContrastTest.cpp): white on Primary, Success and Danger, each of them on the light surfaces.
    struct Colors {
        static constexpr Color Background = Color::Hex(0x0E1A33);     // scene backdrop behind the pages
        static constexpr Color BackgroundTop = Color::Hex(0x17305E);  // top of the header gradient
        static constexpr Color Surface = Color::Hex(0xFFFFFF);        // cards, sheets, fields
        static constexpr Color SurfaceAlt = Color::Hex(0xF2F5FA);     // page background inside cards, list rows
        static constexpr Color SurfaceDark = Color::Hex(0x1B2A4A);    // panels on the dark backdrop
        static constexpr Color Primary = Color::Hex(0x2860EA);        // main action buttons, selection
        static constexpr Color PrimaryDark = Color::Hex(0x1F4FD1);    // pressed or emphasised primary
        static constexpr Color Secondary = Color::Hex(0xE8EEFB);      // secondary buttons (primary text on it)
        static constexpr Color Accent = Color::Hex(0xF5B82E);         // coins, prizes, highlights
        static constexpr Color AccentDark = Color::Hex(0xC98A0C);
        static constexpr Color AccentLight = Color::Hex(0xFFD866);  // the shine on a coin; gold text on blue
        static constexpr Color AccentPale = Color::Hex(0xFFF4DC);   // a soft gold ground behind pictures
        static constexpr Color Success = Color::Hex(0x137A47);
        static constexpr Color Warning = Color::Hex(0xF29D0C);
        static constexpr Color Danger = Color::Hex(0xC62828);
        static constexpr Color TextPrimary = Color::Hex(0x111A2E);    // text on light surfaces
        static constexpr Color TextSecondary = Color::Hex(0x5B6578);  // captions, hints on light surfaces
        static constexpr Color TextOnDark = Color::Hex(0xFFFFFF);     // text on the backdrop and on primary
        static constexpr Color TextMutedOnDark = Color::Hex(0xA9B6D3);
        static constexpr Color Divider = Color::Hex(0xDDE3EE);
        static constexpr Color Scrim = Color(0, 0, 0, 0.7f);        // dimming behind sheets and alerts
        static constexpr Color ScrimLight = Color(0, 0, 0, 0.55f);  // behind the loader and the update offer
        static constexpr Color Clear = Color(1, 1, 1, 0);           // an invisible area that still takes taps
        static constexpr Color TrackOnDark = Color(1, 1, 1, 0.2f);  // the empty part of a bar on the backdrop
        // Over a table whose line is down: veiled while it reconnects, nearly hidden once the line is lost.
        static constexpr Color TableVeil = Color(0.03f, 0.06f, 0.13f, 0.6f);
        static constexpr Color TableVeilDeep = Color(0.03f, 0.06f, 0.13f, 0.92f);
        static constexpr Color ToastBackground = Color(0.07f, 0.1f, 0.18f, 0.95f);
    };

    // The Ludo table's own art on top of the palette: the board's lines and safe stars, the dice's red pip, the
    // pointing hand's outline, the selection glow, the panels over the table, the clock's last minute and the
    // reaction faces.
    struct Ludo {
        static constexpr Color BoardLine = Color::Hex(0x9AA5B8);
        static constexpr Color SafeStar = Color::Hex(0x8A93A6);
        static constexpr Color DiceRedPip = Color::Hex(0xD62828);
        static constexpr Color HandOutline = Color::Hex(0x8A5A00);
        static constexpr Color Glow = Color(1, 1, 0.6f, 1);
        static constexpr Color PanelScrim = Color(0.03f, 0.06f, 0.13f, 0.88f);
        static constexpr Color ClockLow = Color(1, 0, 0, 1);
        static constexpr Color ReactionOrange = Color::Hex(0xFF8A3D);
        static constexpr Color ReactionSky = Color::Hex(0x5BC0EB);
        static constexpr Color ReactionViolet = Color::Hex(0x9B5DE5);
        static constexpr Color ReactionFeatures = Color::Hex(0x3A2500);
    };

    // Type scale (font sizes in canvas pixels).
    struct Fonts {
        static constexpr float Display = 84;  // big amounts, results
        static constexpr float Title = 60;    // screen titles
        static constexpr float Heading = 46;  // section and card titles
        static constexpr float Body = 38;     // running text, button captions
        static constexpr float Caption = 30;  // secondary lines
        static constexpr float Small = 24;    // fine print, badges
    };

    struct Radius {
        static constexpr float Small = 14;
        static constexpr float Medium = 28;
        static constexpr float Large = 44;
        static constexpr float Pill = 60;  // half the standard control height
    };

    struct Space {
        static constexpr float XS = 8;
        static constexpr float S = 16;
        static constexpr float M = 32;
        static constexpr float L = 48;
        static constexpr float XL = 72;
    };

    struct Sizes {
        static constexpr float ButtonHeight = 120;
        static constexpr float FieldHeight = 120;
        static constexpr float HeaderHeight = 170;
        static constexpr float TabBarHeight = 170;
        static constexpr float IconSmall = 48;
        static constexpr float Icon = 72;
        static constexpr float IconLarge = 110;
        static constexpr float Avatar = 200;
        static constexpr float PageMargin = 48;
    };

    // The card table's own palette: the felt, the piles, the cards' faces and backs, the meld stripes.
    struct CardTable {
        static constexpr Color FeltTop = Color::Hex(0x1E7A4C);
        static constexpr Color FeltBottom = Color::Hex(0x0B3D25);
        static constexpr Color FeltInset = Color(0, 0, 0, 0.16f);    // the darker oval under the piles
        static constexpr Color PileOutline = Color(1, 1, 1, 0.35f);  // an empty pile's slot
        static constexpr Color PileCaption = Color(1, 1, 1, 0.55f);  // "DISCARD", "FINISH"
        static constexpr Color Shade = Color(0, 0, 0, 0.35f);        // seat panels, the leave button
        static constexpr Color SliderTrack = Color(1, 1, 1, 0.2f);
        static constexpr Color MessageBand = Color(0, 0, 0, 0.55f);  // behind a full-screen message
        static constexpr Color RoundEndBackdrop = Color(0.03f, 0.16f, 0.1f, 1);
        static constexpr Color CardShadow = Color(0, 0, 0, 0.5f);
        static constexpr Color CardEdge = Color::Hex(0x9AA3B5);
        static constexpr Color CardFace = Color::Hex(0xFFFFFF);
        static constexpr Color CardCourt = Color::Hex(0xFFF8E6);  // the picture panel of J, Q, K
        static constexpr Color CardBack = Color::Hex(0x8E1B2E);
        static constexpr Color CardBackPattern = Color::Hex(0xC7384F);
        static constexpr Color SuitRed = Color::Hex(0xD0202E);
        static constexpr Color SuitBlack = Color::Hex(0x151A26);
        static constexpr Color CardDisabled = Color::Hex(0x585656);  // the tint of a card that may not be played
        // Meld stripes, in the order melds are found: blue, green, yellow, red.
        static constexpr Color MeldStripes[4] = {Color::Hex(0x4CB3DD), Color::Hex(0x54B055), Color::Hex(0xE8DE00),
                                                 Color::Hex(0xFF5542)};
        static constexpr Color StandingsPanel = Color(0.02f, 0.08f, 0.05f, 1);  // beside the round end's hands
    };

    // The four Ludo colours a seat, its corner of the board and its tokens take.
    struct LudoSeats {
        static constexpr Color Yellow = Color::Hex(0xFFDE16);
        static constexpr Color Green = Color::Hex(0x019A46);
        static constexpr Color Red = Color::Hex(0xEC1C23);
        static constexpr Color Blue = Color::Hex(0x27AEFF);
    };
};

}  // namespace zt

#pragma once
// The drawing layers (Canvas sortingOrder) of the overlays every scene may show. Scenes draw at 0; popovers, alerts,
// the loader and toasts stack above them in this order. Colours and sizes are not here: they are Theme's.

namespace zt::Layers {

constexpr int kPopoverLayer = 50;
constexpr int kAlertLayer = 100;
constexpr int kLoaderLayer = 150;
constexpr int kToastLayer = 300;

}  // namespace zt::Layers

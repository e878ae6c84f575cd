#pragma once
// ShapeArt makes the plain shapes the screens are built from: white rounded rectangles (nine-slice, so one picture
// stretches to any panel or button and takes its colour from the Image tint), outlines, circles, rings (timer rings
// use them with a radial fill), soft shadows and vertical gradients. Pictures are made once and shared. Main thread.
#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"

namespace zt {

class ShapeArt {
  public:
    // A white rounded rectangle whose nine-slice border equals `radius` (canvas units = pixels). Use with
    // ImageType::Sliced; radius 0 gives a plain square.
    static SpritePtr RoundedRect(float radius);
    // The outline of a rounded rectangle, `thickness` wide, nine-sliced like RoundedRect.
    static SpritePtr RoundedOutline(float radius, float thickness);
    // A white disc `diameter` pixels across.
    static SpritePtr Circle(int diameter = 256);
    // A white ring; `thickness` is a fraction of the radius (0..1).
    static SpritePtr Ring(int diameter = 256, float thickness = 0.16f);
    // A soft black shadow for a rounded panel: nine-sliced, with `blur` pixels of falloff outside the shape.
    static SpritePtr SoftShadow(float radius, float blur);
    // A vertical gradient (top to bottom) to stretch over a backdrop.
    static SpritePtr VerticalGradient(Color top, Color bottom);
};

}  // namespace zt

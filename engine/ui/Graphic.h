#pragma once
// What a widget shows: a tinted picture (Image) or a text (Text). Nothing is drawn; the colour, the
// picture's name, its fill and the text are state that the game and tests read.

#include <string>

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Color.h"

namespace engine {

// The base of everything a widget shows. A graphic that is a raycast target takes the pointers that
// land on it, for itself and the objects above it.
class Graphic : public Component {
public:
    static void Describe(TypeBuilder<Graphic>& type);

    ~Graphic() override = 0;

    Color color = colors::White;
    bool raycastTarget = true;
    // Laid over the colour by the state of the control it belongs to (pressed, disabled, ...); it
    // leaves `color` as content and code set it.
    Color stateTint = colors::White;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
constexpr auto NamesOf(ImageType) {
    return EnumNames<ImageType>({{ImageType::Simple, "Simple"},
                                 {ImageType::Sliced, "Sliced"},
                                 {ImageType::Tiled, "Tiled"},
                                 {ImageType::Filled, "Filled"}});
}

// How a Filled image shows a part of itself: growing from one edge, or sweeping round its centre.
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
constexpr auto NamesOf(FillMethod) {
    return EnumNames<FillMethod>({{FillMethod::Horizontal, "Horizontal"},
                                  {FillMethod::Vertical, "Vertical"},
                                  {FillMethod::Radial90, "Radial90"},
                                  {FillMethod::Radial180, "Radial180"},
                                  {FillMethod::Radial360, "Radial360"}});
}

class Image : public Graphic {
public:
    static void Describe(TypeBuilder<Image>& type);

    std::string sprite;  // the name of the picture; empty shows a plain rectangle of the colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;

    // How much of a Filled image shows, 0 to 1; a value outside is taken to the nearer end.
    float FillAmount() const;
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

// Four corner colours laid over a text's own colour.
struct VertexGradient {
    static void Describe(TypeBuilder<VertexGradient>& type);

    Color topLeft = colors::White;
    Color topRight = colors::White;
    Color bottomLeft = colors::White;
    Color bottomRight = colors::White;

    bool operator==(const VertexGradient& other) const = default;
};

// Where a text's lines sit across its rectangle. Justified, Flush and Geometry are a text mesh's only.
enum class HorizontalAlignment { Left, Center, Right, Justified, Flush, Geometry };
constexpr auto NamesOf(HorizontalAlignment) {
    return EnumNames<HorizontalAlignment>({{HorizontalAlignment::Left, "Left"},
                                           {HorizontalAlignment::Center, "Center"},
                                           {HorizontalAlignment::Right, "Right"},
                                           {HorizontalAlignment::Justified, "Justified"},
                                           {HorizontalAlignment::Flush, "Flush"},
                                           {HorizontalAlignment::Geometry, "Geometry"}});
}

// Where a text's block sits up and down its rectangle. Baseline, Midline and Capline are a text
// mesh's only.
enum class VerticalAlignment { Top, Middle, Bottom, Baseline, Midline, Capline };
constexpr auto NamesOf(VerticalAlignment) {
    return EnumNames<VerticalAlignment>({{VerticalAlignment::Top, "Top"},
                                         {VerticalAlignment::Middle, "Middle"},
                                         {VerticalAlignment::Bottom, "Bottom"},
                                         {VerticalAlignment::Baseline, "Baseline"},
                                         {VerticalAlignment::Midline, "Midline"},
                                         {VerticalAlignment::Capline, "Capline"}});
}

// A text on a canvas, or in the world as a text mesh on a scene object.
class Text : public Graphic {
public:
    static void Describe(TypeBuilder<Text>& type);

    std::string text;
    float fontSize = 36.0f;        // interface units
    VertexGradient colorGradient;  // white corners leave the colour as it is
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
};

}  // namespace engine

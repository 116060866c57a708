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

// A text on a canvas, or in the world as a text mesh on a scene object.
class Text : public Graphic {
public:
    static void Describe(TypeBuilder<Text>& type);

    std::string text;
    float fontSize = 36.0f;        // interface units
    VertexGradient colorGradient;  // white corners leave the colour as it is
};

}  // namespace engine

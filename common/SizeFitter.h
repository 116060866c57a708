#pragma once
// Wraps an interface rectangle around its direct children, inside a padding, three frames after it is
// switched on (when the children have their sizes). Fitters nest: a fitter fits the fitters of its
// direct children first, so that it wraps their new sizes. It does not follow later changes of its
// children until it is switched on again or a parent fitter fits.
//
// The children's pivots are taken to sit at their top left corners: a child reaches right to its
// local x + its width and down to its local y - its height. The vertical pass puts the top child
// Padding.Top below the origin and makes the height reach Padding.Bottom below the lowest child; the
// horizontal pass puts the leftmost child at Padding.Left and makes the width reach Padding.Right past
// the one reaching furthest right. Only active children are measured; every child is moved. Fitting
// twice gives the same layout.

#include <vector>

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/RectTransform.h"

namespace Brackwyn::Common {

// Interface units kept free inside each edge.
struct Padding {
    static void Describe(engine::TypeBuilder<Padding>& type);

    float Left = 0.0f;
    float Right = 0.0f;
    float Top = 0.0f;
    float Bottom = 0.0f;
};

class SizeFitter : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SizeFitter>& type);

    Brackwyn::Common::Padding Padding;
    bool FitHorizontal = false;
    bool FitVertical = false;

    // Fits the child fitters, then this rectangle.
    void Fit();
    // What switching the fitter on starts: three frames later, it collects its child fitters and fits.
    engine::Sequence Fitx();

    // The fitters of the direct children, as last collected.
    const std::vector<engine::Ref<SizeFitter>>& ChildFitters() const { return _brackWynSizeFitters; }

    void EnableStep() override;

private:
    void FitVertically();
    void FitHorizontally();

    std::vector<engine::Ref<SizeFitter>> _brackWynSizeFitters;
    std::vector<engine::Ref<engine::RectTransform>> _rectTransforms;  // the direct children, at each fit
    engine::Ref<engine::RectTransform> _rectTransform;
};

}  // namespace Brackwyn::Common

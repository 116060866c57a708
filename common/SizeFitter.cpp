/*
 * Shifts child rectangles as one block to the padding, then sizes the parent to reach past the
 * furthest of them. EnableStep starts Fitx, which waits, collects the child fitters and calls Fit;
 * Fit recurses into those fitters before it measures anything itself. Both passes share the list
 * _rectTransforms, which Fit rebuilds and each pass reorders. A fitter whose Fitx has not yet
 * collected has no child fitters to recurse into, so a parent's call then fits its own rectangle
 * only.
 */
#include "common/SizeFitter.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/SceneObject.h"

namespace Brackwyn::Common {
namespace {

constexpr int kFramesBeforeFit = 3;

using Children = std::vector<engine::Ref<engine::RectTransform>>;

bool Active(const engine::Ref<engine::RectTransform>& child) {
    return child && child->Owner().ActiveSelf();
}

// The first active child in the order `before` gives; null when none is active.
template <class Before>
engine::RectTransform* FirstActive(Children& children, Before before) {
    // Sorts the caller's list in place, inactive children included. The passes can bear the new
    // order because they move every child by the same offset.
    std::stable_sort(children.begin(), children.end(),
                     [&before](const auto& a, const auto& b) { return before(*a, *b); });
    const auto found = std::find_if(children.begin(), children.end(), Active);
    return found != children.end() ? found->Get() : nullptr;
}

float Height(const engine::RectTransform& rect) {
    return rect.Size().y;
}

float Width(const engine::RectTransform& rect) {
    return rect.Size().x;
}

}  // namespace

void SizeFitter::EnableStep() {
    StartSequence(Fitx());
}

engine::Sequence SizeFitter::Fitx() {
    co_await engine::WaitFrames(kFramesBeforeFit);
    _rectTransform = GetComponent<engine::RectTransform>();
    // Collected afresh each time, so that a fitter switched on again fits each child once.
    _brackWynSizeFitters.clear();
    for (engine::SceneObject* child : Owner().Children()) {
        if (SizeFitter* fitter = child->GetComponent<SizeFitter>()) {
            _brackWynSizeFitters.emplace_back(fitter);
        }
    }
    Fit();
}

void SizeFitter::Fit() {
    // Children go first because their fit changes the sizes measured below. A fitter destroyed
    // since it was collected is passed over.
    for (const engine::Ref<SizeFitter>& fitter : _brackWynSizeFitters) {
        if (fitter) {
            fitter->Fit();
        }
    }
    // A parent's Fit can arrive before this fitter's own Fitx has stored the rectangle.
    if (!_rectTransform) {
        _rectTransform = GetComponent<engine::RectTransform>();
    }
    if (!_rectTransform) {
        return;
    }
    // Without the clear, a second fit would list each child twice and shift it twice.
    _rectTransforms.clear();
    for (engine::SceneObject* child : Owner().Children()) {
        if (engine::RectTransform* rect = child->GetComponent<engine::RectTransform>()) {
            _rectTransforms.emplace_back(rect);
        }
    }
    if (FitVertical) {
        FitVertically();
    }
    if (FitHorizontal) {
        FitHorizontally();
    }
}

void SizeFitter::FitVertically() {
    const engine::RectTransform* topChild = FirstActive(_rectTransforms, [](const auto& a, const auto& b) {
        return a.LocalPosition().y > b.LocalPosition().y;
    });
    const float top = topChild != nullptr ? topChild->LocalPosition().y : 0.0f;
    for (const engine::Ref<engine::RectTransform>& child : _rectTransforms) {
        engine::Vec2 position = child->LocalPosition();
        // With the top child at y -30 and Padding.Top 10, every child rises by 20: the top one
        // lands at -10, one at -80 lands at -60.
        position.y -= top + Padding.Top;
        child->SetLocalPosition(position);
    }
    // The child reaching lowest is the first in order of how far below the origin it reaches.
    const engine::RectTransform* lowest = FirstActive(_rectTransforms, [](const auto& a, const auto& b) {
        return Height(a) - a.LocalPosition().y > Height(b) - b.LocalPosition().y;
    });
    // Measured after the move, so the top padding is already included: a child at -60 that is 40
    // high reaches 100, and Padding.Bottom 5 makes the height 105.
    const float bottom = lowest != nullptr ? Height(*lowest) - lowest->LocalPosition().y : 0.0f;
    _rectTransform->sizeDelta.y = bottom + Padding.Bottom;
}

void SizeFitter::FitHorizontally() {
    const engine::RectTransform* leftChild = FirstActive(_rectTransforms, [](const auto& a, const auto& b) {
        return a.LocalPosition().x < b.LocalPosition().x;
    });
    const float left = leftChild != nullptr ? leftChild->LocalPosition().x : 0.0f;
    for (const engine::Ref<engine::RectTransform>& child : _rectTransforms) {
        engine::Vec2 position = child->LocalPosition();
        // With the leftmost child at x 40 and Padding.Left 8, every child moves by -32.
        position.x += Padding.Left - left;
        child->SetLocalPosition(position);
    }
    // The right edge decides, not the position: a child at x 8 that is 200 wide reaches 208 and
    // beats one at x 68 that is 50 wide.
    const engine::RectTransform* rightmost = FirstActive(_rectTransforms, [](const auto& a, const auto& b) {
        return a.LocalPosition().x + Width(a) > b.LocalPosition().x + Width(b);
    });
    const float right = rightmost != nullptr ? rightmost->LocalPosition().x + Width(*rightmost) : 0.0f;
    _rectTransform->sizeDelta.x = right + Padding.Right;
}

void Padding::Describe(engine::TypeBuilder<Padding>& type) {
    type.Field("Left", &Padding::Left)
        .Field("Right", &Padding::Right)
        .Field("Top", &Padding::Top)
        .Field("Bottom", &Padding::Bottom);
}

void SizeFitter::Describe(engine::TypeBuilder<SizeFitter>& type) {
    type.Field("Padding", &SizeFitter::Padding)
        .Field("FitHorizontal", &SizeFitter::FitHorizontal)
        .Field("FitVertical", &SizeFitter::FitVertical);
}

}  // namespace Brackwyn::Common

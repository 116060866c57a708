#pragma once
// The widget types as content knows them: rect transforms, canvases, canvas groups, images and texts,
// the controls and their events, layout groups and the touch controls, after the animation types they
// stand on.

namespace engine {

class TypeRegistry;

void RegisterUiContent(TypeRegistry& registry);

}  // namespace engine

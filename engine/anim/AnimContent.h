#pragma once
// The animation library's types as content knows them: materials, animation clips (timelines) and
// controllers as assets; animators, particle systems, trails and renderers as components; curves,
// gradients and easings as values.

namespace engine {

class TypeRegistry;

void RegisterAnimContent(TypeRegistry& registry);

}  // namespace engine

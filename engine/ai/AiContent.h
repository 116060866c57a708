#pragma once
// The AI library's types as content knows them: paths and their end rules, behaviour trees.

namespace engine {

class TypeRegistry;

void RegisterAiContent(TypeRegistry& registry);

}  // namespace engine

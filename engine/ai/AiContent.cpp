/*
 * Registers the AI library's content types, stopping before the first one when the registry's
 * AddLibrary returns false.
 */
#include "engine/ai/AiContent.h"

#include "engine/ai/BezierPath.h"
#include "engine/ai/LimbChain.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

void RegisterAiContent(TypeRegistry& registry) {
    if (!registry.AddLibrary(RegisterAiContent)) {
        return;
    }
    registry.Add<EndOfPathInstruction>();
    registry.Add<BezierPath>();
    registry.Add<LimbChain>();
}

}  // namespace engine

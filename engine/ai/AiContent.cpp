#include "engine/ai/AiContent.h"

#include "engine/ai/BehaviourTree.h"
#include "engine/ai/BehaviourTreeAsset.h"
#include "engine/ai/BezierPath.h"
#include "engine/ai/LimbChain.h"
#include "engine/ai/SharedVariable.h"
#include "engine/ai/TreeComposites.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

void RegisterAiContent(TypeRegistry& registry) {
    if (!registry.AddLibrary(RegisterAiContent)) {
        return;
    }
    registry.Add<EndOfPathInstruction>();
    registry.Add<BezierPath>();
    registry.Add<LimbChain>();

    // Behaviour trees: statuses, the parents every tree is made of, the plain variables.
    registry.Add<bt::TaskStatus>();
    registry.Add<bt::AbortType>();
    bt::AddTreeType<bt::Composite>(registry);
    bt::AddTreeType<bt::Sequence>(registry);
    bt::AddTreeType<bt::Selector>(registry);
    bt::AddTreeType<bt::Inverter>(registry);
    bt::AddTreeType<bt::Repeater>(registry);
    bt::AddTreeType<bt::SharedFloat>(registry);
    bt::AddTreeType<bt::SharedInt>(registry);
    bt::AddTreeType<bt::SharedBool>(registry);
    registry.Add<bt::BehaviourTreeAsset>();
    registry.Add<bt::BehaviourTree>();
}

}  // namespace engine

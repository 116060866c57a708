#include "interfaces/profile/IGameStatics.h"

#include "engine/content/TypeRegistry.h"

void IGameStatics::Describe(engine::TypeBuilder<IGameStatics>& type) {
    type.Field("AudioRollOfMode", &IGameStatics::AudioRollOfMode)
        .Field("AudioRollOfMinDistance", &IGameStatics::AudioRollOfMinDistance)
        .Field("AudioRollOfMaxDistance", &IGameStatics::AudioRollOfMaxDistance)
        .Field("AllowEventLogging", &IGameStatics::AllowEventLogging);
}

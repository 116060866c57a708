#include "engine/anim/AnimContent.h"

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Easing.h"
#include "engine/anim/Gradient.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/TrailRenderer.h"
#include "engine/content/TypeRegistry.h"
#include "engine/math/Bounds.h"

namespace engine {

namespace {

void RegisterValues(TypeRegistry& registry) {
    registry.RegisterEnum<Ease>({
        {"Linear", Ease::Linear},           {"InSine", Ease::InSine},
        {"OutSine", Ease::OutSine},         {"InOutSine", Ease::InOutSine},
        {"InQuad", Ease::InQuad},           {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad},     {"InCubic", Ease::InCubic},
        {"OutCubic", Ease::OutCubic},       {"InOutCubic", Ease::InOutCubic},
        {"InQuart", Ease::InQuart},         {"OutQuart", Ease::OutQuart},
        {"InOutQuart", Ease::InOutQuart},   {"InQuint", Ease::InQuint},
        {"OutQuint", Ease::OutQuint},       {"InOutQuint", Ease::InOutQuint},
        {"InExpo", Ease::InExpo},           {"OutExpo", Ease::OutExpo},
        {"InOutExpo", Ease::InOutExpo},     {"InCirc", Ease::InCirc},
        {"OutCirc", Ease::OutCirc},         {"InOutCirc", Ease::InOutCirc},
        {"InBack", Ease::InBack},           {"OutBack", Ease::OutBack},
        {"InOutBack", Ease::InOutBack},     {"InElastic", Ease::InElastic},
        {"OutElastic", Ease::OutElastic},   {"InOutElastic", Ease::InOutElastic},
        {"InBounce", Ease::InBounce},       {"OutBounce", Ease::OutBounce},
        {"InOutBounce", Ease::InOutBounce},
    });
    registry.RegisterEnum<WeightedMode>({{"None", WeightedMode::None},
                                         {"In", WeightedMode::In},
                                         {"Out", WeightedMode::Out},
                                         {"Both", WeightedMode::Both}});
    registry.RegisterRecord<Keyframe>()
        .Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent)
        .Field("inWeight", &Keyframe::inWeight)
        .Field("outWeight", &Keyframe::outWeight)
        .Field("weightedMode", &Keyframe::weightedMode);
    registry.RegisterRecord<AnimationCurve>().Field("keys", &AnimationCurve::keys);
    registry.RegisterRecord<GradientKey>()
        .Field("time", &GradientKey::time)
        .Field("color", &GradientKey::color);
    registry.RegisterRecord<Gradient>().Field("keys", &Gradient::keys);
    registry.RegisterRecord<Bounds>().Field("center", &Bounds::center).Field("extents", &Bounds::extents);
}

void RegisterAnimator(TypeRegistry& registry) {
    registry.RegisterRecord<AnimationEvent>()
        .Field("time", &AnimationEvent::time)
        .Field("functionName", &AnimationEvent::functionName, NonZero);
    registry.RegisterAsset<AnimationClip>()
        .Field("length", &AnimationClip::length, NonZero)
        .Field("loop", &AnimationClip::loop)
        .Field("events", &AnimationClip::events);

    registry.RegisterEnum<AnimatorParameterType>({{"Float", AnimatorParameterType::Float},
                                                  {"Int", AnimatorParameterType::Int},
                                                  {"Bool", AnimatorParameterType::Bool},
                                                  {"Trigger", AnimatorParameterType::Trigger}});
    registry.RegisterRecord<AnimatorParameter>()
        .Field("name", &AnimatorParameter::name, NonZero)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultInt", &AnimatorParameter::defaultInt)
        .Field("defaultBool", &AnimatorParameter::defaultBool);
    registry.RegisterEnum<AnimatorConditionMode>({{"If", AnimatorConditionMode::If},
                                                  {"IfNot", AnimatorConditionMode::IfNot},
                                                  {"Greater", AnimatorConditionMode::Greater},
                                                  {"Less", AnimatorConditionMode::Less},
                                                  {"Equals", AnimatorConditionMode::Equals},
                                                  {"NotEqual", AnimatorConditionMode::NotEqual}});
    registry.RegisterRecord<AnimatorCondition>()
        .Field("parameter", &AnimatorCondition::parameter, NonZero)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
    registry.RegisterRecord<AnimatorTransition>()
        .Field("destination", &AnimatorTransition::destination, NonZero)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("conditions", &AnimatorTransition::conditions);
    registry.RegisterRecord<AnimatorState>()
        .Field("name", &AnimatorState::name, NonZero)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("speedParameter", &AnimatorState::speedParameter)
        .Field("transitions", &AnimatorState::transitions);
    registry.RegisterAsset<AnimatorController>()
        .Field("parameters", &AnimatorController::parameters)
        .Field("states", &AnimatorController::states, NonZero)
        .Field("defaultState", &AnimatorController::defaultState)
        .Check(&AnimatorController::Problems);

    registry.RegisterComponent<Animator>()
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed);
}

void RegisterEffects(TypeRegistry& registry) {
    registry.RegisterEnum<ParticleStopAction>({{"None", ParticleStopAction::None},
                                               {"Disable", ParticleStopAction::Disable},
                                               {"Destroy", ParticleStopAction::Destroy}});
    registry.RegisterComponent<ParticleSystem>()
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("shapeScale", &ParticleSystem::shapeScale)
        .Field("stopAction", &ParticleSystem::stopAction);
    registry.RegisterComponent<TrailRenderer>()
        .Field("time", &TrailRenderer::time)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting);

    registry.RegisterRecord<MaterialColor>()
        .Field("name", &MaterialColor::name, NonZero)
        .Field("color", &MaterialColor::color);
    registry.RegisterAsset<Material>().Field("colors", &Material::colors);
    registry.RegisterComponent<Renderer>()
        .Field("material", &Renderer::material)
        .Field("bounds", &Renderer::bounds);
}

}  // namespace

void RegisterAnimContent(TypeRegistry& registry) {
    RegisterValues(registry);
    RegisterAnimator(registry);
    RegisterEffects(registry);
}

}  // namespace engine

/*
 * Runs the parts of a car's life that don't depend on how its health is kept. CustomAwake has to
 * come before Initialize, which reuses the default status and death effect id made there. A hit
 * enters ChangeHealth, which notes the hitter, raises callOnHit and queues a number that a
 * sequence later shows. Flash, grace period, invincibility and number queue are sequences whose
 * handles are members, so that a restart or an early end can stop the running one. Flash and grace
 * pulse both write the overlay colour and share the recorded colours that undo it.
 */
#include "combat/cars/NewCarClass.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "combat/armor/BaseArmorMechanicBehaviour.h"
#include "combat/cars/CarStatusEffect.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/cars/PlayerEffects.h"
#include "combat/effects/VFXScript.h"
#include "combat/scene/PoolingManager.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "interfaces/hud/IDamageTextPooler.h"
#include "interfaces/hud/IEnemyMarkerPooler.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/IGameModeManager.h"
#include "interfaces/profile/IGameStatics.h"

namespace {

constexpr float kDefaultStatusDuration = 666.0f;  // the Healthy status never counts down anyway
constexpr float kHitFlashSeconds = 0.15f;
constexpr float kNumberIntervalSeconds = 0.15f;  // between two floating numbers of one car
constexpr float kNumberSpread = 0.5f;
// About 14.32 radians per second. The absolute cosine repeats every pi, so one pulse from white to
// black and back takes about 0.22 seconds.
constexpr float kPulseRate = 57.29578f * 0.25f;  // radians of the grey pulse per second of grace
constexpr float kVersusGraceFloor = 1.0f;        // seconds a versus-mode grace period lasts at least
constexpr float kPointDistance = 4.5f;           // of the surrounding points from the car

}  // namespace

NewCarClass::~NewCarClass() = default;

// Handlers run before the flag is stored, so one that reads insideScreen still sees the old value.
void NewCarClass::SetInsideScreen(bool inside) {
    if (inside) {
        callOnEnterScreen.Raise();
    } else {
        callOnExitScreen.Raise();
    }
    InsideScreen = inside;
}

// Overwrites all three abilities whatever set them before, so a caller that wants one of them off
// on a living car has to clear it after this call.
void NewCarClass::SetDead(bool dead) {
    _dead = dead;
    CanAttack = !dead;
    canSteer = !dead;
    canDrive = !dead;
}

NewCarClass* NewCarClass::ClosestOtherLiveCar(const std::vector<engine::Ref<NewCarClass>>& cars,
                                              const NewCarClass& vehicle) {
    NewCarClass* closest = nullptr;
    float closestDistance = std::numeric_limits<float>::max();
    for (const engine::Ref<NewCarClass>& listed : cars) {
        NewCarClass* car = listed.Get();
        if (car == nullptr || car == &vehicle || car->Dead()) {
            continue;
        }
        // Squared distances sort the same way as real ones and need no square root: 3 and 4 units
        // compare as 9 and 16.
        const float distance = engine::SqrMagnitude(car->Owner().Position() - vehicle.Owner().Position());
        if (distance < closestDistance) {
            closest = car;
            closestDistance = distance;
        }
    }
    return closest;
}

void NewCarClass::CustomAwake() {
    TargetLayer = 0;
    // Made once per car and put back at every spawn, so the default status must not hold anything
    // that belongs to a single life.
    defaultState = std::make_shared<CarStatusEffect>(*this, this, kDefaultStatusDuration);
    currentState = defaultState;
    SetUpAudio();
    // A car that dies in mid-flash would otherwise stay white until the flash ran out.
    CallOnDeath.Add(this, &NewCarClass::DisableFlashing);
    DefaultDeathEffectID = EffectIdOf(deathEffect, "death");
    if (const engine::SceneObject* root = Owner().Parent()) {
        VehicleOutline = root->GetComponent<engine::Outline>();
    }
    CreateSurroundingPoints();
    hitEffectID = EffectIdOf(hitEffect, "hit");
    // Only templates that carry an effect can be pooled; the others were reported above.
    if (::PoolingManager* pools = ::PoolingManager::OfMatch()) {
        if (!hitEffectID.empty()) {
            pools->AddToVFXPoolWithPrefab(hitEffect);
        }
        if (!DefaultDeathEffectID.empty()) {
            pools->AddToVFXPoolWithPrefab(deathEffect);
        }
    }
}

void NewCarClass::EnableStep() {
    if (::PlayerEffects* effects = PlayerEffects.Get()) {
        effects->Owner().SetActive(true);
        effects->Initialize(*this);
    }
}

void NewCarClass::StartStep() {
    // Numbers still waiting at death are dropped, so they can't pop up over a later spawn of a
    // pooled car.
    CallOnDeath.Add(this, &NewCarClass::ClearQueuedNumbers);
}

// The four points hang on a holder one unit below the car, so they move and turn with it. The
// "Player" entry is the car's own object, not a child of the holder.
void NewCarClass::CreateSurroundingPoints() {
    engine::SceneObject& holder = engine::SceneObject::Create("ColliderHolder", &Owner());
    holder.SetLocalPosition({0.0f, -1.0f, 0.0f});
    holder.SetLocalScale(engine::Vec3{1.0f});
    PointFollower = holder;
    const std::pair<const char*, engine::Vec3> points[] = {{"Right", {kPointDistance, 0.0f, 0.0f}},
                                                           {"Left", {-kPointDistance, 0.0f, 0.0f}},
                                                           {"Front", {0.0f, 0.0f, kPointDistance}},
                                                           {"Bottom", {0.0f, 0.0f, -kPointDistance}}};
    for (const auto& [name, position] : points) {
        engine::SceneObject& point = engine::SceneObject::Create(name, &holder);
        point.SetLocalPosition(position);
        SurroundingPoints.insert_or_assign(name, engine::Ref<engine::SceneObject>(point));
    }
    SurroundingPoints.insert_or_assign("Player", engine::Ref<engine::SceneObject>(Owner()));
}

void NewCarClass::Initialize(CarStatsScriptable* /*carData*/, int /*carLevel*/,
                             WeaponScriptable* /*weaponData*/, int /*weaponLevel*/,
                             ArmorScriptable* /*armorData*/, int /*armorLevel*/) {
    deathEffectID = DefaultDeathEffectID;
    invincible = true;
    // The delayed call goes by the name registered in Describe, so the two strings must stay
    // equal.
    Invoke("RemoveInvincibility", invincibleDuration);
    currentState = defaultState;
    const IGameManager* match = IGameManager::Instance();
    // The user's car is recognised by its address, so the match must already hold it when it is
    // initialised; otherwise it would ask for a marker too.
    if (match != nullptr && static_cast<const NewCarClass*>(match->UserCar.Get()) != this) {
        InitializeMarker();
    }
}

void NewCarClass::InitializeMarker() {
    const ::PoolingManager* pools = ::PoolingManager::OfMatch();
    IEnemyMarkerPooler* markers = pools != nullptr ? pools->enemyMarkerPooler.Get() : nullptr;
    IUIManager* inRunInterface = IUIManager::OfMatch();
    if (markers == nullptr || inRunInterface == nullptr) {
        return;
    }
    IEnemyMarkerScript* marker = markers->RequestMarker();
    if (marker == nullptr) {
        return;
    }
    myMarker = marker;
    // The number is the list's size before this marker joins it, so the first one is EnemyMarker0.
    marker->Owner().SetName("EnemyMarker" + std::to_string(inRunInterface->enemyMarkers.size()));
    inRunInterface->enemyMarkers.emplace_back(marker);
}

void NewCarClass::FrameStep() {
    // Held here, since a status that runs out puts the default in its place while it ticks.
    const std::shared_ptr<CarStatusEffect> state = currentState;
    if (state) {
        state->Tick();
    }
}

float NewCarClass::ChangeHealth(float changeValue, DamageType type, NewCarClass* hitter, bool playerCar) {
    // A missing hitter is only logged and the change still goes through. In that case, and when a
    // car hits itself, LastHitter keeps the last other car.
    if (hitter == nullptr) {
        engine::Log::Error("Hitter is not known check your shit", this);
    } else if (hitter != this) {
        LastHitter = hitter;
    }
    // A special attack picks the death effect just before it hits; the choice lasts until a later
    // change of another kind.
    if (type != DamageType::Special) {
        deathEffectID = DefaultDeathEffectID;
    }
    callOnHit.Raise(changeValue, type, hitter);
    if (IGameManager::Instance() == nullptr) {
        return changeValue;
    }
    // Zero counts as damage and queues a 0. A heal with playerCar set goes to the car's effects
    // instead of the queue, and shows nothing here when there are none.
    if (changeValue <= 0.0f) {
        AddToDamageQueue(changeValue, IDamageTextScript::Type::Damage);
    } else if (playerCar) {
        if (::PlayerEffects* effects = PlayerEffects.Get()) {
            effects->AddHealth(changeValue);
        }
    } else {
        AddToDamageQueue(changeValue, IDamageTextScript::Type::Heal);
    }
    return changeValue;
}

void NewCarClass::EndAction() {
    callOnEndAction.Raise();
}

void NewCarClass::ApplyStatusEffect(StatusNames status, float duration, float appliedDamage,
                                    NewCarClass* applier) {
    if (_dead) {
        return;
    }
    // Held here, since ending it puts the default in its place.
    const std::shared_ptr<CarStatusEffect> current = currentState;
    // The same status again changes only the time left; the new damage and applier are ignored. A
    // burn adds up: 2 seconds left plus 2 more make 4, cut to a maximum of 3.5. The others
    // restart, so a slow with 3 seconds left that is given 1 has 1 left.
    if (current != nullptr && status == current->statusName) {
        const float wanted = status == StatusNames::Burning ? current->duration + duration : duration;
        current->duration = std::max(0.0f, std::min(wanted, current->MaxDuration));
        return;
    }
    if (current != nullptr) {
        // The old status must end before the new one is made: ending it puts the default back,
        // which would overwrite a status assigned earlier.
        current->EndState();
    }
    ::PlayerEffects* effects = PlayerEffects.Get();
    switch (status) {
        case StatusNames::Slowed:
            currentState = std::make_shared<SlowedStatus>(*this, applier, duration);
            break;
        case StatusNames::Paralyzed:
            currentState = std::make_shared<ParalyzedStatus>(*this, applier, duration);
            if (effects != nullptr && effects->ParalysisEffect) {
                effects->ParalysisEffect->Play(true);
            }
            break;
        case StatusNames::Burning:
            currentState = std::make_shared<BurningStatus>(*this, applier, duration, appliedDamage);
            if (effects != nullptr && effects->BurnEffect) {
                effects->BurnEffect->Play(true);
            }
            break;
        // Healthy and Confused land here after the old status has already ended. Asking for
        // Healthy during a burn therefore ends the burn and logs this error.
        default:
            engine::Log::Error("the status effect: " + std::string(engine::EnumName(status)) +
                                   " has not been implemented yet",
                               this);
            break;
    }
}

// The base reduces nothing. The call goes through the virtual ChangeHealth, so a subclass's health
// bookkeeping still takes part.
void NewCarClass::SpecialAttackDamageReducer(float changeValue, DamageType type, NewCarClass* hitter) {
    ChangeHealth(changeValue, type, hitter, false);
}

bool NewCarClass::MoveCheck() {
    const IGameManager* match = IGameManager::Instance();
    if (match == nullptr || !Initialized) {
        return true;
    }
    const IGameModeManager* mode = match->GameModeManager.Get();
    // A match without a game mode counts as not started.
    return mode == nullptr || !mode->gameStarted;
}

void NewCarClass::MakeInvincible(float seconds) {
    // An earlier timer, or the set-up's delayed removal, must not end this invincibility.
    CancelInvoke("RemoveInvincibility");
    StopSequence(InvinRoutine);
    InvinRoutine.Reset();
    invincible = true;
    if (seconds > 0.0f) {
        InvinRoutine = StartSequence(InvincibleRoutine(seconds));
    }
}

void NewCarClass::RemoveInvincibility() {
    StopSequence(InvinRoutine);
    InvinRoutine.Reset();
    invincible = false;
}

engine::Sequence NewCarClass::InvincibleRoutine(float seconds) {
    co_await engine::WaitSeconds(seconds);
    // This stops the very sequence it is called from, so it has to stay the last step.
    RemoveInvincibility();
}

// A new period replaces the running one and does not add to it: a call for 2 seconds, made 1
// second into a period of 3, ends the grace 3 seconds after the first start.
void NewCarClass::ActivateInvulnerability(float seconds) {
    if (InvulnRoutine) {
        StopSequence(InvulnRoutine);
        RestoreFlashingColors();
    }
    invulnerable = true;
    InvulnRoutine = StartSequence(InvulnerabilityPeriod(seconds));
}

engine::Sequence NewCarClass::InvulnerabilityPeriod(float seconds) {
    RemainingInvulnerableDuration = 0.0f;
    // The tolerance absorbs the drift of the summed frame times: for a period of 2 seconds, a sum
    // of 1.99995 already ends the loop instead of costing another frame.
    while (RemainingInvulnerableDuration + kTimerTolerance < seconds) {
        // Elapsed time 0 gives 1, so the pulse starts white; the absolute value keeps grey between
        // 0 and 1.
        const float grey = std::abs(std::cos(RemainingInvulnerableDuration * kPulseRate));
        SetFlashingColor({grey, grey, grey, 1.0f});
        co_await engine::NextFrame();
        RemainingInvulnerableDuration += engine::Time::DeltaTime();
    }
    // Running out takes the same virtual path as a forced end, so an override sees both.
    ForcedRemoveInvulnerability();
}

void NewCarClass::ForcedRemoveInvulnerability() {
    EndGracePeriod();
}

bool NewCarClass::EndGracePeriod() {
    // The duration counts up from 0. In a versus match a call at 0.4 seconds changes nothing and
    // the pulse goes on, while one at 1.2 seconds ends the period.
    if (IGameManager::InVersusMatch() &&
        RemainingInvulnerableDuration + kTimerTolerance < kVersusGraceFloor) {
        return false;
    }
    // A paralysis outlasts the short grace of a hit; its own end gives the attacks back.
    if (currentState == nullptr || currentState->statusName != StatusNames::Paralyzed) {
        CanAttack = true;
    }
    RemoveInvulnerability();
    return true;
}

// Ends the period at once, without the versus floor and without touching CanAttack; EndGracePeriod
// adds both. It is also reached from the last step of InvulnerabilityPeriod, so the sequence it
// stops may be the one running.
void NewCarClass::RemoveInvulnerability() {
    StopSequence(InvulnRoutine);
    invulnerable = false;
    RestoreFlashingColors();
    InvulnRoutine.Reset();
}

void NewCarClass::FlashFromDamage() {
    if (flashingObjects.empty()) {
        return;
    }
    if (flashingRoutine) {
        StopSequence(flashingRoutine);
        flashingRoutine.Reset();
        // A stopped flash never reaches its own restoring step, so the colours are put back here.
        RestoreFlashingColors();
    }
    flashingRoutine = StartSequence(FlashingRoutine());
}

// The virtual step that sets the flash's length. An override that doesn't use FlashFor must
// restore the colours and reset the handle itself.
engine::Sequence NewCarClass::FlashingRoutine() {
    return FlashFor(kHitFlashSeconds);
}

engine::Sequence NewCarClass::FlashFor(float seconds) {
    SetFlashingColor(engine::colors::White);
    co_await engine::WaitSeconds(seconds);
    RestoreFlashingColors();
    // With the handle cleared, the next hit finds no flash to stop.
    flashingRoutine.Reset();
}

void NewCarClass::DisableFlashing() {
    StopSequence(flashingRoutine);
    flashingRoutine.Reset();
    RestoreFlashingColors();
}

// Records an entry even for a missing renderer, because RestoreFlashingColors pairs the two lists
// by index. It must run while no flash or pulse is showing, or that colour would be recorded as
// the default.
void NewCarClass::InitializeFlashingMaterials() {
    defaultColor.clear();
    for (const engine::Ref<engine::Renderer>& renderer : flashingObjects) {
        defaultColor.push_back(renderer ? renderer->GetColor(kOverlayColor) : engine::colors::Clear);
    }
}

// When a hit flash and a grace pulse overlap, the pulse writes its grey over the white on its next
// frame.
void NewCarClass::SetFlashingColor(const engine::Color& color) {
    for (const engine::Ref<engine::Renderer>& renderer : flashingObjects) {
        if (renderer) {
            renderer->SetColor(kOverlayColor, color);
        }
    }
}

void NewCarClass::RestoreFlashingColors() {
    // Only entries present in both lists are restored: with 5 renderers and 3 recorded colours,
    // the first 3. Before anything is recorded this does nothing.
    const std::size_t recorded = std::min(flashingObjects.size(), defaultColor.size());
    for (std::size_t i = 0; i < recorded; ++i) {
        if (engine::Renderer* renderer = flashingObjects[i].Get()) {
            renderer->SetColor(kOverlayColor, defaultColor[i]);
        }
    }
}

// Rounding up keeps small hits visible: -0.2 shows as 1 and -12.3 as 13. A running sequence picks
// up the new entry by itself; a second one would show numbers too fast.
void NewCarClass::AddToDamageQueue(float value, IDamageTextScript::Type type) {
    QueuedDamageNumbers.push_back(QueuedNumber{engine::CeilToInt(std::abs(value)), type});
    if (!queueDamageNumbersRoutine.Running()) {
        queueDamageNumbersRoutine = StartSequence(QueueDamageNumbersRoutine());
    }
}

engine::Sequence NewCarClass::QueueDamageNumbersRoutine() {
    while (!QueuedDamageNumbers.empty()) {
        const QueuedNumber number = QueuedDamageNumbers.front();
        ShowFloatingText(std::to_string(number.Value), number.Type, std::nullopt,
                         ScatteredPosition(kNumberSpread, 0.0f));
        QueuedDamageNumbers.pop_front();
        // The wait also follows the last number, so a hit arriving during it still keeps the gap.
        // Five hits in one frame are spread over about 0.6 seconds.
        co_await engine::WaitSeconds(kNumberIntervalSeconds);
    }
    queueDamageNumbersRoutine.Reset();
}

void NewCarClass::ClearQueuedNumbers() {
    StopSequence(queueDamageNumbersRoutine);
    // The reset lets the next AddToDamageQueue start a fresh sequence.
    queueDamageNumbersRoutine.Reset();
    QueuedDamageNumbers.clear();
}

void NewCarClass::ShowFloatingText(const std::string& text, IDamageTextScript::Type type,
                                   std::optional<engine::Color> color, const engine::Vec3& position) {
    const ::PoolingManager* pools = ::PoolingManager::OfMatch();
    IDamageTextPooler* texts = pools != nullptr ? pools->damageTextPooler.Get() : nullptr;
    IDamageTextScript* shown = texts != nullptr ? texts->RequestDamageText() : nullptr;
    // A number that gets no text object is lost, as the queue doesn't try it again.
    if (shown == nullptr) {
        return;
    }
    shown->Owner().SetPosition(position);
    shown->Initialize(text, type, color);
}

engine::Vec3 NewCarClass::ScatteredPosition(float spread, float height) const {
    const engine::Vec3 scatter = engine::Random::InsideUnitSphere();
    // The random point's y is left out, so the height is exact. At spread 0.5 a point of (0.6,
    // 0.7, -0.2) moves the text by 0.3 in x and -0.1 in z.
    return Owner().Position() + engine::Vec3{spread * scatter.x, height, spread * scatter.z};
}

// This also drops the car's own death handlers, DisableFlashing and ClearQueuedNumbers.
void NewCarClass::DestroyStep() {
    callOnHit.Clear();
    CallOnDeath.Clear();
}

// Both failures give an empty id, which CustomAwake takes as the sign not to pool the template.
std::string NewCarClass::EffectIdOf(const engine::Prefab& effect, const std::string& role) const {
    if (!effect) {
        engine::Log::Error("no " + role + " effect is assigned to this enemy", this);
        return {};
    }
    std::string id = VFXScript::IdOf(effect);
    if (id.empty()) {
        engine::Log::Error("no VFX script assigned to this " + role + " effect", this);
    }
    return id;
}

void NewCarClass::SetUpAudio() {
    vehicleAudio = GetComponent<engine::AudioSource>();
    engine::AudioSource* audio = vehicleAudio.Get();
    if (audio == nullptr) {
        return;
    }
    audio->spatialBlend = 1.0f;
    // Without the game statics the source keeps its own distances. The linear rolloff then fades
    // the sound evenly between the minimum and maximum.
    if (const IGameStatics* statics = IGameStatics::Instance()) {
        audio->minDistance = statics->AudioRollOfMinDistance;
        audio->maxDistance = statics->AudioRollOfMaxDistance;
    }
    audio->rolloffMode = engine::RolloffMode::Linear;
}

// RemoveInvincibility is registered as an operation because Initialize schedules it, and
// MakeInvincible cancels it, by name.
void NewCarClass::Describe(engine::TypeBuilder<NewCarClass>& type) {
    type.Field("hitEffect", &NewCarClass::hitEffect)
        .Field("deathEffect", &NewCarClass::deathEffect)
        .Field("invincibleDuration", &NewCarClass::invincibleDuration)
        .Field("vehicleBehaviour", &NewCarClass::vehicleBehaviour)
        .Field("sphereCollider", &NewCarClass::sphereCollider)
        .Field("healthScript", &NewCarClass::healthScript)
        .Field("targetHealthPosition", &NewCarClass::targetHealthPosition)
        .Field("PlayerEffects", &NewCarClass::PlayerEffects)
        .Field("flashingObjects", &NewCarClass::flashingObjects)
        .Operation("RemoveInvincibility", &NewCarClass::RemoveInvincibility);
}

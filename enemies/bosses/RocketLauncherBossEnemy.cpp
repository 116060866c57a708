/*
 * Runs a boss that keeps its gun on the target and, after each cooldown, either launches a salvo
 * of rocket enemies from a visible rack or lays a pattern of delayed explosions around the target.
 * FrameStep aims, lets Action start an attack and checks for rage, which selects the angry salvos
 * and patterns. Both attacks run as sequences in the shared actionRoutine and close through
 * FinishAttack, while EndAction cuts them from outside. The rack is tracked by rocketIndex, the
 * next model to launch, which carries over from one salvo to the next. FillData must come before
 * CustomAwake and StartStep, which prepare pools and patterns from the asset.
 */
#include "enemies/bosses/RocketLauncherBossEnemy.h"

#include <algorithm>
#include <cstddef>
#include <typeindex>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "combat/bullets/ExplosionScript.h"
#include "combat/scene/AudioManager.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "enemies/mines/MinePooler.h"
#include "enemies/scene/Hazards.h"
#include "enemies/spawning/ExtraSpawns.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "interfaces/profile/IGameStatics.h"

namespace {

// The points of a pattern template: every node below its root, in hierarchy order, but those that
// are switched off or sit below one that is.
std::vector<engine::Vec3> PointsOf(const engine::Prefab& pattern) {
    std::vector<engine::Vec3> points;
    const engine::Template* source = pattern.Source();
    if (source == nullptr) {
        return points;
    }
    const std::vector<engine::TemplateNode>& nodes = source->Nodes();
    std::vector<bool> shown(nodes.size(), true);
    // One pass is enough only if parents come before their children in the list, because each node
    // reads its parent's finished entry. If node 1 is switched off, its child 2 is left out even
    // when active itself, while node 3 directly below the root still counts.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const int parent = nodes[i].parent;
        shown[i] = nodes[i].active && (parent < 0 || shown[static_cast<std::size_t>(parent)]);
        if (parent >= 0 && shown[i]) {
            points.push_back(nodes[i].position);
        }
    }
    return points;
}

// Keeps one list for each pattern, in order, even when a pattern yields no points.
std::vector<std::vector<engine::Vec3>> PatternsOf(const std::vector<engine::Prefab>& patterns) {
    std::vector<std::vector<engine::Vec3>> lists;
    for (const engine::Prefab& pattern : patterns) {
        lists.push_back(PointsOf(pattern));
    }
    return lists;
}

// The number of rocket models the boss's template gives its rack; none when the template is live or
// carries no launcher on a direct child of its root.
std::size_t RackSizeOf(const NormalEnemyScriptable& boss) {
    const engine::Template* source = boss.enemyPrefab.Source();
    if (source == nullptr) {
        return 0;
    }
    // A result of 0 stands for an unknown rack size, and Problems then skips its check of the
    // salvos.
    for (const engine::TemplateNode& node : source->Nodes()) {
        for (const engine::TemplateComponent& component : node.components) {
            // Only children of node 0, the root, are considered, and the first launcher found
            // decides the answer.
            if (node.parent != 0 || !component.type->IsA(std::type_index(typeid(RocketLauncherBossEnemy)))) {
                continue;
            }
            for (const engine::TemplateField& field : component.fields) {
                if (field.binding->Name() == "rocketTransforms" && field.value->is_array()) {
                    return field.value->size();
                }
            }
            return 0;
        }
    }
    return 0;
}

}  // namespace

// CustomAwake, StartStep and the attacks all work from the EnemyData set here.
void RocketLauncherBossEnemy::FillData(const NormalEnemyScriptable& enemyData) {
    MovingEnemyClass::FillData(enemyData);
    EnemyData = AssetOfKind<RocketBossScriptable>(enemyData);
}

void RocketLauncherBossEnemy::CustomAwake() {
    MovingEnemyClass::CustomAwake();
    if (EnemyData == nullptr) {
        return;
    }
    // Rockets are enemies in their own right, so every salvo's formation is pooled ahead of the
    // first launch.
    for (const EnemyFormations* salvo : EnemyData->SpawnFormations()) {
        if (salvo != nullptr) {
            ExtraSpawns::PoolFormation(*salvo);
        }
    }
    // Created only when no pool exists yet, so several bosses share a single one.
    if (CountDownExplosionPooler::Instance() == nullptr) {
        Hazards::CreatePool(EnemyData->explosionPooler);
    }
}

void RocketLauncherBossEnemy::StartStep() {
    MovingEnemyClass::StartStep();
    CreatePatternList();
}

// Reads the pattern templates into plain point lists once, so an attack only has to pick a list.
// Both lists are cleared first, which keeps a second call from doubling the patterns. Without an
// asset they stay empty and a pattern attack ends without a blast.
void RocketLauncherBossEnemy::CreatePatternList() {
    patternListNormal.clear();
    patternListAngry.clear();
    if (EnemyData != nullptr) {
        patternListNormal = PatternsOf(EnemyData->explosionPatternsNormal);
        patternListAngry = PatternsOf(EnemyData->explosionPatternsAngry);
    }
}

void RocketLauncherBossEnemy::Initialize(CarStatsScriptable* carData, int carLevel,
                                         WeaponScriptable* weaponData, int weaponLevel,
                                         ArmorScriptable* armorData, int armorLevel) {
    MovingEnemyClass::Initialize(carData, carLevel, weaponData, weaponLevel, armorData, armorLevel);
    // Every life starts calm: the last one's rage is no reason for this one's.
    angry = false;
    InitializeDefaultRocketPositions();
    rocketIndex = 0;
    // The wait before the first attack has its own factor; FinishAttack uses the plain cooldown
    // for the later ones.
    ActionCoolDownTimer = engine::Time::GameTime() +
                          kFirstAttackCooldowns * (EnemyData != nullptr ? EnemyData->actionCoolDown : 0.0f);
}

void RocketLauncherBossEnemy::InitializeDefaultRocketPositions() {
    rocketTransformDefaultPositions.clear();
    for (const engine::Ref<engine::SceneObject>& model : rocketTransforms) {
        // An empty slot still gets an entry, because ReloadRack and RefillRack use the same index
        // for the models and for these positions.
        rocketTransformDefaultPositions.push_back(model ? model->LocalPosition() : engine::Vec3{0.0f});
    }
}

// The gun is aimed before an attack may start. Rage is checked here as well as in ChangeHealth, so
// a change of health that takes another way is noticed within a frame.
void RocketLauncherBossEnemy::FrameStep() {
    if (!AttackingFrameStep()) {
        return;
    }
    LookAtTargetWithGun();
    Action();
    CheckRage();
}

void RocketLauncherBossEnemy::LookAtTargetWithGun() {
    const MovementAI* ai = AIBehaviour.Get();
    const engine::SceneObject* target = ai != nullptr ? ai->movementTarget.Get() : nullptr;
    if (target == nullptr) {
        return;
    }
    if (engine::SceneObject* base = baseGunTransform.Get()) {
        engine::Vec3 flat = target->Position() - base->Position();
        // The base turns about the vertical only, so the height difference is dropped, while the
        // gun below keeps it and tilts up or down to the target.
        flat.y = 0.0f;
        // A zero vector has no direction to face, so the part keeps its last one when the target
        // is exactly on top of it.
        if (engine::SqrMagnitude(flat) > 0.0f) {
            base->SetForward(flat);
        }
    }
    if (engine::SceneObject* gun = gunTransform.Get()) {
        const engine::Vec3 aim = target->Position() - gun->Position();
        // Measured after the base has turned, which matters if that turn also moved the gun.
        if (engine::SqrMagnitude(aim) > 0.0f) {
            gun->SetForward(aim);
        }
    }
}

// The base applies the change first so that CheckRage sees the new health. The result is the
// change asked for, not the health that was really gained or lost.
float RocketLauncherBossEnemy::ChangeHealth(float changeValue, DamageType type, NewCarClass* hitter,
                                            bool /*playerCar*/) {
    MovingEnemyClass::ChangeHealth(changeValue, type, hitter, false);
    CheckRage();
    return changeValue;
}

// Rage is one-way within a life: healing above the limit does not calm the boss, only Initialize
// does. Health exactly at the limit does not trigger it.
void RocketLauncherBossEnemy::CheckRage() {
    if (!angry && Health() < kRageShare * BaseMaxHealth) {
        angry = true;
    }
}

// Starts an attack when the asset, the AI and AttackCheck allow it and either vicinity flag is
// set. The result is true in every case, so it does not tell whether an attack began.
bool RocketLauncherBossEnemy::Action() {
    MovementAI* ai = AIBehaviour.Get();
    if (EnemyData == nullptr || ai == nullptr || !AttackCheck()) {
        return true;
    }
    if (ai->inVicinity || ai->localInVicinity) {
        ai->localInVicinity = true;
        // Stays set for the whole attack; FinishAttack or EndAction clears it.
        attacking = true;
        ChooseAttack();
    }
    return true;
}

// A draw of 1 gives the pattern attack and anything else the salvo. A sequence still running is
// reported and left alone, since starting another would overwrite the only handle by which
// EndAction can stop it.
void RocketLauncherBossEnemy::ChooseAttack() {
    if (engine::Random::Range(0, 2) == 1) {
        if (actionRoutine.Running()) {
            engine::Log::Error("pattern attack coroutine was called but its still running", this);
            return;
        }
        RocketOrPattern = false;
        actionRoutine = StartSequence(PatternAttackRoutine());
    } else {
        if (actionRoutine.Running()) {
            engine::Log::Error("Shoot rockets coroutine was called but its still running", this);
            return;
        }
        // Remembered for EndAction, which has a rack to restore only when a salvo was cut.
        RocketOrPattern = true;
        actionRoutine = StartSequence(ShootRocketRoutine());
    }
}

engine::Sequence RocketLauncherBossEnemy::ShootRocketRoutine() {
    // A salvo keeps the formation it started with, even when the boss turns angry during it.
    const EnemyFormations* salvo =
        (angry ? EnemyData->rocketFormationsAngry : EnemyData->rocketFormationsNormal).Get();
    // With no salvo there are no entries, so the sequence just waits the closing pause and
    // finishes.
    const std::size_t entries = salvo != nullptr ? salvo->enemyScriptables.size() : 0;
    for (std::size_t i = 0; i < entries; ++i) {
        const int count = salvo->enemyNumbers[i];
        if (static_cast<int>(rocketTransforms.size()) - rocketIndex < count) {
            co_await ReloadRack();
            continue;
        }
        for (int shot = 0; shot < count; ++shot) {
            engine::SceneObject& model = *rocketTransforms[static_cast<std::size_t>(rocketIndex)];
            // Slides the model out along its own forward, turned into its parent's space, at one
            // unit a second. A frame of 0.02 seconds moves it 0.02 units, so the whole way is
            // about as many units as the slide has seconds, plus at most part of a frame.
            for (float left = kSlideSeconds; left > 0.0f;) {
                co_await engine::NextFrame();
                const float step = engine::Time::DeltaTime();
                left -= step;
                model.SetLocalPosition(model.LocalPosition() +
                                       model.LocalRotation() * engine::axis::Forward * step);
            }
            // The launch comes before the model is hidden, and the real rocket takes over the
            // place and direction the slide ended with.
            Launch(*salvo->enemyScriptables[i], model);
            model.SetActive(false);
            ++rocketIndex;
            co_await engine::WaitSeconds(kLaunchGap);
        }
    }
    co_await engine::WaitSeconds(kAfterSalvo);
    FinishAttack();
}

// Releases a pooled enemy at the model's world position, facing along the model's forward.
void RocketLauncherBossEnemy::Launch(const NormalEnemyScriptable& kind, engine::SceneObject& model) {
    ExtraSpawns::Release(kind, model.Position(), engine::LookRotation(model.Forward()));
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayInGameSFXOneShot(AudioType::ShootRocket, vehicleAudio.Get());
    }
}

// Puts the models back one by one with a pause after each, so a rack of 8 takes eight gaps. An
// empty slot costs its pause too. The salvo waits for the end, and if it is cut meanwhile,
// EndAction clears the reloading flag.
engine::Sequence RocketLauncherBossEnemy::ReloadRack() {
    reloading = true;
    rocketIndex = 0;
    for (std::size_t j = 0; j < rocketTransforms.size(); ++j) {
        if (engine::SceneObject* model = rocketTransforms[j].Get()) {
            model->SetLocalPosition(rocketTransformDefaultPositions[j]);
            model->SetActive(true);
        }
        co_await engine::WaitSeconds(kReloadGap);
    }
    reloading = false;
}

// Does the same restoring as ReloadRack but in a single call, because EndAction is an ordinary
// method and cannot wait.
void RocketLauncherBossEnemy::RefillRack() {
    rocketIndex = 0;
    for (std::size_t j = 0; j < rocketTransforms.size(); ++j) {
        if (engine::SceneObject* model = rocketTransforms[j].Get()) {
            model->SetLocalPosition(rocketTransformDefaultPositions[j]);
            model->SetActive(true);
        }
    }
}

engine::Sequence RocketLauncherBossEnemy::PatternAttackRoutine() {
    // Refers to the member list without copying it, so CreatePatternList must not run during an
    // attack. Turning angry midway does not change the pattern already chosen.
    const std::vector<std::vector<engine::Vec3>>& patterns = angry ? patternListAngry : patternListNormal;
    const MovementAI* ai = AIBehaviour.Get();
    const engine::Ref<NewCarClass> target = ai != nullptr ? ai->targetScript : engine::Ref<NewCarClass>{};
    if (!patterns.empty() && target) {
        const std::vector<engine::Vec3>& points = patterns[static_cast<std::size_t>(
            IGameStatics::GameplayRandom().Next(0, static_cast<int>(patterns.size())))];
        // Spreads the blasts evenly over the pattern's time: 20 points each wait a twentieth of
        // it. The lower bound of 1 avoids a division by zero for a pattern without points.
        const float interval = kPatternSeconds / static_cast<float>(std::max<std::size_t>(points.size(), 1));
        const engine::Vec3 velocity =
            target->vehicleBehaviour ? target->vehicleBehaviour->GetVehicleVelocity() : engine::Vec3{0.0f};
        // Aims ahead of the car, at where its present velocity would take it in the lead time. A
        // car moving 10 units a second shifts the centre by 10 times that time. The centre is
        // worked out once and stays put while the blasts appear.
        const engine::Vec3 centre =
            target->Owner().Position() + kLeadSeconds * velocity + kPatternLift * engine::axis::Up;
        for (const engine::Vec3& point : points) {
            co_await engine::WaitSeconds(interval);
            CountDownExplosionPooler* blasts = CountDownExplosionPooler::Instance();
            ExplosionScript* blast =
                blasts != nullptr
                    ? blasts->RequestExplosion(GetDamage(1.0f), EnemyData->explosionRadius, this)
                    : nullptr;
            // Checked again after each wait, since the pool may have nothing to give and the
            // target may have gone in the meantime.
            if (blast != nullptr && target) {
                // The heading is read anew for each point, so the rest of the pattern turns with
                // the car although its centre is fixed. Only the vertical angle is taken, which
                // keeps the pattern level when the car tilts.
                const float heading = engine::EulerAngles(target->Owner().Rotation()).y;
                blast->Owner().SetPosition(centre + engine::Euler(0.0f, heading, 0.0f) * point);
            }
        }
    }
    FinishAttack();
}

// The last step of both attacks. The cooldown starts here, at the end, so a long salvo does not
// use up the pause that follows it.
void RocketLauncherBossEnemy::FinishAttack() {
    attacking = false;
    actionRoutine.Reset();
    ActionCoolDownTimer =
        engine::Time::GameTime() + (EnemyData != nullptr ? EnemyData->actionCoolDown : 0.0f);
}

// Cuts an attack from outside. The stopped sequence never reaches its own closing steps, so the
// flags, the handle and a half-emptied rack are put right here. With no attack running, only the
// base's part is done.
void RocketLauncherBossEnemy::EndAction() {
    if (actionRoutine.Running()) {
        StopSequence(actionRoutine);
        reloading = false;
        if (RocketOrPattern) {
            RefillRack();
        }
        actionRoutine.Reset();
        attacking = false;
    }
    MovingEnemyClass::EndAction();
}

// Looks for content mistakes that the field types cannot express and returns one message for each,
// so an empty list means none was found.
std::vector<std::string> RocketBossScriptable::Problems() const {
    std::vector<std::string> problems;
    const std::size_t rack = RackSizeOf(*this);
    for (const EnemyFormations* salvo : SpawnFormations()) {
        if (salvo == nullptr || rack == 0) {
            continue;
        }
        for (const int count : salvo->enemyNumbers) {
            // ShootRocketRoutine launches an entry only if the rack has that many rockets left, so
            // a count above the full rack could never be launched.
            if (static_cast<std::size_t>(count) > rack) {
                problems.push_back("its salvo " + salvo->AssetId() + " asks for " + std::to_string(count) +
                                   " rockets at once, more than its rack of " + std::to_string(rack) +
                                   " holds");
            }
        }
    }
    for (const std::vector<engine::Prefab>* patterns : {&explosionPatternsNormal, &explosionPatternsAngry}) {
        for (auto pattern = patterns->begin(); pattern != patterns->end(); ++pattern) {
            // The search returns the first equal entry, so a pattern is a repeat when that is not
            // the entry itself. In the list A, B, A only the last one is reported. Entries without
            // a template are passed over.
            if (pattern->Source() != nullptr && std::find(patterns->begin(), pattern, *pattern) != pattern) {
                problems.push_back("the pattern " + pattern->Source()->Id() + " is listed twice");
            }
        }
    }
    return problems;
}

// Besides the rules for single fields, Problems is registered as a check over the whole asset.
void RocketBossScriptable::Describe(engine::TypeBuilder<RocketBossScriptable>& type) {
    type.Base<NormalEnemyScriptable>()
        .Field("actionCoolDown", &RocketBossScriptable::actionCoolDown)
        .Field("explosionPooler", &RocketBossScriptable::explosionPooler, engine::Required)
        .Field("rocketFormationsNormal", &RocketBossScriptable::rocketFormationsNormal, engine::Required)
        .Field("rocketFormationsAngry", &RocketBossScriptable::rocketFormationsAngry, engine::Required)
        .Field("explosionPatternsNormal", &RocketBossScriptable::explosionPatternsNormal, engine::NonZero)
        .Field("explosionPatternsAngry", &RocketBossScriptable::explosionPatternsAngry, engine::NonZero)
        .Field("explosionRadius", &RocketBossScriptable::explosionRadius, engine::Positive)
        .Check(&RocketBossScriptable::Problems);
}

// RackSizeOf looks for the name rocketTransforms in the template's fields, so renaming it here
// means changing it there too; otherwise the rack size reads as 0 and the salvo check is skipped.
void RocketLauncherBossEnemy::Describe(engine::TypeBuilder<RocketLauncherBossEnemy>& type) {
    type.Base<MovingEnemyClass>()
        .Field("rocketTransforms", &RocketLauncherBossEnemy::rocketTransforms, engine::NonZero)
        .Field("baseGunTransform", &RocketLauncherBossEnemy::baseGunTransform, engine::Required)
        .Field("gunTransform", &RocketLauncherBossEnemy::gunTransform, engine::Required);
}

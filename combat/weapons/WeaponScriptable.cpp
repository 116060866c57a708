/*
 * Describes weapon assets to the content system and rejects those whose templates cannot work. A
 * weapon's fields are filled through the Describe tables, OnAfterLoad then derives the damage and
 * price from the attack bonus, and CheckTemplates returns a list of problems, empty when the asset
 * is fine. The bullet and laser weapons each extend the shared table and the shared check with
 * their own. The checks look only at a template's root node, so a component placed on a child does
 * not count.
 */
#include "combat/weapons/WeaponScriptable.h"

#include <typeindex>
#include <typeinfo>

#include "combat/bullets/BaseBulletScript.h"
#include "combat/bullets/BulletManagerClass.h"
#include "combat/weapons/LazerBehaviourScript.h"
#include "combat/weapons/LazerWeaponScript.h"
#include "combat/weapons/WeaponPrefabScripts.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "interfaces/modes/PowerUp.h"

namespace {

// Whether a set template's root carries a T; an unset one is the Required rule's to report.
template <class T>
bool RootCarries(const engine::Prefab& prefab) {
    // The first node is taken as the root, so this relies on a set template having at least one
    // node.
    if (const engine::Template* source = prefab.Source()) {
        for (const engine::TemplateComponent& component : source->Nodes().front().components) {
            if (component.type->IsA(std::type_index(typeid(T)))) {
                return true;
            }
        }
        return false;
    }
    return true;
}

// Adds to the list instead of stopping, so one load can report several bad templates of the same
// asset. The field name leads the text to show which slot to fix.
template <class T>
void RequireOnRoot(const engine::Prefab& prefab, const char* field, std::vector<std::string>& problems) {
    if (!RootCarries<T>(prefab)) {
        problems.push_back(std::string(field) + ": the template has no " + engine::ShortTypeName(typeid(T)) +
                           " on its root");
    }
}

}  // namespace

// Needs atkBonus in place, so it is hooked in as the AfterLoad step. An attack bonus of 12 gives a
// base damage of 12 and a price of 12.
void WeaponScriptable::OnAfterLoad() {
    Type = ItemType::Damage;
    baseDamageValue = atkBonus;
    priceValue = atkBonus;
}

// ID and Rarity are not read here, so the caller has to pick the entry that belongs to this
// weapon.
void WeaponScriptable::UpdateBaseVariables(const WeaponBaseData& weaponBaseData) {
    atkBonus = weaponBaseData.AttackBonus;
    IncrementBase = weaponBaseData.IncrementBase;
    Modifier = weaponBaseData.Modifier;
}

std::vector<std::string> WeaponScriptable::CheckTemplates() const {
    std::vector<std::string> problems;
    RequireOnRoot<WeaponPrefabScripts>(weaponPrefab, "weaponPrefab", problems);
    return problems;
}

// The base version is called by name because an override replaces it; without that call
// weaponPrefab would go unchecked.
std::vector<std::string> NormalWeaponScriptable::CheckTemplates() const {
    std::vector<std::string> problems = WeaponScriptable::CheckTemplates();
    RequireOnRoot<BaseBulletScript>(bulletPrefab, "bulletPrefab", problems);
    RequireOnRoot<BulletManagerClass>(bulletPoolerPrefab, "bulletPoolerPrefab", problems);
    return problems;
}

// weaponPrefab is tested twice, by the base for WeaponPrefabScripts and here for
// LazerWeaponScript, so a root with neither yields two problems.
std::vector<std::string> LazerWeaponScriptable::CheckTemplates() const {
    std::vector<std::string> problems = WeaponScriptable::CheckTemplates();
    RequireOnRoot<LazerWeaponScript>(weaponPrefab, "weaponPrefab", problems);
    RequireOnRoot<LazerBehaviourScript>(bulletPrefab, "bulletPrefab", problems);
    return problems;
}

// CheckTemplates is virtual, so a call through this member pointer reaches the override of the
// actual weapon type; the derived tables therefore add no Check of their own. baseDamageValue is
// left out of the table because OnAfterLoad computes it.
void WeaponScriptable::Describe(engine::TypeBuilder<WeaponScriptable>& type) {
    type.Base<EquipmentItem>()
        .Field("weaponType", &WeaponScriptable::weaponType)
        .Field("baseAttackSpeedValue", &WeaponScriptable::baseAttackSpeedValue, engine::Positive)
        .Field("baseBulletAmount", &WeaponScriptable::baseBulletAmount, engine::Positive)
        .Field("baseDegreesBetweenBullet", &WeaponScriptable::baseDegreesBetweenBullet)
        .Field("weaponRange", &WeaponScriptable::weaponRange)
        .Field("bulletPrefab", &WeaponScriptable::bulletPrefab, engine::Required)
        .Field("weaponPrefab", &WeaponScriptable::weaponPrefab, engine::Required)
        .Field("inherentPowerups", &WeaponScriptable::inherentPowerups)
        .Field("Modifier", &WeaponScriptable::Modifier)
        .Field("IncrementBase", &WeaponScriptable::IncrementBase)
        .AfterLoad(&WeaponScriptable::OnAfterLoad)
        .Check(&WeaponScriptable::CheckTemplates);
}

void NormalWeaponScriptable::Describe(engine::TypeBuilder<NormalWeaponScriptable>& type) {
    type.Base<WeaponScriptable>()
        .Field("bulletPoolerPrefab", &NormalWeaponScriptable::bulletPoolerPrefab, engine::Required)
        .Field("baseBulletLifetime", &NormalWeaponScriptable::baseBulletLifetime)
        .Field("baseBulletSpeed", &NormalWeaponScriptable::baseBulletSpeed)
        .Field("aimingSpritePrefab", &NormalWeaponScriptable::aimingSpritePrefab, engine::Required)
        .Field("shotgunBullets", &NormalWeaponScriptable::shotgunBullets)
        .Field("randomizeBulletLifetime", &NormalWeaponScriptable::randomizeBulletLifetime);
}

// baseLength starts at 0, which is not positive, so a laser asset has to give its own length.
void LazerWeaponScriptable::Describe(engine::TypeBuilder<LazerWeaponScriptable>& type) {
    type.Base<WeaponScriptable>()
        .Field("baseLength", &LazerWeaponScriptable::baseLength, engine::Positive)
        .Field("basePierceAmount", &LazerWeaponScriptable::basePierceAmount);
}

#pragma once
// Catalogue items: the weapons, armours and resources a player owns and finds. The profile keeps the
// catalogue; the types live here because combat's weapon and armour assets derive from them.

#include <string>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/core/EnumNames.h"

enum class ItemType { Armor = 0, Damage = 1, Car = 2, Wild = 3, Heart = 4, Resource = 5 };
constexpr auto NamesOf(ItemType) {
    return engine::EnumNames<ItemType>({{ItemType::Armor, "Armor"},
                                        {ItemType::Damage, "Damage"},
                                        {ItemType::Car, "Car"},
                                        {ItemType::Wild, "Wild"},
                                        {ItemType::Heart, "Heart"},
                                        {ItemType::Resource, "Resource"}});
}

enum class Rarity { Common = 0, Uncommon = 1, Rare = 2 };
constexpr auto NamesOf(Rarity) {
    return engine::EnumNames<Rarity>(
        {{Rarity::Common, "Common"}, {Rarity::Uncommon, "Uncommon"}, {Rarity::Rare, "Rare"}});
}

class Item : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<Item>& type);

    std::string itemName;     // English display name
    std::string itemNameArb;  // Arabic display name
    ItemType Type = ItemType::Armor;
    Rarity Quality = Rarity::Common;
    std::string Desc;          // English description
    std::string ArbDesc;       // Arabic description
    std::string UIDisplay;     // the icon's sprite
    int BaseResourceCost = 0;  // price base in the between-rounds store
    std::string ID;            // "Armor_Common_BasicArmor"
    int Level = 0;             // level of a newly found or bought piece
    float priceValue = 0.0f;   // base of gem prices in the between-rounds store
    bool AllowedInPVP = true;  // computer players of the versus mode may carry it
};

// The base of weapon and armour assets.
class EquipmentItem : public Item {
public:
    static void Describe(engine::TypeBuilder<EquipmentItem>& type);

    float atkBonus = 0.0f;  // a weapon's level-1 damage base
    float defenceBonus = 0.0f;
    std::string passiveDesc;     // English text of the item's passive effect
    std::string passiveDescArb;  // Arabic text of it
};

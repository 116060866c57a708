/*
 * Binds the catalogue items' members to the field names that content uses for them. The equipment
 * description takes in the plain item's fields through its base, so a field added to Item's list
 * reaches equipment as well.
 */
#include "interfaces/profile/Item.h"

#include "engine/content/TypeRegistry.h"

void Item::Describe(engine::TypeBuilder<Item>& type) {
    type.Field("itemName", &Item::itemName)
        .Field("itemNameArb", &Item::itemNameArb)
        .Field("Type", &Item::Type)
        .Field("Quality", &Item::Quality)
        .Field("Desc", &Item::Desc)
        .Field("ArbDesc", &Item::ArbDesc)
        .Field("UIDisplay", &Item::UIDisplay)
        .Field("BaseResourceCost", &Item::BaseResourceCost)
        .Field("ID", &Item::ID, engine::NonZero)
        .Field("Level", &Item::Level)
        .Field("priceValue", &Item::priceValue)
        .Field("AllowedInPVP", &Item::AllowedInPVP);
}

// Base<Item>() is what carries the shared fields over; without it this list would describe the
// four equipment members alone.
void EquipmentItem::Describe(engine::TypeBuilder<EquipmentItem>& type) {
    type.Base<Item>()
        .Field("atkBonus", &EquipmentItem::atkBonus)
        .Field("defenceBonus", &EquipmentItem::defenceBonus)
        .Field("passiveDesc", &EquipmentItem::passiveDesc)
        .Field("passiveDescArb", &EquipmentItem::passiveDescArb);
}

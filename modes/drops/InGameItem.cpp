/*
 * Gives a pickup the look of its item and announces the item at the car. Init stores the item and
 * amount that ArrivalText reads later, so it must run before the pickup arrives, or the name is
 * empty. GroundPickup decides when CollectedByCar and Arrive are called.
 */
#include "modes/drops/InGameItem.h"

#include "combat/scene/AudioManager.h"
#include "combat/scene/PoolingManager.h"
#include "engine/content/TypeRegistry.h"
#include "interfaces/profile/IGameStatics.h"
#include "modes/Drops.h"

void InGameItem::Init(const Item& item, int amount) {
    // Only the address is kept, so the item has to outlive its time in this pickup.
    ItemObj = &item;
    Amount = amount;
    if (ItemIcon) {
        ItemIcon->sprite = item.UIDisplay;
    }
    const IGameStatics* statics = IGameStatics::Instance();
    const Drops* catalogue = statics != nullptr ? statics->DropsCatalogue() : nullptr;
    if (catalogue != nullptr && catalogue->RarityColors) {
        TintParticles(catalogue->RarityColors->GetColor(item.Quality));
    }
}

void InGameItem::TintParticles(const engine::Color& rarityColor) {
    const engine::HSV rarity = engine::RGBToHSV(rarityColor);
    // White has no hue to lend: its own saturation of 0 leaves the particles grey at their brightness.
    const bool white = rarityColor.r == 1.0f && rarityColor.g == 1.0f && rarityColor.b == 1.0f;
    for (const engine::Ref<engine::ParticleSystem>& particles : coloredParticles) {
        if (!particles) {
            continue;
        }
        const engine::HSV start = engine::RGBToHSV(particles->startColor);
        engine::Color tinted = engine::HSVToRGB({rarity.h, white ? rarity.s : start.s, start.v});
        // The HSV values carry no alpha, so the particles' own is put back.
        tinted.a = particles->startColor.a;
        particles->startColor = tinted;
    }
}

std::string InGameItem::ArrivalText() const {
    // The conditional yields a temporary string in both cases; binding it to the const reference
    // keeps it alive until the function returns.
    const std::string& name = ItemObj != nullptr ? ItemObj->itemName : std::string{};
    // An amount of 1 gives the bare name, while 3 adds X3.
    if (Amount < 2) {
        return "<size=1.75>" + name + "</size>";
    }
    return "<size=1.75>" + name + " X" + std::to_string(Amount) + "</size>";
}

// Called from the trigger alone, so an item collected by a cleared wave makes no sound here.
void InGameItem::CollectedByCar() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySfx(AudioType::ItemDrop);
    }
}

void InGameItem::Arrive(NewPlayerCar& car) {
    const PoolingManager* pools = PoolingManager::OfMatch();
    IDamageTextPooler* texts = pools != nullptr ? pools->damageTextPooler.Get() : nullptr;
    // With no pooler or no free text nothing is shown, and the pickup still switches off after
    // this returns.
    if (IDamageTextScript* text = texts != nullptr ? texts->RequestDamageText() : nullptr) {
        text->Owner().SetPosition(car.Owner().Position());
        text->Initialize(ArrivalText(), IDamageTextScript::Type::Generic);
    }
}

void InGameItem::Describe(engine::TypeBuilder<InGameItem>& type) {
    type.Base<IInGameItem>()
        .Field("ItemIcon", &InGameItem::ItemIcon)
        .Field("Animator", &InGameItem::Animator)
        .Field("coloredParticles", &InGameItem::coloredParticles)
        .Operation("CollectItems", &InGameItem::CollectItems);
}

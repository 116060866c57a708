/*
 * Gives the rules their access to the request body and the player's profile. The body readers are
 * strict and throw Refused for a missing or wrongly typed field, while the profile helpers treat
 * missing lists as empty and missing amounts as 0. Inventory is a list of slots found by ID, each
 * with a list of amounts found by Level. Pieces are added, removed and upgraded through these
 * helpers so that a level's pieces gather in a single entry and used-up entries disappear.
 */
#include "backend/functions/ProfileRecord.h"

#include "common/rules/StatFormulas.h"

namespace backend::functions {
namespace {

// The amount entries of a slot, made a list when the stored slot has none.
nlohmann::json& Amounts(nlohmann::json& slot) {
    return List(slot, "Amount");
}

// An entry without a Level counts as level 0. The pointer leads into the slot's list and must not
// be used after that list grows or shrinks.
nlohmann::json* AmountAt(nlohmann::json& slot, std::int64_t level) {
    for (nlohmann::json& entry : Amounts(slot)) {
        if (entry.is_object() && entry.value("Level", std::int64_t{0}) == level) {
            return &entry;
        }
    }
    return nullptr;
}

// Takes pieces off the slot's entry of that level, dropping the entry below one piece; the slot stays.
void TakePieces(nlohmann::json& profile, std::string_view itemId, std::int64_t count, std::int64_t level) {
    // Nothing is written until the count is covered. The count must be at least 1: an item without
    // a slot then holds 0 and is refused here, before the slot is dereferenced below.
    const std::int64_t held = PiecesAt(profile, itemId, level);
    if (held < count) {
        throw Refused{std::string(itemId) + " has " + std::to_string(held) + " pieces at level " +
                      std::to_string(level) + ", not " + std::to_string(count)};
    }
    nlohmann::json& amounts = Amounts(*FindById(List(profile, "Inventory"), itemId));
    for (auto entry = amounts.begin(); entry != amounts.end(); ++entry) {
        if (entry->is_object() && entry->value("Level", std::int64_t{0}) == level) {
            (*entry)["Amount"] = held - count;
            // Taking 3 of 3 leaves 0 and drops the entry; taking 2 of 3 keeps it at 1. Erasing
            // invalidates the iterator, so the loop must end right after.
            if (held - count < 1) {
                amounts.erase(entry);
            }
            return;
        }
    }
}

}  // namespace

// The reference points into the body and lives only as long as it does.
const nlohmann::json& Field(const nlohmann::json& body, const char* name) {
    const auto found = body.find(name);
    if (found == body.end()) {
        throw Refused{std::string("the body has no ") + name};
    }
    return *found;
}

// The JSON type decides, not the value: 3 passes, while 3.0 and "3" are refused.
std::int64_t Integer(const nlohmann::json& body, const char* name) {
    const nlohmann::json& value = Field(body, name);
    if (!value.is_number_integer()) {
        throw Refused{std::string(name) + " is not a whole number"};
    }
    return value.get<std::int64_t>();
}

std::string Text(const nlohmann::json& body, const char* name) {
    const nlohmann::json& value = Field(body, name);
    if (!value.is_string()) {
        throw Refused{std::string(name) + " is not a text"};
    }
    return value.get<std::string>();
}

bool Flag(const nlohmann::json& body, const char* name) {
    const nlohmann::json& value = Field(body, name);
    if (!value.is_boolean()) {
        throw Refused{std::string(name) + " is not true or false"};
    }
    return value.get<bool>();
}

const nlohmann::json& Array(const nlohmann::json& body, const char* name) {
    const nlohmann::json& value = Field(body, name);
    if (!value.is_array()) {
        throw Refused{std::string(name) + " is not a list"};
    }
    return value;
}

// Anything that is not an array is replaced by an empty one, so even a plain lookup through this
// can add the key to the record.
nlohmann::json& List(nlohmann::json& record, const char* name) {
    nlohmann::json& list = record[name];
    if (!list.is_array()) {
        list = nlohmann::json::array();
    }
    return list;
}

// Returns the first match, or null when there is none. The pointer is into the list, so adding or
// erasing entries can leave it dangling.
nlohmann::json* FindById(nlohmann::json& list, std::string_view id) {
    for (nlohmann::json& entry : list) {
        if (entry.is_object() && entry.value("ID", std::string()) == id) {
            return &entry;
        }
    }
    return nullptr;
}

void Credit(nlohmann::json& profile, const char* currency, std::int64_t amount) {
    profile[currency] = profile.value(currency, std::int64_t{0}) + amount;
}

// A negative amount is refused because subtracting it would raise the balance. From 100, a charge
// of 100 leaves 0 and one of 101 throws with the balance untouched.
void Charge(nlohmann::json& profile, const char* currency, std::int64_t amount) {
    const std::int64_t balance = profile.value(currency, std::int64_t{0});
    if (amount < 0) {
        throw Refused{std::string("a price in ") + currency + " cannot be below 0"};
    }
    if (balance < amount) {
        throw Refused{std::string("the ") + currency + " balance " + std::to_string(balance) + " is below " +
                      std::to_string(amount)};
    }
    profile[currency] = balance - amount;
}

// A missing slot or level is no error and counts as 0 pieces. The profile is not const because
// List may have to create the inventory.
std::int64_t PiecesAt(nlohmann::json& profile, std::string_view itemId, std::int64_t level) {
    nlohmann::json* slot = FindById(List(profile, "Inventory"), itemId);
    const nlohmann::json* entry = slot != nullptr ? AmountAt(*slot, level) : nullptr;
    return entry != nullptr ? entry->value("Amount", std::int64_t{0}) : 0;
}

// Sums over all slots and levels: 2 pieces at level 1 and 3 at level 2 count as 5. Slots whose ID
// the game data does not know are passed over.
std::int64_t PiecesOfKind(nlohmann::json& profile, const GameData& data, ItemType kind) {
    std::int64_t pieces = 0;
    for (nlohmann::json& slot : List(profile, "Inventory")) {
        const ItemEntry* item = slot.is_object() ? data.Item(slot.value("ID", std::string())) : nullptr;
        if (item == nullptr || !item->Is(kind)) {
            continue;
        }
        for (const nlohmann::json& entry : Amounts(slot)) {
            pieces += entry.is_object() ? entry.value("Amount", std::int64_t{0}) : 0;
        }
    }
    return pieces;
}

void AddPieces(nlohmann::json& profile, std::string_view itemId, std::int64_t count, std::int64_t level) {
    nlohmann::json& inventory = List(profile, "Inventory");
    nlohmann::json* slot = FindById(inventory, itemId);
    if (slot == nullptr) {
        inventory.push_back({{"ID", itemId}, {"Amount", nlohmann::json::array()}});
        // The new slot's address is taken after the push, since growing the list can move its
        // elements.
        slot = &inventory.back();
    }
    // Pieces of a level already held join its entry, so 3 added to 2 become 5; a new level gets an
    // entry of its own.
    if (nlohmann::json* entry = AmountAt(*slot, level)) {
        (*entry)["Amount"] = entry->value("Amount", std::int64_t{0}) + count;
    } else {
        Amounts(*slot).push_back({{"Amount", count}, {"Level", level}});
    }
}

// Unlike TakePieces alone, this also drops the slot once its last entry is gone, so an item no
// longer owned leaves the inventory.
void RemovePieces(nlohmann::json& profile, std::string_view itemId, std::int64_t count, std::int64_t level) {
    TakePieces(profile, itemId, count, level);
    nlohmann::json& inventory = List(profile, "Inventory");
    for (auto slot = inventory.begin(); slot != inventory.end(); ++slot) {
        if (slot->is_object() && slot->value("ID", std::string()) == itemId && Amounts(*slot).empty()) {
            inventory.erase(slot);
            return;
        }
    }
}

// Uses TakePieces so that the slot survives losing its last piece and keeps its place and other
// fields. A single piece at level 3 loses that entry and returns in the same slot at level 4.
void UpgradePiece(nlohmann::json& profile, std::string_view itemId, std::int64_t level) {
    TakePieces(profile, itemId, 1, level);
    AddPieces(profile, itemId, 1, level + 1);
}

void Grant(nlohmann::json& profile, const ItemEntry& item, std::int64_t count) {
    AddPieces(profile, item.ID, count, item.Level);
}

// A resource the profile already has a slot for wins over the game data's own entry for that kind,
// so amounts go to the item the player has. The reference is into the game data, so later
// inventory changes do not affect it.
const ItemEntry& ResourceItem(nlohmann::json& profile, const GameData& data, ResourceType kind) {
    for (const nlohmann::json& slot : List(profile, "Inventory")) {
        const ItemEntry* item = slot.is_object() ? data.Item(slot.value("ID", std::string())) : nullptr;
        if (item != nullptr && item->Is(ItemType::Resource) && item->ResourceType == static_cast<int>(kind)) {
            return *item;
        }
    }
    const ItemEntry* own = data.Resource(kind);
    if (own == nullptr) {
        throw Refused{"the game has no resource of kind " + std::to_string(static_cast<int>(kind))};
    }
    return *own;
}

// The level is worked out from XP on each call, and a profile without XP counts as having 0.
int PlayerLevel(const nlohmann::json& profile, const GameData& data) {
    const auto xp = static_cast<int>(profile.value("XP", std::int64_t{0}));
    return Brackwyn::Common::Rules::LevelOfXP(xp, data.Globals().XPBase);
}

}  // namespace backend::functions

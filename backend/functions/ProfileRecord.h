#pragma once
// The stored `ProfileStats` as the economy rules read and change it: body fields read strictly,
// lists found by ID, balances that never go below zero, and inventory pieces by level. A refusal is
// thrown as `Refused`; the rule's caller drops the copy the rule worked on and records the reason.

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "backend/functions/GameData.h"

namespace backend::functions {

struct Refused {
    std::string reason;
};

// The named field of a request body, of the named kind, or Refused.
const nlohmann::json& Field(const nlohmann::json& body, const char* name);
std::int64_t Integer(const nlohmann::json& body, const char* name);
std::string Text(const nlohmann::json& body, const char* name);
bool Flag(const nlohmann::json& body, const char* name);
const nlohmann::json& Array(const nlohmann::json& body, const char* name);

// The stored list under `name`, made empty when there is none.
nlohmann::json& List(nlohmann::json& record, const char* name);
// The first entry of `list` whose "ID" is `id`, or null.
nlohmann::json* FindById(nlohmann::json& list, std::string_view id);

void Credit(nlohmann::json& profile, const char* currency, std::int64_t amount);
// Refused when the balance would go below zero.
void Charge(nlohmann::json& profile, const char* currency, std::int64_t amount);

// Inventory pieces of an item at one level, as the profile's slots hold them: one entry a level, an
// entry gone below one piece removed, a slot without entries removed.
std::int64_t PiecesAt(nlohmann::json& profile, std::string_view itemId, std::int64_t level);
std::int64_t PiecesOfKind(nlohmann::json& profile, const GameData& data, ItemType kind);
void AddPieces(nlohmann::json& profile, std::string_view itemId, std::int64_t count, std::int64_t level);
// Refused when fewer are held.
void RemovePieces(nlohmann::json& profile, std::string_view itemId, std::int64_t count, std::int64_t level);
// One piece moved from `level` to the next, its slot kept in place.
void UpgradePiece(nlohmann::json& profile, std::string_view itemId, std::int64_t level);
// `count` pieces of a found, bought or won item, at the level a new piece enters the inventory.
void Grant(nlohmann::json& profile, const ItemEntry& item, std::int64_t count);
// The resource of that kind the player holds, else the game's own (the first the item table lists).
const ItemEntry& ResourceItem(nlohmann::json& profile, const GameData& data, ResourceType kind);

// The player's level by the stored experience.
int PlayerLevel(const nlohmann::json& profile, const GameData& data);

}  // namespace backend::functions

#pragma once
// A text shipped in the content pack whole, such as the names the versus mode gives its computer
// players.

#include <string>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"

class TextAsset : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<TextAsset>& type);

    std::string text;
};

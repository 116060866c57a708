#pragma once
// Decides whether a player name is acceptable: six lists of patterns (Arabic, its exact words, Arabic
// written in Latin letters, its exact words, English, others), each joined into one expression and
// matched against the name after the Arabic vowel marks are taken out. The patterns are data, the
// resource "ProfanityLists"; a pattern that does not compile is logged and its list left out.

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"

class ProfanityLists : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<ProfanityLists>& type);

    static constexpr std::string_view kResourceName = "ProfanityLists";

    std::vector<std::string> BadWordsAR;
    std::vector<std::string> BadWordsAR_Exact;
    std::vector<std::string> BadWordsArabeezy;
    std::vector<std::string> BadWordsArabeezy_Exact;
    std::vector<std::string> BadWordsEN;
    std::vector<std::string> BadWordsOther;
};

class ProfanityFilter {
public:
    // Whether any list matches the name without its vowel marks; text that is not UTF-8 counts as
    // profane, so it is never taken as a name.
    static bool ContainsProfanity(std::string_view text);
    // The text without U+0617 to U+061A and U+064B to U+0652.
    static std::string StripTashkeel(std::string_view text);
    // Whether the list's joined expression matches anywhere in `text`; an empty list never does.
    static bool Matches(const std::vector<std::string>& list, std::string_view text);
};

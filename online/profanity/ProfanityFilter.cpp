/*
 * Decides whether a name contains a refused word. The name must be valid UTF-8, then loses its
 * Arabic vowel marks and is searched with six pattern lists from the content resource, stopping at
 * the first hit. Each list is joined into one regular expression and compiled anew for each
 * search.
 */
#include "online/profanity/ProfanityFilter.h"

// Has to precede the include: pcre2.h uses it to map the generic names to the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "platform/text/Utf8.h"

namespace {

// Both ranges include their ends: 0x064E, the fatha, is a mark to drop, while 0x0653 is kept.
bool IsTashkeel(std::uint32_t c) {
    return (c >= 0x0617 && c <= 0x061A) || (c >= 0x064B && c <= 0x0652);
}

const ProfanityLists& Lists() {
    if (engine::Content::Exists()) {
        if (const auto* lists =
                engine::Content::Get().Resource<ProfanityLists>(ProfanityLists::kResourceName)) {
            return *lists;
        }
    }
    static const ProfanityLists* const empty = [] {
        engine::Log::Error(
            "The resource \"ProfanityLists\" is missing, so no name is refused for its words.");
        return new ProfanityLists();
    }();
    return *empty;
}

}  // namespace

// Text that does not decode comes back unchanged.
std::string ProfanityFilter::StripTashkeel(std::string_view text) {
    const std::optional<platform::Utf8::CodePoints> codePoints = platform::Utf8::Decode(text);
    if (!codePoints) {
        return std::string(text);
    }
    std::string stripped;
    stripped.reserve(text.size());
    for (const std::uint32_t c : *codePoints) {
        if (!IsTashkeel(c)) {
            platform::Utf8::Append(c, stripped);
        }
    }
    return stripped;
}

// The entries are patterns, not literal words: "foo" and "ba+r" become "(foo|ba+r)", found
// anywhere in the text. An empty entry would match every name, and one that does not compile turns
// off its whole list, with an error in the log.
bool ProfanityFilter::Matches(const std::vector<std::string>& list, std::string_view text) {
    if (list.empty()) {
        return false;
    }
    std::string expression = "(";
    for (std::size_t i = 0; i < list.size(); ++i) {
        expression += (i == 0 ? "" : "|") + list[i];
    }
    expression += ")";
    int error = 0;
    PCRE2_SIZE offset = 0;
    const std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> code(
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expression.data()), expression.size(),
                      PCRE2_UTF | PCRE2_UCP, &error, &offset, nullptr),
        pcre2_code_free);
    if (!code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof(message));
        engine::Log::Error("[ProfanityFilter]: a pattern does not compile at " + std::to_string(offset) +
                           ": " + reinterpret_cast<const char*>(message));
        return false;
    }
    const std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match(
        pcre2_match_data_create_from_pattern(code.get(), nullptr), pcre2_match_data_free);
    // Negative results cover both no match and a matching error, so ill-formed text would count as
    // no match here; ContainsProfanity tests the encoding beforehand.
    return pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, match.get(),
                       nullptr) >= 0;
}

bool ProfanityFilter::ContainsProfanity(std::string_view text) {
    // Text that is not valid UTF-8 is refused outright, since the patterns cannot be run on it.
    if (!platform::Utf8::IsValid(text)) {
        return true;
    }
    const std::string name = StripTashkeel(text);
    const ProfanityLists& lists = Lists();
    // The _Exact lists get the same search as the others, so any word limits must be in their
    // patterns.
    for (const std::vector<std::string>* list :
         {&lists.BadWordsAR, &lists.BadWordsAR_Exact, &lists.BadWordsArabeezy, &lists.BadWordsArabeezy_Exact,
          &lists.BadWordsEN, &lists.BadWordsOther}) {
        if (Matches(*list, name)) {
            return true;
        }
    }
    return false;
}

// A list added here is searched only once ContainsProfanity names it too.
void ProfanityLists::Describe(engine::TypeBuilder<ProfanityLists>& type) {
    type.Field("BadWordsAR", &ProfanityLists::BadWordsAR)
        .Field("BadWordsAR_Exact", &ProfanityLists::BadWordsAR_Exact)
        .Field("BadWordsArabeezy", &ProfanityLists::BadWordsArabeezy)
        .Field("BadWordsArabeezy_Exact", &ProfanityLists::BadWordsArabeezy_Exact)
        .Field("BadWordsEN", &ProfanityLists::BadWordsEN)
        .Field("BadWordsOther", &ProfanityLists::BadWordsOther);
}

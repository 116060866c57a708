/*
 * Formats a content error as one line of text, leaving out an empty field.
 */
#include "engine/content/ContentError.h"

namespace engine {

std::string ContentError::ToString() const {
    return field.empty() ? file + ": " + message : file + ": " + field + ": " + message;
}

}  // namespace engine

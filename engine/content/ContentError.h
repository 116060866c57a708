#pragma once
// A problem found in content: which file, where in it, and what is wrong.

#include <string>

namespace engine {

struct ContentError {
    std::string file;     // path under the pack's root ("templates/Cars/Tank.json")
    std::string field;    // where in the file ("Tank/Body[Health].maxHealth"); empty for the whole file
    std::string message;  // what is wrong

    // "file: field: message", or "file: message" when no field is named.
    std::string ToString() const;
};

}  // namespace engine

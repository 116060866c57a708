#pragma once
// A sound as content knows it: a name and how long it plays. Nothing is decoded; the null device
// only needs the length to know when a sound ends.

#include <string>

namespace engine {

struct AudioClip {
    std::string name;     // what records and logs call it
    float length = 0.0f;  // seconds at pitch 1
};

}  // namespace engine

#pragma once
// Completion callbacks of asynchronous operations across the game. A caller that holds an empty
// callback skips the call.

#include <functional>
#include <string>

namespace Brackwyn {

using VoidCallback = std::function<void()>;
using IntegerCallback = std::function<void(int value)>;              // a cloud reply code, a new array index
using StringCallback = std::function<void(const std::string& str)>;  // raw JSON, an identity token
using BooleanCallback = std::function<void(bool value)>;
using FloatCallBack = std::function<void(float value)>;

}  // namespace Brackwyn

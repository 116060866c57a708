#pragma once
// The base of everything a pool holds (common/ObjectPooler.h), here because the seams of pooled
// objects derive from it.

#include "engine/core/Component.h"

namespace Brackwyn::Common {

// On the root of a pooled template.
class PoolObjectBase : public engine::Component {
public:
    int poolID = 0;  // set by the pool when it makes the copy; the copy's object is named with it
};

}  // namespace Brackwyn::Common

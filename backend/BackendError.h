#pragma once
// What the backend throws when it cannot start or its store fails; request handlers turn it into a
// 500 answer, the in-process host into a clear start-up error.

#include <stdexcept>

namespace backend {

class BackendError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace backend

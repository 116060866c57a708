#pragma once
// The account service's REST routes ("/identitytoolkit/v1/accounts:<operation>") and the token
// service's refresh ("/securetoken/v1/token"), each with the API key in "key", also under the paths of
// the cloud's local emulator ("/identitytoolkit.googleapis.com/v1/...",
// "/securetoken.googleapis.com/v1/token").

#include "backend/Accounts.h"
#include "backend/BackendSettings.h"
#include "backend/Router.h"

namespace backend {

class AccountRoutes {
public:
    AccountRoutes(Accounts& accounts, const BackendSettings& settings)
        : accounts_(accounts), settings_(settings) {}
    void Mount(Router& router);

private:
    Accounts& accounts_;
    const BackendSettings& settings_;
};

}  // namespace backend

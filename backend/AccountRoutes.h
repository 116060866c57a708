#pragma once
// The account service's REST routes ("/identitytoolkit/v1/accounts:<operation>") and the token
// service's refresh ("/securetoken/v1/token"), each with the API key in "key".

#include <string>

#include <httplib.h>

#include "backend/Accounts.h"

namespace backend {

class AccountRoutes {
public:
    AccountRoutes(Accounts& accounts, std::string apiKey) : accounts_(accounts), apiKey_(std::move(apiKey)) {}
    void Mount(httplib::Server& server);

private:
    Accounts& accounts_;
    std::string apiKey_;
};

}  // namespace backend

#pragma once
// Names table-test cases after their `name` field, with anything but letters and digits as "_".

#include <algorithm>
#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace engine::testing {

struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& param) const {
        std::string name = param.param.name;
        std::replace_if(
            name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) == 0; }, '_');
        return name;
    }
};

}  // namespace engine::testing

// Names a parameterised gtest case after the name field of its case: letters and digits kept,
// everything else turned into '_'.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace zarnobel {

template <typename Case>
std::string caseName(const testing::TestParamInfo<Case>& param) {
    std::string name = param.param.name;
    for (char& character : name) {
        if (!std::isalnum(static_cast<unsigned char>(character))) {
            character = '_';
        }
    }
    return name;
}

}  // namespace zarnobel

#pragma once
#include <string>

namespace m3
{

// One configuration value (links and addresses) by key.
struct Configs
{
    std::string key;
    std::string value;
};

} // namespace m3

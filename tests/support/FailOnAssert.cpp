// Compiled into every test program: a broken invariant fails the running test, in every build, and the test goes
// on past it as the shipped game would, instead of the debug abort ending the whole program.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/Assert.h"

namespace
{

void FailTheTest(std::string_view line) { ADD_FAILURE() << line; }

const bool kInstalled = []
{
    eng::SetAssertHandler(&FailTheTest);
    return true;
}();

} // namespace

#include "app/App.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace m3 {
namespace {

bool WriteDump(const std::string& file, long long frames)
{
    nlohmann::ordered_json dump;
    dump["frames"] = frames;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << dump.dump(2) << '\n';
    return static_cast<bool>(out);
}

} // namespace

int RunApp(const Options& options)
{
    eng::Engine engine;
    long long frames = 0;
    const long long limit = options.frames.value_or(options.headless ? 0 : -1);
    while (limit < 0 || frames < limit)
    {
        engine.Step(eng::kFrameDt);
        ++frames;
    }
    if (!options.dumpState.empty() && !WriteDump(options.dumpState, frames))
    {
        eng::LogError("app", "cannot write the state dump " + options.dumpState);
        return 1;
    }
    return 0;
}

} // namespace m3

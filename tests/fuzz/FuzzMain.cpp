// The libFuzzer program of one entry of FuzzTargets.h; the build names the entry in M3_FUZZ_ENTRY.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return m3::fuzz::M3_FUZZ_ENTRY(data, size);
}

#pragma once
#include <cstddef>
#include <cstdint>

// One entry per input the game reads from outside: the bytes are handed over as that input and every reader on
// the way runs on them. They are the bodies of the libFuzzer programs (scripts/fuzz) and of the ordinary test that
// replays the seeds and every input the fuzzer ever crashed on. Logging is silenced while they run.
namespace m3::fuzz
{

int StageLoader(const std::uint8_t* data, std::size_t size);  // a stage or weight file, plain or zipped
int TableParser(const std::uint8_t* data, std::size_t size);  // the text of every table
int StoreDecoder(const std::uint8_t* data, std::size_t size); // a stored save entry, or the text inside one
int ScriptParser(const std::uint8_t* data, std::size_t size); // a --script file, parsed and fed

} // namespace m3::fuzz

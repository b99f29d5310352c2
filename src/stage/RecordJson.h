#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "stage/StageLoadError.h"

namespace m3
{

struct MysteryData;
struct S_TreeData;
struct Stage;

// The JSON text of the stage and weight records: keys in declaration order, enumerations by name, none and empty
// texts left out. Reading starts from the record's defaults, sets only the keys present (a list replaces the
// default one) and rejects whatever the board could not index: wrong lengths, unknown names, wrong types.
class RecordJson
{
public:
    // nullopt (and one log line) when the record holds an enumeration value that has no name.
    [[nodiscard]] static std::optional<std::string> Write(const Stage& record);
    [[nodiscard]] static std::optional<std::string> Write(const MysteryData& record);
    [[nodiscard]] static std::optional<std::string> Write(const S_TreeData& record);

    // The text may start with a UTF-8 byte-order mark.
    [[nodiscard]] static eng::Result<Stage, StageLoadError> ReadStage(std::string_view text);
    [[nodiscard]] static eng::Result<MysteryData, StageLoadError> ReadMysteryData(std::string_view text);
    [[nodiscard]] static eng::Result<S_TreeData, StageLoadError> ReadSTreeData(std::string_view text);
};

} // namespace m3

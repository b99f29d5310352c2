/*
 * Loads stage, mystery and tree records from the game's resources and saves them as text files
 * under a separate root. A load goes from LoadFromResourceZip, which logs, through LoadQuietly,
 * which fetches and unpacks, to Deserialize, which picks the reader for the record's type. A save
 * goes from the path builders to SaveToFile, Serialize and the file write. Failures come back as
 * results, empty optionals or false. The `set` argument matters only for saving, where it selects
 * a lettered folder.
 */
#include "stage/DataManager.h"

#include <type_traits>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "stage/FileWrite.h"
#include "stage/RecordJson.h"
#include "stage/ZipManager.h"

namespace m3
{
namespace
{

constexpr std::string_view kTag = "DataManager";
constexpr std::string_view kMysteryDataPath = "Data/Stage/Item/MysteryData";
constexpr std::string_view kSTreeDataPath = "Data/Stage/Item/S_TreeData";
constexpr int kSetCount = DataManager::kSetCount;

// WriteFailed and TooLarge are reported as Damaged; LoadQuietly adds a text for TooLarge so it can
// still be told apart. Without a default case, a compiler can warn when a new error is not handled
// here.
StageLoadFailure FromZipError(eng::ZipError error)
{
    switch (error)
    {
    case eng::ZipError::Empty:
        return StageLoadFailure::EmptyArchive;
    case eng::ZipError::WrongPassword:
        return StageLoadFailure::WrongPassword;
    case eng::ZipError::Damaged:
    case eng::ZipError::WriteFailed:
    case eng::ZipError::TooLarge:
        break;
    }
    return StageLoadFailure::Damaged;
}

} // namespace

// Only the address of `resources` is kept, so it must outlive this object.
DataManager::DataManager(const eng::Resources& resources, std::string zipCode, std::filesystem::path saveRoot)
    : m_resources(&resources), m_zipCode(std::move(zipCode)), m_saveRoot(std::move(saveRoot))
{
}

// Stage 12 is read from "Data/Stage/12" whatever the set.
eng::Result<Stage, StageLoadError> DataManager::LoadStage(int stage, [[maybe_unused]] int set) const
{
    return LoadFromResourceZip<Stage>("Data/Stage/" + std::to_string(stage));
}

bool DataManager::HasStage(int stage) const
{
    // Checks only that the resource loads; it may still fail to unpack or parse.
    return stage > 0 && m_resources->Load("Data/Stage/" + std::to_string(stage)).Ok();
}

// Finds the last stage by halving, which relies on stages being numbered from 1 without gaps. With
// max 10 and six stages it tries 5 (there), 7 (not there) and 6 (there), and returns 6.
int DataManager::LastShippedStage(int max) const
{
    if (max <= 0 || !HasStage(1)) return 0;
    // Testing both ends first sets up what the loop keeps true: `lo` ships and `hi` does not. It
    // also settles max 1, so the two differ from here on.
    if (HasStage(max)) return max;
    int lo = 1;   // ships
    int hi = max; // does not
    // `mid` lies strictly between the two, so each pass narrows the gap until they are neighbours.
    while (hi - lo > 1)
    {
        const int mid = lo + (hi - lo) / 2;
        (HasStage(mid) ? lo : hi) = mid;
    }
    return lo;
}

eng::Result<MysteryData, StageLoadError> DataManager::LoadMysteryData([[maybe_unused]] int set) const
{
    return LoadFromResourceZip<MysteryData>(kMysteryDataPath);
}

std::optional<S_TreeData> DataManager::LoadSTreeData([[maybe_unused]] int set) const
{
    auto loaded = LoadFromResourceZip<S_TreeData>(kSTreeDataPath);
    if (!loaded)
    {
        // Logged for any failure, not just a missing file; the warning from LoadFromResourceZip
        // just before it holds the actual reason.
        eng::LogError(kTag, "S_TreeData.txt not exist");
        return std::nullopt;
    }
    return std::move(loaded.Value());
}

std::optional<std::filesystem::path> DataManager::StageFilePath(int stage, int set) const
{
    if (set < 0 || set >= kSetCount) return std::nullopt;
    // Set 0 is folder A and set 1 is folder B, so stage 12 of set 1 ends in "B/12.txt". The range
    // check above keeps the letter within the known sets.
    const char letter = static_cast<char>('A' + set);
    return m_saveRoot / (std::string(Path_Stage) + letter + "/" + std::to_string(stage) + ".txt");
}

std::optional<std::filesystem::path> DataManager::ItemFilePath(std::string_view name, int set) const
{
    if (set < 0 || set >= kSetCount) return std::nullopt;
    const char letter = static_cast<char>('A' + set);
    return m_saveRoot / (std::string(Path_Stage) + letter + "/Item/" + std::string(name) + ".txt");
}

bool DataManager::SaveStage(int stage, const Stage& csd, int set) const
{
    const auto file = StageFilePath(stage, set);
    if (!file)
    {
        eng::LogWarn(kTag, "no folder for set " + std::to_string(set));
        return false;
    }
    // This goes under the save root, while LoadStage reads through the resources.
    return SaveToFile(*file, csd);
}

bool DataManager::SaveMysteryData(const MysteryData& info, int set) const
{
    const auto file = ItemFilePath("MysteryData", set);
    if (!file)
    {
        eng::LogWarn(kTag, "no folder for set " + std::to_string(set));
        return false;
    }
    return SaveToFile(*file, info);
}

bool DataManager::SaveSTreeData(const S_TreeData& info, int set) const
{
    const auto file = ItemFilePath("S_TreeData", set);
    if (!file)
    {
        eng::LogWarn(kTag, "no folder for set " + std::to_string(set));
        return false;
    }
    return SaveToFile(*file, info);
}

// Returns the failure without logging it, which leaves that to the caller.
template <class T> eng::Result<T, StageLoadError> DataManager::LoadQuietly(std::string_view path) const
{
    using Out = eng::Result<T, StageLoadError>;
    auto resource = m_resources->Load(path);
    if (!resource) return Out::Fail({StageLoadFailure::Missing, "", ""});
    // A resource that is not packed is already the record's text and needs neither unzipping nor
    // the zip code.
    if (!resource->packed) return Deserialize<T>(resource->bytes);
    auto text = ZipManager::UnZipText(resource->bytes, m_zipCode);
    if (!text)
        return Out::Fail({FromZipError(text.Error()), "",
                          text.Error() == eng::ZipError::TooLarge ? "its entry unpacks to too many bytes" : ""});
    return Deserialize<T>(text.Value());
}

template <class T> eng::Result<T, StageLoadError> DataManager::LoadFromResourceZip(std::string_view path) const
{
    auto loaded = LoadQuietly<T>(path);
    if (!loaded) eng::LogWarn(kTag, "error Load Data " + std::string(path) + ": " + loaded.Error().Describe());
    return loaded;
}

// On failure the caller gets a default record and cannot tell it from a loaded one; the logged
// warning is the only sign.
template <class T> T DataManager::LoadFromResource(std::string_view path) const
{
    auto loaded = LoadFromResourceZip<T>(path);
    return loaded ? std::move(loaded.Value()) : T{};
}

template <class T> bool DataManager::SaveToFile(const std::filesystem::path& file, const T& record)
{
    const std::optional<std::string> text = Serialize(record);
    // When the record cannot be serialized, the write is skipped and the file is left as it was.
    return text && WriteWholeFile(file, *text);
}

template <class T> std::optional<std::string> DataManager::Serialize(const T& record)
{
    return RecordJson::Write(record);
}

// The reader is chosen at compile time. The static_assert sits in the last branch, so another
// record type fails to build instead of being read as S_TreeData.
template <class T> eng::Result<T, StageLoadError> DataManager::Deserialize(std::string_view text)
{
    if constexpr (std::is_same_v<T, Stage>)
        return RecordJson::ReadStage(text);
    else if constexpr (std::is_same_v<T, MysteryData>)
        return RecordJson::ReadMysteryData(text);
    else
    {
        static_assert(std::is_same_v<T, S_TreeData>, "DataManager reads Stage, MysteryData and S_TreeData");
        return RecordJson::ReadSTreeData(text);
    }
}

// The template bodies are in this source file, so other files can link only against the
// instantiations listed here. A new record type needs its own five lines and a branch in
// Deserialize.
template eng::Result<Stage, StageLoadError> DataManager::LoadFromResourceZip<Stage>(std::string_view) const;
template Stage DataManager::LoadFromResource<Stage>(std::string_view) const;
template bool DataManager::SaveToFile<Stage>(const std::filesystem::path&, const Stage&);
template std::optional<std::string> DataManager::Serialize<Stage>(const Stage&);
template eng::Result<Stage, StageLoadError> DataManager::Deserialize<Stage>(std::string_view);
template eng::Result<MysteryData, StageLoadError> DataManager::LoadFromResourceZip<MysteryData>(std::string_view) const;
template MysteryData DataManager::LoadFromResource<MysteryData>(std::string_view) const;
template bool DataManager::SaveToFile<MysteryData>(const std::filesystem::path&, const MysteryData&);
template std::optional<std::string> DataManager::Serialize<MysteryData>(const MysteryData&);
template eng::Result<MysteryData, StageLoadError> DataManager::Deserialize<MysteryData>(std::string_view);
template eng::Result<S_TreeData, StageLoadError> DataManager::LoadFromResourceZip<S_TreeData>(std::string_view) const;
template S_TreeData DataManager::LoadFromResource<S_TreeData>(std::string_view) const;
template bool DataManager::SaveToFile<S_TreeData>(const std::filesystem::path&, const S_TreeData&);
template std::optional<std::string> DataManager::Serialize<S_TreeData>(const S_TreeData&);
template eng::Result<S_TreeData, StageLoadError> DataManager::Deserialize<S_TreeData>(std::string_view);

} // namespace m3

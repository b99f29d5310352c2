#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "stage/MysteryData.h"
#include "stage/S_TreeData.h"
#include "stage/Stage.h"
#include "stage/StageLoadError.h"

namespace eng
{
class Resources;
}

namespace m3
{

// Loads stage and weight records from the resources (packed zips or plain JSON files) and writes the editor's
// plain copies. Failures come back as results and are logged once; nothing is thrown.
class DataManager
{
public:
    static constexpr std::string_view Path_Stage = "Assets/Data/Stage/"; // the editor's folder, under saveRoot
    static constexpr int kSetCount = 26; // data sets the editor saves into, one folder letter each, A to Z

    // resources is borrowed and must outlive this object. zipCode is the archive password setting (hex digit
    // pairs); saveRoot is the folder the editor's files go under (empty = the working folder).
    DataManager(const eng::Resources& resources, std::string zipCode, std::filesystem::path saveRoot = {});

    void SetZipCode(std::string zipCode) { m_zipCode = std::move(zipCode); }
    void SetSaveRoot(std::filesystem::path saveRoot) { m_saveRoot = std::move(saveRoot); }

    // Resource "Data/Stage/<stage>". The set is not used: every set loads the same resources.
    [[nodiscard]] eng::Result<Stage, StageLoadError> LoadStage(int stage, int set) const;
    // Whether resource "Data/Stage/<stage>" exists (not whether it loads).
    [[nodiscard]] bool HasStage(int stage) const;
    // The last stage of the run 1, 2, ... that ships, at most `max`; 0 when not even stage 1 does. Stages ship as
    // an unbroken run, so a binary search of a few lookups finds the end.
    [[nodiscard]] int LastShippedStage(int max) const;
    // Resource "Data/Stage/Item/MysteryData".
    [[nodiscard]] eng::Result<MysteryData, StageLoadError> LoadMysteryData(int set) const;
    // Resource "Data/Stage/Item/S_TreeData"; nullopt on any failure, logged as "S_TreeData.txt not exist".
    [[nodiscard]] std::optional<S_TreeData> LoadSTreeData(int set) const;

    // The editor's plain JSON copies (see the paths below). False when the set has no folder letter or writing fails.
    [[nodiscard]] bool SaveStage(int stage, const Stage& csd, int set) const;
    [[nodiscard]] bool SaveMysteryData(const MysteryData& info, int set) const;
    [[nodiscard]] bool SaveSTreeData(const S_TreeData& info, int set) const;

    // saveRoot / "Assets/Data/Stage/<A + set>/<stage>.txt"; nullopt when set lies outside 0..25 (no letter).
    [[nodiscard]] std::optional<std::filesystem::path> StageFilePath(int stage, int set) const;
    // saveRoot / "Assets/Data/Stage/<A + set>/Item/<name>.txt"; nullopt as above.
    [[nodiscard]] std::optional<std::filesystem::path> ItemFilePath(std::string_view name, int set) const;

    // A resource as a record: a packed one is unzipped with the password, a plain one is the JSON text itself.
    // T is Stage, MysteryData or S_TreeData; logs "error Load Data <path>: <why>" on failure.
    template <class T> [[nodiscard]] eng::Result<T, StageLoadError> LoadFromResourceZip(std::string_view path) const;
    // The same, but the record's defaults on any failure (logged).
    template <class T> [[nodiscard]] T LoadFromResource(std::string_view path) const;
    // The record's JSON written as the whole file; false when it cannot be written or serialised.
    template <class T> [[nodiscard]] static bool SaveToFile(const std::filesystem::path& file, const T& record);

    // JSON text of a record; nullopt when it holds an enumeration value without a name.
    template <class T> [[nodiscard]] static std::optional<std::string> Serialize(const T& record);
    // A record from JSON text, checked as LoadStage checks it.
    template <class T> [[nodiscard]] static eng::Result<T, StageLoadError> Deserialize(std::string_view text);

private:
    template <class T> [[nodiscard]] eng::Result<T, StageLoadError> LoadQuietly(std::string_view path) const;

    const eng::Resources* m_resources; // borrowed
    std::string m_zipCode;             // a secret: never logged
    std::filesystem::path m_saveRoot;
};

// Defined in DataManager.cpp for the three file records.
extern template eng::Result<Stage, StageLoadError> DataManager::LoadFromResourceZip<Stage>(std::string_view) const;
extern template Stage DataManager::LoadFromResource<Stage>(std::string_view) const;
extern template bool DataManager::SaveToFile<Stage>(const std::filesystem::path&, const Stage&);
extern template std::optional<std::string> DataManager::Serialize<Stage>(const Stage&);
extern template eng::Result<Stage, StageLoadError> DataManager::Deserialize<Stage>(std::string_view);
extern template eng::Result<MysteryData, StageLoadError>
    DataManager::LoadFromResourceZip<MysteryData>(std::string_view) const;
extern template MysteryData DataManager::LoadFromResource<MysteryData>(std::string_view) const;
extern template bool DataManager::SaveToFile<MysteryData>(const std::filesystem::path&, const MysteryData&);
extern template std::optional<std::string> DataManager::Serialize<MysteryData>(const MysteryData&);
extern template eng::Result<MysteryData, StageLoadError> DataManager::Deserialize<MysteryData>(std::string_view);
extern template eng::Result<S_TreeData, StageLoadError>
    DataManager::LoadFromResourceZip<S_TreeData>(std::string_view) const;
extern template S_TreeData DataManager::LoadFromResource<S_TreeData>(std::string_view) const;
extern template bool DataManager::SaveToFile<S_TreeData>(const std::filesystem::path&, const S_TreeData&);
extern template std::optional<std::string> DataManager::Serialize<S_TreeData>(const S_TreeData&);
extern template eng::Result<S_TreeData, StageLoadError> DataManager::Deserialize<S_TreeData>(std::string_view);

} // namespace m3

#pragma once
#include <filesystem>

#include <gtest/gtest.h>

#include "core/SecurityPlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "engine/storage/SqliteKeyValueStore.h"

namespace m3::test
{

// Leaves the data folder as a player who accepted the terms at an earlier start left it, for runs that are about
// something else than the first-start terms window.
inline void AcceptTerms(const std::filesystem::path& data)
{
    std::filesystem::create_directories(data);
    auto store = eng::SqliteKeyValueStore::Open(data / "m3.db", "game");
    const eng::Settings settings = eng::Settings::Load(M3_SOURCE_DIR "/assets/config/settings.json");
    const auto secrets = SecurityPlayerPrefs::Secrets::FromSettings(settings);
    ASSERT_TRUE(store && secrets);
    SecurityPlayerPrefs prefs(*store, *secrets);
    prefs.SetInt("GamePlayAgreement", 1);
    ASSERT_TRUE(prefs.Save());
}

} // namespace m3::test

#pragma once
#include <filesystem>

#include "engine/storage/SqliteKeyValueStore.h"
#include "services/LocalConsentSdk.h"

namespace m3::test
{

// Leaves in a data folder what an earlier run's "accept all" on the consent form left there, so that a start-up
// goes on without waiting for the form.
inline bool StoreAcceptedConsent(const std::filesystem::path& data)
{
    std::filesystem::create_directories(data);
    auto prefs = eng::SqliteKeyValueStore::Open(data / "m3.db", "platform_prefs");
    if (!prefs) return false;
    LocalConsentSdk sdk;
    sdk.prefs = prefs.get();
    LocalConsentSdk::Choices all;
    all.purposes.fill(true);
    all.features.fill(true);
    all.vendor = true;
    sdk.Store(all);
    return prefs->Flush();
}

} // namespace m3::test

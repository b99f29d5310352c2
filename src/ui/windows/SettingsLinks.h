#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/routine/Routine.h"

namespace m3
{

class IShellServices;

// What the settings, service and legal windows share: the configured addresses, the support mail and the
// sign-in that cloud saves and the game-services screens wait for.
namespace SettingsLinks
{

inline constexpr std::string_view kSupportMailKey = "supportmail";
inline constexpr std::string_view kPrivacyKey = "privacypolicy";
inline constexpr std::string_view kTermsKey = "termsofservice";
inline constexpr std::string_view kMoreGamesKey = "moregame_aos";
inline constexpr std::string_view kAppId = "com.example.m3"; // the store listing's identifier
inline constexpr std::string_view kProductName = "m3";       // the mail's subject
inline constexpr int kSignInWaits = 100;                     // one a second
inline constexpr std::string_view kSignInErrorText = "Could not sign in to the game services.\nPlease try again later.";

[[nodiscard]] IShellServices* Services(); // the running game's; null off the game scene
// The configs table's value of key; empty (logged) when the table or the key is missing.
[[nodiscard]] std::string Config(std::string_view key);
// Opens the configs table's address of key; a missing key or a refused address opens nothing.
void OpenConfigured(std::string_view key);
// The support mail: the address as configured, the subject and body escaped for the address.
[[nodiscard]] std::string SupportMail(std::string_view address, std::string_view productName,
                                      std::string_view appVersion, std::string_view deviceModel,
                                      std::string_view osText);
[[nodiscard]] std::string StoreLink(); // the store's details page of this game
[[nodiscard]] std::string AppVersion();
[[nodiscard]] std::string DeviceModel(); // the machine's kind ("x86_64 desktop")
[[nodiscard]] std::string OperatingSystem();

// Shows the loading circle, asks for the sign-in, then checks at once and after every further second: once
// signed in the circle goes and onSignedIn runs; after kSignInWaits checks the circle goes and a notice says the
// sign-in failed. Runs on the window manager, so it ends even when the window that asked is closed.
[[nodiscard]] eng::Routine SignInThen(IShellServices* services, std::function<void()> onSignedIn);
void StartSignIn(std::function<void()> onSignedIn); // SignInThen on the scene's window manager

} // namespace SettingsLinks
} // namespace m3

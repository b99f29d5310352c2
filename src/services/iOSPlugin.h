#pragma once
#include <string>
#include <string_view>

namespace m3
{

// Calls into the other mobile platform's native plug-in. That platform is not built, so each writes one log line
// and answers 0, false or the empty text.
namespace iOSPlugin
{
enum class BatteryStatus : int
{
    UIDeviceBatteryStateUnknown = 0,
    UIDeviceBatteryStateUnplugged = 1,
    UIDeviceBatteryStateCharging = 2,
    UIDeviceBatteryStateFull = 3
};

void ShowAlert(std::string_view title, std::string_view message);
void ShowAlertConfirmation(std::string_view title, std::string_view message, std::string_view callbackName);
void ShareMessage(std::string_view message, std::string_view url);
[[nodiscard]] BatteryStatus GetBatteryStatus();
[[nodiscard]] std::string GetBatteryLevel();
[[nodiscard]] std::string iCloudGetStringValue(std::string_view key);
bool iCloudSaveStringValue(std::string_view key, std::string_view value);
[[nodiscard]] int iCloudGetIntValue(std::string_view key);
bool iCloudSaveIntValue(std::string_view key, int value);
[[nodiscard]] bool iCloudGetBoolValue(std::string_view key);
bool iCloudSaveBoolValue(std::string_view key, bool value);
[[nodiscard]] int UserDefaultsGetIntValue(std::string_view key, int defaultValue);
[[nodiscard]] std::string UserDefaultsGetStringValue(std::string_view key, std::string_view defaultValue);
[[nodiscard]] float UserDefaultsGetFloatValue(std::string_view key, float defaultValue);
void UserDefaultsRemoveKey(std::string_view key);
} // namespace iOSPlugin

} // namespace m3

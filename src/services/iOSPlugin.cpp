/*
 * Answers each call with a fixed log text and a constant. The parameters are unnamed because
 * nothing reads them, and no state is kept, so a value that was saved cannot be read back.
 */
#include "services/iOSPlugin.h"

#include "engine/core/Log.h"

namespace m3::iOSPlugin
{
namespace
{

// Shared by all the calls below, so the log level and the "platform" tag are set in one place.
void NotSupported(std::string_view line) { eng::LogInfo("platform", line); }

} // namespace

void ShowAlert(std::string_view, std::string_view) { NotSupported("ShowAlert NOT_SUPPORTED"); }
void ShowAlertConfirmation(std::string_view, std::string_view, std::string_view)
{
    NotSupported("ShowAlertConfirmation NOT_SUPPORTED");
}
void ShareMessage(std::string_view, std::string_view) { NotSupported("ShareMessage NOT_SUPPORTED"); }
BatteryStatus GetBatteryStatus()
{
    NotSupported("GetBatteryStatus NOT_SUPPORTED");
    return BatteryStatus::UIDeviceBatteryStateUnknown;
}
std::string GetBatteryLevel()
{
    NotSupported("GetBatteryLevel NOT_SUPPORTED");
    // Empty rather than "0", so a caller that parses a number must expect no digits.
    return {};
}
std::string iCloudGetStringValue(std::string_view)
{
    NotSupported("iCloudGetStringValue NOT_SUPPORTED");
    return {};
}
bool iCloudSaveStringValue(std::string_view, std::string_view)
{
    NotSupported("_iCloudSaveStringValue NOT_SUPPORTED");
    // Tells the caller that nothing was stored.
    return false;
}
int iCloudGetIntValue(std::string_view)
{
    NotSupported("_iCloudGetIntValue NOT_SUPPORTED");
    return 0;
}
bool iCloudSaveIntValue(std::string_view, int)
{
    NotSupported("iCloudSaveIntValue NOT_SUPPORTED");
    return false;
}
bool iCloudGetBoolValue(std::string_view)
{
    NotSupported("iCloudGetBoolValue NOT_SUPPORTED");
    // A caller cannot tell this from a stored false.
    return false;
}
bool iCloudSaveBoolValue(std::string_view, bool)
{
    NotSupported("iCloudSaveBoolValue NOT_SUPPORTED");
    return false;
}
int UserDefaultsGetIntValue(std::string_view, int)
{
    NotSupported("_UserDefaultsGetIntValue NOT_SUPPORTED");
    // The caller's default is not used: with a default of 5 the answer is still 0. The text and
    // float versions do the same.
    return 0;
}
std::string UserDefaultsGetStringValue(std::string_view, std::string_view)
{
    NotSupported("_UserDefaultsGetStringValue NOT_SUPPORTED");
    return {};
}
float UserDefaultsGetFloatValue(std::string_view, float)
{
    NotSupported("_UserDefaultsGetFloatValue NOT_SUPPORTED");
    return 0.0f;
}
void UserDefaultsRemoveKey(std::string_view) { NotSupported("_UserDefaultsRemoveKey NOT_SUPPORTED"); }

} // namespace m3::iOSPlugin

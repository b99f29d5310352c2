/*
 * Gathers what several windows need for links, support mail and sign-in. Addresses come from the
 * configs table through Config and are opened by the running game's services, while SupportMail
 * only builds its text from the values passed in. StartSignIn puts the waiting routine on the
 * window manager, and the caller's work goes on in onSignedIn.
 */
#include "ui/windows/SettingsLinks.h"

#include <sys/utsname.h>

#include "core/GameManager.h"
#include "core/Loading.h"
#include "core/ShellServices.h"
#include "core/TableDataManager.h"
#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "m3/Version.h"
#include "ui/windows/NoticeWindow.h"
#include "ui/windows/WindowManager.h"

namespace m3::SettingsLinks
{

IShellServices* Services()
{
    GameManager* gm = GameManager::Instance();
    return gm ? gm->services : nullptr;
}

std::string Config(std::string_view key)
{
    const TableDataManager* tables = TableDataManager::Instance();
    std::optional<std::string> value = tables ? tables->GetConfigs(key) : std::nullopt;
    // An empty value is treated like a missing one, so callers need to test only for an empty
    // string.
    if (!value || value->empty())
    {
        eng::LogWarn("ui", "the configs table has no " + std::string(key));
        return {};
    }
    return *value;
}

void OpenConfigured(std::string_view key)
{
    const std::string url = Config(key);
    if (url.empty()) return;
    if (IShellServices* services = Services()) (void)services->OpenUrl(url);
}

std::string SupportMail(std::string_view address, std::string_view productName, std::string_view appVersion,
                        std::string_view deviceModel, std::string_view osText)
{
    std::string body = "Support Mail.\nApp Version: ";
    body += appVersion;
    body += "\nDevice Model : ";
    body += deviceModel;
    body += "\nDevice OS : ";
    body += osText;
    body += "\n\n";
    // Only the subject and the body are escaped: the address is the table's as it stands.
    return "mailto:" + std::string(address) + "?subject=" + eng::EscapeUrlComponent(productName) +
           "&body=" + eng::EscapeUrlComponent(body);
}

std::string StoreLink() { return std::string(eng::kStoreScheme) + "//details?id=" + std::string(kAppId); }

std::string AppVersion() { return M3_VERSION; }

std::string DeviceModel()
{
    utsname u{};
    if (uname(&u) != 0) return "desktop";
    return std::string(u.machine) + " desktop";
}

std::string OperatingSystem()
{
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

// The parameters are taken by value because the routine outlives the call: a reference could
// dangle after the first wait.
eng::Routine SignInThen(IShellServices* services, std::function<void()> onSignedIn)
{
    // Without services the routine ends quietly: no circle, no callback and no notice.
    if (!services) co_return;
    if (Loading* loading = Loading::Instance()) loading->SetShow(true);
    services->GameServicesLogin();
    // The checks fall at about 0, 1, 2 and so on up to 99 seconds. One more second passes after
    // the last check before the routine gives up.
    for (int wait = 0; wait < kSignInWaits; ++wait)
    {
        if (services->IsSignedIn())
        {
            // The circle is taken down before the callback, so whatever that opens starts without
            // it.
            if (Loading* loading = Loading::Instance()) loading->SetShow(false);
            if (onSignedIn) onSignedIn();
            co_return;
        }
        co_await eng::WaitSeconds{1.0f};
    }
    if (Loading* loading = Loading::Instance()) loading->SetShow(false);
    eng::LogInfo("ui", "the game-services sign-in did not succeed in time");
    if (WindowManager* wm = WindowManager::instance())
        if (auto* notice = wm->Open<NoticeWindow>(WindowIds::notice_window, true))
            notice->notice_setting(std::string(kSignInErrorText), nullptr);
}

void StartSignIn(std::function<void()> onSignedIn)
{
    WindowManager* wm = WindowManager::instance();
    // With no window manager nothing can run the routine, and onSignedIn is dropped uncalled.
    if (!wm) return;
    (void)wm->StartRoutine(SignInThen(Services(), std::move(onSignedIn)));
}

} // namespace m3::SettingsLinks

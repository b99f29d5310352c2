#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace m3
{

// Every pop-up of the game. The name of a value is also the name of its layout: "ui/<name>".
enum class WindowIds : int
{
    none = 0,
    ad_free_window = 1,
    agreement_window = 2,
    ad_reward_window = 3,
    daily_reward_window = 4,
    game_center_window = 5,
    game_continue_window = 6,
    game_info_window = 7,
    game_over_window = 8,
    game_quit_window = 9,
    game_result_window = 10,
    item_buy_window = 11,
    language_window = 12,
    mission_window = 13,
    animal_get_window = 14,  // no window uses it
    animal_list_window = 15, // no window uses it
    notice_window = 16,
    one_button_window = 17,
    option_window = 18,
    pause_window = 19,
    rate_window = 20,
    shop_window = 21,
    two_button_window = 22,
    reserves_coin_window = 23,
    consent_window = 24,
    achievements_window = 25, // the game services' achievements screen
    leaderboards_window = 26, // the game services' leaderboards screen
    store_window = 27,        // the sandbox store's purchase confirmation
    end = 28
};

inline constexpr std::array<std::pair<WindowIds, std::string_view>, 29> kWindowIdNames{{
    {WindowIds::none, "none"},
    {WindowIds::ad_free_window, "ad_free_window"},
    {WindowIds::agreement_window, "agreement_window"},
    {WindowIds::ad_reward_window, "ad_reward_window"},
    {WindowIds::daily_reward_window, "daily_reward_window"},
    {WindowIds::game_center_window, "game_center_window"},
    {WindowIds::game_continue_window, "game_continue_window"},
    {WindowIds::game_info_window, "game_info_window"},
    {WindowIds::game_over_window, "game_over_window"},
    {WindowIds::game_quit_window, "game_quit_window"},
    {WindowIds::game_result_window, "game_result_window"},
    {WindowIds::item_buy_window, "item_buy_window"},
    {WindowIds::language_window, "language_window"},
    {WindowIds::mission_window, "mission_window"},
    {WindowIds::animal_get_window, "animal_get_window"},
    {WindowIds::animal_list_window, "animal_list_window"},
    {WindowIds::notice_window, "notice_window"},
    {WindowIds::one_button_window, "one_button_window"},
    {WindowIds::option_window, "option_window"},
    {WindowIds::pause_window, "pause_window"},
    {WindowIds::rate_window, "rate_window"},
    {WindowIds::shop_window, "shop_window"},
    {WindowIds::two_button_window, "two_button_window"},
    {WindowIds::reserves_coin_window, "reserves_coin_window"},
    {WindowIds::consent_window, "consent_window"},
    {WindowIds::achievements_window, "achievements_window"},
    {WindowIds::leaderboards_window, "leaderboards_window"},
    {WindowIds::store_window, "store_window"},
    {WindowIds::end, "end"},
}};

// The enumeration name of an id; empty for a value outside the list.
[[nodiscard]] constexpr std::string_view WindowIdName(WindowIds id)
{
    for (auto [value, text] : kWindowIdNames)
        if (value == id) return text;
    return {};
}

[[nodiscard]] constexpr std::optional<WindowIds> WindowIdFromName(std::string_view name)
{
    for (auto [value, text] : kWindowIdNames)
        if (text == name) return value;
    return std::nullopt;
}

// The registry's key comparer: ids are equal by their integer values and hash as them.
struct WindowIdComparer
{
    [[nodiscard]] bool operator()(WindowIds a, WindowIds b) const { return static_cast<int>(a) == static_cast<int>(b); }
    [[nodiscard]] std::size_t operator()(WindowIds id) const { return std::hash<int>{}(static_cast<int>(id)); }
};

} // namespace m3

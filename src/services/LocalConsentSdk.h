#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "services/FrameDelayedCalls.h"
#include "services/TcfString.h"

namespace eng
{
class IKeyValueStore;
class Object;
class Settings;
} // namespace eng

namespace m3
{

// The consent tool of the desktop build. It decides where the law asks for consent (the geography is a setting),
// draws its own consent form (the purposes, the ad network as the one vendor, accept all, reject all and save
// choices) and writes the player's answer as the TCF v2 standard defines it: a core consent string and the
// IABTCF_ values derived from it, in the platform's default shared preferences. Its own status lives there too.
// Answers come on a later frame, as a phone's consent SDK gives them.
class LocalConsentSdk final : public eng::ComponentT<LocalConsentSdk>
{
public:
    using Done = std::function<void(const std::optional<std::string>& error)>; // nullopt: no error

    enum class ConsentStatus : std::uint8_t
    {
        Unknown,
        NotRequired,
        Required,
        Obtained
    };

    struct Config
    {
        bool inEea = true; // "consentGeography": "EEA" (default) or "other"
        int answerDelayFrames = 3;
        bool failUpdate = false; // "consentFailUpdate": the information update reports an error
        bool failForm = false;   // "consentFailForm": every form reports an error when dismissed
        bool refuseAds = false;  // "consentRefuseAds": whatever the answer, ads may not be requested
        int cmpId = 1;           // "consentCmpId"
        int cmpVersion = 1;
        int vendorListVersion = 1; // "consentVendorListVersion"
        std::string publisherCC = "AA";
        std::string language = "EN";
        [[nodiscard]] static Config FromSettings(const eng::Settings& settings);
    };

    static constexpr int kPurposeCount = 11;
    static constexpr int kSpecialFeatureCount = 2;

    Config config;
    eng::IKeyValueStore* prefs = nullptr;         // borrowed: the default shared preferences; null: none
    std::function<std::int64_t()> nowDeciseconds; // the wall clock; empty: 0
    std::vector<std::string> requests;            // what it was asked, in order

    // The form's layout (borrowed): "Form" with rows ConsentPurpose1.., ConsentFeature1.., ConsentVendor (each a
    // button with a "Box/On" mark) and the buttons ConsentAcceptAll, ConsentRejectAll and ConsentSave.
    void SetForm(eng::Object* root);

    // underAgeOfConsent and the debug geography as a consent request's parameters.
    void RequestConsentInfoUpdate(bool underAgeOfConsent, bool debugGeographyEea, Done done);
    [[nodiscard]] bool IsConsentFormAvailable() const;
    void LoadAndShowConsentFormIfRequired(Done onDismissed);
    void ShowPrivacyOptionsForm(Done onDismissed);
    [[nodiscard]] bool CanRequestAds() const;
    void Reset(); // forgets the stored status (test devices only)
    [[nodiscard]] ConsentStatus Status() const;
    [[nodiscard]] bool IsFormShown() const { return m_onDismissed != nullptr; }

    // The player's answers, also what the buttons do.
    void AcceptAll();
    void RejectAll();
    void SaveChoices();
    void Toggle(const std::string& row); // flips one row of the form

    // The consent string and values for these choices, written to the preferences.
    struct Choices
    {
        std::array<bool, kPurposeCount> purposes{};
        std::array<bool, kSpecialFeatureCount> features{};
        bool vendor = false;
    };
    [[nodiscard]] TcfCore CoreFor(const Choices& choices) const;
    void Store(const Choices& choices);

    void Update(const eng::FrameTime&) override;

private:
    void Later(std::function<void()> fn);
    void OpenForm(Done onDismissed);
    void Answer(const Choices& choices);
    void RefreshMarks();
    [[nodiscard]] Choices StoredChoices() const;

    FrameDelayedCalls m_later;
    eng::Object* m_form = nullptr;
    Choices m_choices;
    Done m_onDismissed;
    bool m_debugEea = false;
};

} // namespace m3

#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace eng
{
class UiText;
}

namespace m3
{

// A label whose text is the localised text TextIndex in the current language. While the object is active it
// listens on ChangeCall, which the language window fires after a switch; labels of hidden windows read their
// text again when next shown.
class TextLocalization final : public eng::ComponentT<TextLocalization>
{
public:
    TextLocalization() = default;
    TextLocalization(const TextLocalization& other); // a copy is not listening yet
    TextLocalization& operator=(const TextLocalization&) = delete;
    ~TextLocalization() override;

    eng::UiText* m_text = nullptr; // the label; the object's own when unset (borrowed)
    int TextIndex = 0;             // text id

    // Fired after the language changed: every active localised label reads its text and font again.
    [[nodiscard]] static eng::Event<>& ChangeCall();

    void Change(); // the text again, then the font of a FontManager on the object
    [[nodiscard]] bool IsListening() const { return m_token != 0; }

    void OnActivated() override;
    void OnDeactivated() override;

private:
    void SetText();
    void StopListening();

    eng::Event<>::Token m_token = 0;
};

} // namespace m3

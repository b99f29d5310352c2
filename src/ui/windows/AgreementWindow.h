#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "ui/windows/BackBaseWindow.h"

namespace m3
{

// The terms to accept at the first start: the privacy and terms texts with a button to each page. OK stores the
// acceptance and lets start-up go on; Cancel quits. The back key does nothing.
class AgreementWindow final : public eng::ComponentT<AgreementWindow, BackBaseWindow>
{
public:
    static constexpr int kPrivacyTitle = 239;
    static constexpr int kTermsTitle = 240;
    static constexpr int kPrivacyText = 241;
    static constexpr int kTermsText = 242;
    static constexpr int kLinkText = 243;
    static constexpr int kOkText = 423;
    static constexpr int kCancelText = 404;

    eng::Event<> OnComplete;

    AgreementWindow() = default;
    AgreementWindow(const AgreementWindow& other) : eng::ComponentT<AgreementWindow, BackBaseWindow>(other) {}

    void OnCreated() override;
    void OnInit() override;
    void BackButtonClick() override {}

    void SetUI(std::function<void()> onComplete); // kept unless empty
    void OnClickOk();
    void OnClickCancel();

private:
    std::function<void()> m_onComplete;
};

} // namespace m3

/*
 * Holds what the windows share: the one-shot open and close calls, closing with or without an
 * animation, text lookup, and access to layout parts. Close hands the window to the manager,
 * directly or once the closing animation ends. The part getters return null for what the layout
 * lacks, so callers test before use.
 */
#include "ui/windows/BaseWindow.h"

#include "core/TableDataManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/widgets/IAniWindow.h"
#include "ui/windows/WindowManager.h"

namespace m3
{

namespace
{
// Runs a one-shot call: it is cleared before it runs, so it may set itself again.
void RunOnce(std::function<void()>& call)
{
    if (!call) return;
    std::function<void()> run = std::move(call);
    call = nullptr;
    run();
}
} // namespace

void BaseWindow::OnActivated()
{
    m_closing = false;
    RunOnce(OpenCall);
    // Only a window that locks board touches can change the lock, so others skip the refresh here
    // and in OnDeactivated.
    if (m_manager && LocksBoardTouch()) m_manager->RefreshTouchLock();
}

void BaseWindow::OnDeactivated()
{
    m_closing = false;
    RunOnce(CloseCall);
    if (m_manager && LocksBoardTouch()) m_manager->RefreshTouchLock();
}

void BaseWindow::Close()
{
    // While the closing animation plays, further calls are ignored, so it is not started twice.
    if (m_closing) return;
    WindowManager* manager = m_manager ? m_manager : WindowManager::instance();
    if (!manager) return;
    if (auto* ani = GetObject().Get<IAniWindow>())
    {
        m_closing = true;
        // Subscribed before CloseAni starts, so an animation that ends at once is still heard. The
        // manager gets the window only at that end.
        ani->EndAniCall.Subscribe(
            [this, manager]
            {
                m_closing = false;
                manager->Close(this);
            });
        ani->CloseAni();
        return;
    }
    manager->Close(this);
}

std::string BaseWindow::Localize(int id) const
{
    // The manager's lookup goes first; a window without one reads the table directly, and without
    // a table the text is empty.
    if (m_manager) return m_manager->LocalizeText(id);
    const TableDataManager* tables = TableDataManager::Instance();
    return tables ? tables->GetLocalizeText(id) : std::string();
}

eng::Object* BaseWindow::Part(std::string_view path) const
{
    eng::Object* o = GetObject().FindChild(path);
    if (!o) eng::LogWarn("ui", GetObject().Name() + ": the layout has no " + std::string(path));
    return o;
}

eng::UiText* BaseWindow::TextPart(std::string_view path) const
{
    eng::Object* o = Part(path);
    return o ? o->Get<eng::UiText>() : nullptr;
}

eng::UiImage* BaseWindow::ImagePart(std::string_view path) const
{
    eng::Object* o = Part(path);
    return o ? o->Get<eng::UiImage>() : nullptr;
}

void BaseWindow::BindButton(std::string_view path, std::function<void()> onClick) const
{
    eng::Object* o = Part(path);
    eng::Button* button = o ? o->Get<eng::Button>() : nullptr;
    if (!button)
    {
        // A missing object was already reported by Part, so only an object without a button is
        // logged here. In both cases the handler is dropped.
        if (o) eng::LogWarn("ui", GetObject().Name() + ": " + std::string(path) + " is not a button");
        return;
    }
    // This adds a handler, which is why windows bind in OnCreated and not in OnInit, where
    // handlers could pile up with each opening.
    button->onClick.Subscribe(std::move(onClick));
}

} // namespace m3

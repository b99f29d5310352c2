#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace eng
{
class Object;
class UiImage;
class UiText;
} // namespace eng

namespace m3
{

class WindowManager;

// The component on the root object of every window layout. Windows are loaded once, then shown and hidden by the
// window manager; they are never destroyed.
class BaseWindow : public eng::Component
{
public:
    std::function<void()> OpenCall;  // run once when the window object becomes active, then cleared
    std::function<void()> CloseCall; // run once when it becomes inactive, then cleared; set just before closing

    BaseWindow() = default;
    BaseWindow(const BaseWindow& other) : eng::Component(other) {} // calls and the manager are not copied

    virtual void OnInit() = 0;     // on every open, after the window is shown
    void OnActivated() override;   // runs OpenCall; subclasses that override call this first
    void OnDeactivated() override; // runs CloseCall; subclasses that override call this first
    // Whether the board takes no touches while this window is shown in a stage.
    [[nodiscard]] virtual bool LocksBoardTouch() const { return false; }

    // How windows close themselves (their buttons): through the close animation when the window has one, else
    // at once. A second call while the animation runs does nothing.
    void Close();

    [[nodiscard]] WindowManager* Manager() const { return m_manager; } // the manager that loaded it; may be null
    void SetManager(WindowManager* manager) { m_manager = manager; }
    [[nodiscard]] bool IsClosing() const { return m_closing; } // a close animation is running

protected:
    [[nodiscard]] std::string Localize(int id) const; // the text of that id in the chosen language
    // Parts of the layout by path below the window's root ("Panel/Title"); null (logged) when missing.
    [[nodiscard]] eng::Object* Part(std::string_view path) const;
    [[nodiscard]] eng::UiText* TextPart(std::string_view path) const;
    [[nodiscard]] eng::UiImage* ImagePart(std::string_view path) const;
    // Calls onClick when the button at path is clicked (logged when there is none).
    void BindButton(std::string_view path, std::function<void()> onClick) const;

private:
    WindowManager* m_manager = nullptr;
    bool m_closing = false;
};

} // namespace m3

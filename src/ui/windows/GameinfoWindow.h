#pragma once
#include <vector>

#include "ui/windows/BackBaseWindow.h"

namespace eng
{
class Object;
}

namespace m3
{

// How to play: a few pages with a picture and a text each, turned by the next button; the last page's next
// button closes the window.
class GameinfoWindow final : public eng::ComponentT<GameinfoWindow, BackBaseWindow>
{
public:
    static constexpr int kTitleText = 21;
    static constexpr int kNextText = 23;
    static constexpr int kFirstPageText = 25; // page i reads text 25 + i

    std::vector<eng::Object*> m_infoPage; // the pages in order (borrowed), found as "Panel/Page0", "Panel/Page1"...
    int nowpage = 0;

    GameinfoWindow() = default;
    GameinfoWindow(const GameinfoWindow& other) : eng::ComponentT<GameinfoWindow, BackBaseWindow>(other) {}

    void OnCreated() override;
    void OnInit() override;
    void BackButtonClick() override { Close(); }

    void NextPage();

private:
    void ShowPage(int page);
};

} // namespace m3

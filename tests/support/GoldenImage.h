#pragma once
// Compares a screenshot drawn headless with a golden PNG under tests/fixtures/, pixel for pixel with a small
// tolerance for antialiased edges. With M3_UPDATE_GOLDEN=1 in the environment the screenshot replaces the golden
// image instead (look at it before committing it).
#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace m3::test
{

// An RGBA copy of a PNG file.
class Png
{
public:
    explicit Png(const std::filesystem::path& file)
    {
        if (SDL_Surface* raw = IMG_Load(file.string().c_str()))
        {
            m_surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Png()
    {
        if (m_surface) SDL_FreeSurface(m_surface);
    }
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;
    [[nodiscard]] bool IsLoaded() const { return m_surface != nullptr; }
    [[nodiscard]] int Width() const { return m_surface->w; }
    [[nodiscard]] int Height() const { return m_surface->h; }
    [[nodiscard]] const Uint8* At(int x, int y) const
    {
        return static_cast<const Uint8*>(m_surface->pixels) + y * m_surface->pitch + x * 4;
    }

private:
    SDL_Surface* m_surface = nullptr;
};

struct GoldenTolerance
{
    int channel = 24;              // antialiased edges may differ a little between library builds
    double differentShare = 0.002; // ... on a small share of the pixels
};

// True when the update switch is on (the caller then skips its comparison).
[[nodiscard]] inline bool UpdateGolden(const std::filesystem::path& shot, const std::filesystem::path& golden)
{
    const char* update = std::getenv("M3_UPDATE_GOLDEN");
    if (!update || std::string(update) != "1") return false;
    std::filesystem::create_directories(golden.parent_path());
    std::filesystem::copy_file(shot, golden, std::filesystem::copy_options::overwrite_existing);
    return true;
}

[[nodiscard]] inline ::testing::AssertionResult
MatchesGolden(const std::filesystem::path& shot, const std::filesystem::path& golden, GoldenTolerance tolerance = {})
{
    const Png expected(golden);
    if (!expected.IsLoaded())
        return ::testing::AssertionFailure() << "no golden image " << golden << "; make it with M3_UPDATE_GOLDEN=1";
    const Png now(shot);
    if (!now.IsLoaded()) return ::testing::AssertionFailure() << "no screenshot " << shot;
    if (now.Width() != expected.Width() || now.Height() != expected.Height())
        return ::testing::AssertionFailure() << "size " << now.Width() << "x" << now.Height() << ", golden "
                                             << expected.Width() << "x" << expected.Height();
    long different = 0;
    int worst = 0;
    for (int y = 0; y < now.Height(); ++y)
        for (int x = 0; x < now.Width(); ++x)
        {
            const Uint8* a = now.At(x, y);
            const Uint8* b = expected.At(x, y);
            int d = 0;
            for (int c = 0; c < 4; ++c)
                d = std::max(d, std::abs(static_cast<int>(a[c]) - static_cast<int>(b[c])));
            worst = std::max(worst, d);
            if (d > tolerance.channel) ++different;
        }
    const double share = static_cast<double>(different) / (now.Width() * now.Height());
    if (share <= tolerance.differentShare) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << different << " pixels differ by more than " << tolerance.channel
                                         << " (worst " << worst << "); see " << shot;
}

} // namespace m3::test

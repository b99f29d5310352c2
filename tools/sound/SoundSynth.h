#pragma once
#include <cstddef>
#include <vector>

namespace m3
{

struct SoundRecipe;

// Renders a recipe to mono samples in [-1, 1] at the recipe's rate. Deterministic: noise comes from our own
// seeded generator, so the same recipe always gives the same samples.
class SoundSynth
{
public:
    [[nodiscard]] static std::vector<float> Render(const SoundRecipe& recipe);
    // Seconds the recipe renders to (its length, or the end of its last sound and echo).
    [[nodiscard]] static double Length(const SoundRecipe& recipe);
};

} // namespace m3

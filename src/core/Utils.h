// Random selection helpers shared by the spawner, the drops and the buff screens; all draws come
// from the running engine's seeded generator.
#pragma once
#include <span>
#include <vector>

namespace corvane {

class Utils {
public:
    // `count` distinct integers from 0 to total - 1 in random order (a partial shuffle).
    // Throws std::invalid_argument when count is negative or larger than total.
    static std::vector<int> GetRandomSequence(int total, int count);

    // An index drawn with chance proportional to its weight: u from [0, 1]; the first index whose
    // running total is strictly greater than u * sum (single precision).
    // Never returns an unusable index: when no index qualifies (u exactly 1, or rounding at the top
    // end) the result is the last index with a positive weight; with no positive weight at all (an
    // empty list, all zeros) it throws std::invalid_argument, naming the weights.
    static int weightedRandomSelection(std::span<const int> weights);
    // The same choice for a given draw u (in [0, 1]).
    static int weightedRandomSelection(std::span<const int> weights, float u);

    // Up to `count` distinct indices drawn by weight, in draw order: each draw is the single weighted
    // choice over the weights left, after which the drawn weight counts as 0. An index of weight 0
    // is never drawn, so fewer than `count` come back when fewer have a positive weight.
    static std::vector<int> weightedRandomSelectionArray(std::span<const int> weights, int count);
};

}  // namespace corvane

// The random helpers: distinct sequences, weighted choices and their edges (u at the top end, zero
// and empty weights), draws of several distinct indices.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include "core/TestWorld.h"
#include "core/Utils.h"

using corvane::Utils;

namespace {

// The random helpers are checked in two ways: by properties that hold for any draw, and by
// replaying the draws. A replay test builds a second platform::Random from the fixture's seed and
// works through the expected algorithm by hand, which makes the number, order and bounds of the
// draws part of what is tested. It therefore needs the world freshly seeded and nothing else
// drawing before the helper runs.
class UtilsTest : public ::testing::Test {
protected:
    corvane::testkit::TestWorld world{2024};
};

TEST_F(UtilsTest, RandomSequenceGivesDistinctValuesInRange) {
    // Counts run from 0, which gives an empty result, up to the total, where each value appears
    // once.
    for (int total : {1, 2, 6, 10})
        for (int count = 0; count <= total; ++count) {
            auto seq = Utils::GetRandomSequence(total, count);
            ASSERT_EQ(seq.size(), size_t(count));
            std::set<int> distinct(seq.begin(), seq.end());
            EXPECT_EQ(distinct.size(), size_t(count)) << total << "/" << count;
            for (int v : seq) EXPECT_TRUE(v >= 0 && v < total);
        }
    EXPECT_THROW(Utils::GetRandomSequence(2, 3), std::invalid_argument);
    EXPECT_THROW(Utils::GetRandomSequence(2, -1), std::invalid_argument);
}

TEST_F(UtilsTest, RandomSequenceFollowsThePartialShuffle) {
    // Same seed, same draws: replay the draws by hand.
    corvane::platform::Random replay(2024);
    std::vector<int> work{0, 1, 2, 3, 4, 5};
    std::vector<int> expected;
    for (int i = 0; i < 2; ++i) {
        // The upper bound is exclusive: pass i picks among the 6 - i values still unused.
        int j = replay.Range(0, 6 - i);
        expected.push_back(work[size_t(j)]);
        // The last unused value fills the gap. If j is 1 in the first pass, the second chooses
        // from 0 5 2 3 4.
        work[size_t(j)] = work[size_t(6 - i - 1)];
    }
    EXPECT_EQ(Utils::GetRandomSequence(6, 2), expected);
}

TEST_F(UtilsTest, WeightedChoiceFollowsTheWeights) {
    const std::vector<int> weights{0, 10, 0, 30};
    std::map<int, int> hits;
    for (int i = 0; i < 4000; ++i) ++hits[Utils::weightedRandomSelection(weights)];
    EXPECT_EQ(hits.count(0), 0u);
    EXPECT_EQ(hits.count(2), 0u);
    // 30 of a total of 40 is 0.75. The standard deviation over 4000 draws is about 0.007, so 0.04
    // leaves ample room.
    EXPECT_NEAR(hits[3] / 4000.0, 0.75, 0.04);
}

TEST_F(UtilsTest, WeightedChoiceNeverReturnsAnUnusableIndex) {
    struct Case {
        std::vector<int> weights;
        // Takes the place of the random draw. For {3, -4, 2} and 0.99 the sum is 5 and the target
        // 4.95; the running sums 3, 3, 5 first exceed it at index 2.
        float u;
        int expected;
    };
    const Case cases[] = {
        {{5, 5, 0}, 0.0f, 0},
        {{5, 5, 0}, 0.5f, 1},   // 5 is not strictly less than 5: the next index
        {{5, 5, 0}, 1.0f, 1},   // nothing strictly above u * sum: the last positive weight
        {{0, 0, 7}, 1.0f, 2},
        {{7, 0, 0}, 1.0f, 0},
        {{-4, 3}, 0.0f, 1},     // a negative weight counts as 0
        {{3, -4, 2}, 0.99f, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utils::weightedRandomSelection(c.weights, c.u), c.expected) << "u=" << c.u;
    // With no positive weight there is no valid index to return, so empty and all-zero lists both
    // throw.
    EXPECT_THROW(Utils::weightedRandomSelection(std::vector<int>{}), std::invalid_argument);
    EXPECT_THROW(Utils::weightedRandomSelection(std::vector<int>{0, 0}, 0.3f), std::invalid_argument);
}

TEST_F(UtilsTest, WeightedArrayDrawsDistinctPositiveIndicesInDrawOrder) {
    const std::vector<int> weights{3, 0, 5, 1, 2};
    for (int n = 0; n < 300; ++n) {
        auto picks = Utils::weightedRandomSelectionArray(weights, 3);
        ASSERT_EQ(picks.size(), 3u);
        std::set<int> distinct(picks.begin(), picks.end());
        EXPECT_EQ(distinct.size(), 3u);
        EXPECT_EQ(distinct.count(1), 0u);
    }
    // Fewer positive weights than asked: only those come back, never a zero-weight index.
    auto few = Utils::weightedRandomSelectionArray(std::vector<int>{0, 4, 0, 9}, 3);
    // The order of the picks depends on the draws, so they are sorted before the comparison.
    std::sort(few.begin(), few.end());
    EXPECT_EQ(few, (std::vector<int>{1, 3}));
    EXPECT_TRUE(Utils::weightedRandomSelectionArray(std::vector<int>{}, 2).empty());
}

TEST_F(UtilsTest, WeightedArrayReplaysTheDrawByHand) {
    const std::vector<int> weights{4, 1, 3, 2};
    corvane::platform::Random replay(2024);
    std::vector<int> w = weights;
    std::vector<int> expected;
    for (int k = 0; k < 2; ++k) {
        int total = 0;
        for (int x : w) total += x;
        float target = replay.Value() * float(total);
        int running = 0;
        for (size_t i = 0; i < w.size(); ++i) {
            running += w[i];
            // Strictly less, so even a target of 0 passes over a leading entry whose weight is 0.
            if (target < float(running)) {
                expected.push_back(int(i));
                // Prevents a repeat and also shrinks the next total: once index 0 is drawn, it
                // falls from 10 to 6.
                w[i] = 0;
                break;
            }
        }
    }
    EXPECT_EQ(Utils::weightedRandomSelectionArray(weights, 2), expected);
}

}  // namespace

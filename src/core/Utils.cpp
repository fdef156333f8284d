/*
 * Draws without repeats and by weight. The weighted functions share one walk over running totals,
 * with the last positive index as the fallback when the walk finds nothing; the array version
 * repeats that choice on a shrinking copy of the weights.
 */
#include "core/Utils.h"

#include <stdexcept>
#include <string>

#include "platform/Engine.h"

namespace corvane {

namespace {

std::string Describe(std::span<const int> weights) {
    std::string s = "[";
    for (size_t i = 0; i < weights.size(); ++i) {
        if (i) s += ", ";
        s += std::to_string(weights[i]);
    }
    return s + "]";
}

// A negative weight is bad data; it counts as 0 so it can never be drawn or shift the others.
long long Weight(int w) { return w > 0 ? w : 0; }

// The weighted walk over `weights`: -1 when nothing qualifies.
int Walk(std::span<const int> weights, float u) {
    // Summed in long long, so large int weights do not overflow the total.
    long long sum = 0;
    for (int w : weights) sum += Weight(w);
    const float target = u * float(sum);
    long long running = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        running += Weight(weights[i]);
        // Strictly less, so zero weights are passed over even at u = 0. With weights {0, 3, 1}, u
        // = 0 gives index 1, and u = 0.75 gives target 3, which 3 does not exceed but 4 does:
        // index 2.
        if (target < float(running)) return int(i);
    }
    return -1;
}

int LastPositive(std::span<const int> weights) {
    for (size_t i = weights.size(); i-- > 0;)
        if (weights[i] > 0) return int(i);
    return -1;
}

}  // namespace

std::vector<int> Utils::GetRandomSequence(int total, int count) {
    // Also rejects a negative total, as a count of 0 or more is then larger than it.
    if (count < 0 || count > total)
        throw std::invalid_argument("GetRandomSequence: cannot draw " + std::to_string(count) +
                                    " distinct values from " + std::to_string(total));
    auto& random = platform::Engine::Get().random();
    std::vector<int> work(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i) work[size_t(i)] = i;
    std::vector<int> out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int j = random.Range(0, total - i);
        out[size_t(i)] = work[size_t(j)];
        // Fills the drawn slot with the last value still in play. With total 5 and j = 2 first,
        // slot 2 becomes 4 and the next draw covers 0, 1, 4, 3.
        work[size_t(j)] = work[size_t(total - i - 1)];
    }
    return out;
}

int Utils::weightedRandomSelection(std::span<const int> weights) {
    return weightedRandomSelection(weights, platform::Engine::Get().random().Value());
}

int Utils::weightedRandomSelection(std::span<const int> weights, float u) {
    int index = Walk(weights, u);
    if (index < 0) index = LastPositive(weights);
    if (index < 0)
        throw std::invalid_argument("weightedRandomSelection: no positive weight in " + Describe(weights));
    return index;
}

std::vector<int> Utils::weightedRandomSelectionArray(std::span<const int> weights, int count) {
    std::vector<int> left(weights.begin(), weights.end());
    std::vector<int> out;
    auto& random = platform::Engine::Get().random();
    for (int k = 0; k < count; ++k) {
        // Stops before drawing when nothing is left, which also guarantees a valid index below.
        if (LastPositive(left) < 0) break;
        const float r = random.Value();
        int index = Walk(left, r);
        if (index < 0) index = LastPositive(left);
        out.push_back(index);
        // Zeroed rather than erased, so later indices still refer to the caller's list.
        left[size_t(index)] = 0;
    }
    return out;
}

}  // namespace corvane

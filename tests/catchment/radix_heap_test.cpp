// The radix heap of the priority flood: float keys in order, and the smallest key first while
// keys pushed never fall below the last one taken.
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "catchment/radix_heap.h"

namespace kelvara {
namespace {

TEST(RadixHeap, FloatKeysKeepTheirOrder)
{
    const std::vector<float> ascending{-std::numeric_limits<float>::infinity(), -1e30F, -32768, -1, -1e-30F, -0.0F,
                                       0.0F, 1e-30F, 1, 2.5F, 8848, 1e30F, std::numeric_limits<float>::infinity()};
    for (std::size_t i = 1; i < ascending.size(); ++i)
        EXPECT_LT(orderedKey(ascending[i - 1]), orderedKey(ascending[i])) << ascending[i];
}

// Keys pushed while popping, each at or above the last key taken, as a flood pushes its neighbours.
TEST(RadixHeap, TakesTheSmallestKeyFirst)
{
    std::mt19937 random(2026);
    std::uniform_real_distribution<float> rise(0, 50);
    RadixHeap heap;
    std::vector<float> keyOf;
    for (int seed = 0; seed < 200; ++seed) {
        keyOf.push_back(rise(random) - 25);
        heap.push(orderedKey(keyOf.back()), static_cast<std::uint32_t>(keyOf.size() - 1));
    }
    float last = -std::numeric_limits<float>::infinity();
    int taken = 0;
    while (!heap.empty()) {
        const float key = keyOf[heap.pop()];
        ASSERT_GE(key, last);
        last = key;
        ++taken;
        for (int more = 0; more < 2 && keyOf.size() < 5000; ++more) {
            keyOf.push_back(last + (more == 0 ? 0 : rise(random)));
            heap.push(orderedKey(keyOf.back()), static_cast<std::uint32_t>(keyOf.size() - 1));
        }
    }
    EXPECT_EQ(taken, 5000);
}

}  // namespace
}  // namespace kelvara

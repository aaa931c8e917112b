/*
 * Checks roundHalfToEven: exact halves go to the even neighbour, as 2.5 to 2 and 3.5 to 4, while
 * values just off the half round to the nearer whole number.
 */
#include <gtest/gtest.h>

#include "plots/rounding.h"

namespace kelvara {
namespace {

TEST(RoundHalfToEven, HalvesGoToTheEvenNeighbour)
{
    const std::pair<double, double> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {32.5, 32}, {33.5, 34},
        {2.4999999, 2}, {2.5000001, 3}, {-0.5, -0}, {-1.5, -2}, {-2.5, -2}, {0.9, 1}, {74.2125, 74}, {7, 7}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(roundHalfToEven(value), expected) << value;
}

}  // namespace
}  // namespace kelvara

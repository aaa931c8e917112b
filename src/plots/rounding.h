#pragma once

namespace kelvara {

// The whole number nearest to value; an exact half goes to the even neighbour (2.5 -> 2,
// 3.5 -> 4), as the pen widths and the elevation axis round.
[[nodiscard]] double roundHalfToEven(double value);

}  // namespace kelvara

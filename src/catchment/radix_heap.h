#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace kelvara {

// A float as a whole number of the same order, so that elevations can be radix keys.
[[nodiscard]] constexpr std::uint32_t orderedKey(float value)
{
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return (bits & 0x80000000U) != 0 ? ~bits : bits | 0x80000000U;
}

// A min-priority queue of cells for keys that never fall below the last key taken, as in a priority
// flood (a radix heap: Ahuja, Mehlhorn, Orlin and Tarjan 1990). Bucket b holds the cells whose key
// first differs from the last key taken in bit b - 1 (bucket 0: the same key); taking from an
// empty bucket 0 spreads the lowest non-empty bucket over the lower ones. Much cheaper than a
// binary heap for the millions of cells of a DEM.
class RadixHeap {
public:
    struct Entry {
        std::uint32_t key;
        std::uint32_t cell;
    };

    void push(std::uint32_t key, std::uint32_t cell)
    {
        m_buckets[bucketOf(key)].push_back({key, cell});
        ++m_size;
    }

    [[nodiscard]] bool empty() const { return m_size == 0; }

    // The cell of the smallest key; the queue must not be empty.
    std::uint32_t pop()
    {
        if (m_buckets[0].empty()) {
            std::size_t lowest = 1;
            while (m_buckets[lowest].empty())
                ++lowest;
            std::vector<Entry>& spread = m_buckets[lowest];
            m_last = spread.front().key;
            for (const Entry& entry : spread)
                m_last = std::min(m_last, entry.key);
            for (const Entry& entry : spread)
                m_buckets[bucketOf(entry.key)].push_back(entry);
            spread.clear();
        }
        const std::uint32_t cell = m_buckets[0].back().cell;
        m_buckets[0].pop_back();
        --m_size;
        return cell;
    }

private:
    [[nodiscard]] std::size_t bucketOf(std::uint32_t key) const
    {
        return key == m_last ? 0 : static_cast<std::size_t>(32 - std::countl_zero(key ^ m_last));
    }

    std::array<std::vector<Entry>, 33> m_buckets{};
    std::uint32_t m_last = 0;
    std::size_t m_size = 0;
};

}  // namespace kelvara

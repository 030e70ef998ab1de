#pragma once
// The demo's own pseudo-random generator (SplitMix64): the same seed gives the same data with
// every compiler and library, which std:: distributions do not promise.
#include <cstdint>

namespace morva::demo {

class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= result < n (n > 0); the slight modulo bias does not matter for demo data.
    std::int64_t below(std::int64_t n) { return std::int64_t(next() % std::uint64_t(n)); }
    // lo <= result <= hi
    std::int64_t between(std::int64_t lo, std::int64_t hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T, std::size_t N>
    const T& pick(const T (&items)[N]) { return items[below(std::int64_t(N))]; }

private:
    std::uint64_t m_state;
};

} // namespace morva::demo

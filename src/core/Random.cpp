/*
 * Draws integers from one shared Mersenne Twister, which starts from its default seed and so
 * repeats its sequence until a seeding call.
 */
#include "Random.h"

#include <chrono>
#include <random>

namespace {

std::mt19937 &Engine()
{
    static std::mt19937 engine;
    return engine;
}

} // namespace

void Randomize()
{
    Engine().seed(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
}

void SetRandomSeed(unsigned seed)
{
    Engine().seed(seed);
}

int Random(int range)
{
    // `range` must be at least 1; Random(6) gives 0 to 5.
    return std::uniform_int_distribution<int>(0, range - 1)(Engine());
}

#pragma once

// The program's pseudo-random numbers. Randomize seeds them from the clock, once at start.
void Randomize();
// Starts a known sequence instead.
void SetRandomSeed(unsigned seed);
// An integer from 0 to range - 1, each equally likely.
int Random(int range);

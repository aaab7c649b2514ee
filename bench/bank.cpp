// Prints the time to render the whole texture bank on this thread (best of several runs) and
// the memory the bank holds.
#include "TextureBank.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

int main()
{
    double bestMs = 1.0e30;
    size_t bytes = 0;

    for (int run = 0; run < 5; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        const vl::TextureBank bank;
        const auto end = std::chrono::steady_clock::now();
        bestMs = std::min (bestMs, std::chrono::duration<double, std::milli> (end - start).count());

        bytes = 0;

        for (const auto& channels : bank.loops)
            for (const auto& channel : channels)
                bytes += channel.capacity() * sizeof (float);

        for (const auto& variations : bank.oneShots)
            bytes += variations.capacity() * sizeof (float);
    }

    std::printf ("texture bank render (one thread, best of 5): %.1f ms\n", bestMs);
    std::printf ("texture bank memory: %.1f MB\n", (double) bytes / 1.0e6);
    return 0;
}

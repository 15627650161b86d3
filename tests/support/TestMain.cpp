#include <gtest/gtest.h>

#include <cstdlib>

// Test processes use SDL's dummy video and audio drivers unless the caller
// chose others, whether they are started by ctest or by hand.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

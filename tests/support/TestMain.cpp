#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

namespace {
// GL pictures are compared pixel for pixel, so tests draw with Mesa's software
// rasteriser whatever GPU and vendor libraries the machine also has: through
// libglvnd another vendor (a GPU's own driver) would be asked first.
void pinSoftwareGl() {
    const char* MESA_EGL_VENDOR = "/usr/share/glvnd/egl_vendor.d/50_mesa.json";
    struct stat s;
    if (stat(MESA_EGL_VENDOR, &s) == 0)
        setenv("__EGL_VENDOR_LIBRARY_FILENAMES", MESA_EGL_VENDOR, 0);
    setenv("__GLX_VENDOR_LIBRARY_NAME", "mesa", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
}
}  // namespace

// Test processes use SDL's dummy video and audio drivers unless the caller
// chose others, whether they are started by ctest or by hand; the programs
// they start inherit the same choices.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    pinSoftwareGl();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

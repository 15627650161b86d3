/* The one translation unit that holds stb_image's code (the header is
 * Debian's libstb-dev). Only the formats the game ships are compiled in. */
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb/stb_image.h>

// corvane-icongen SOURCE.png OUTDIR SIZE...: the program's icon in the sizes desktops look for,
// OUTDIR/<n>x<n>/apps/corvane.png, scaled from one shipped picture (square, centred, transparent edges).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

// Returns 2 for bad arguments and 1 when a picture cannot be read or written. A bad size stops the
// run at once, leaving the icons of earlier sizes in place, while a failed write is noted and the
// remaining sizes are still made.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: corvane-icongen SOURCE.png OUTDIR SIZE...\n");
        return 2;
    }
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, so the copying below can
    // count on RGBA.
    unsigned char* pixels = stbi_load(argv[1], &w, &h, &n, 4);
    if (!pixels) {
        std::fprintf(stderr, "corvane-icongen: cannot read %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    // The square around the picture, so that no size is stretched.
    const int side = w > h ? w : h;
    // Zero bytes make the margins transparent. A 300x200 picture gets a side of 300 and starts at
    // row 50.
    std::vector<unsigned char> square(size_t(side) * side * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                square[(size_t(y + (side - h) / 2) * side + size_t(x + (side - w) / 2)) * 4 + c] =
                    pixels[(size_t(y) * w + x) * 4 + c];
    stbi_image_free(pixels);
    int status = 0;
    for (int i = 3; i < argc; ++i) {
        // atoi gives 0 for text that is not a number, which the range check then refuses.
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "corvane-icongen: size %s is not from 8 to 1024\n", argv[i]);
            return 2;
        }
        std::vector<unsigned char> out(size_t(size) * size * 4);
        // The 3 names alpha as the fourth channel, and strides of 0 mean rows without padding.
        stbir_resize_uint8_srgb(square.data(), side, side, 0, out.data(), size, size, 0, 4, 3, 0);
        const std::filesystem::path dir =
            std::filesystem::path(argv[2]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::filesystem::create_directories(dir);
        const std::string file = (dir / "corvane.png").string();
        if (!stbi_write_png(file.c_str(), size, size, 4, out.data(), size * 4)) {
            std::fprintf(stderr, "corvane-icongen: cannot write %s\n", file.c_str());
            status = 1;
        }
    }
    return status;
}

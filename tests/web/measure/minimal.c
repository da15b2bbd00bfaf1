// The baseline page for measure.mjs: the smallest Emscripten program with a frame loop, built
// with the same toolchain in the same run. It marks its first frame for the measurement.
#include <emscripten.h>

static int frames = 0;

static void Frame(void) {
    if (frames++ == 0) EM_ASM({ window.velmoraFirstFrame = performance.now(); });
}

int main(void) {
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}

// The baseline page for measure.mjs: the smallest Emscripten program with a frame loop, built
// with the same toolchain in the same run. It marks its first frame for the measurement and
// draws a trivial frame (a window-sized 2D canvas cleared, one line of text) so that frame
// times have a baseline too.
#include <emscripten.h>

static int frames = 0;

static void Frame(void) {
    if (frames++ == 0) EM_ASM({ window.velmoraFirstFrame = performance.now(); });
    // One statement per line: a comma outside brackets would split the macro's arguments.
    EM_ASM({
        var c = document.getElementById('velmora-minimal');
        if (!c) {
            c = document.createElement('canvas');
            c.id = 'velmora-minimal';
            c.style.position = 'absolute';
            c.style.left = c.style.top = '0';
            document.body.appendChild(c);
        }
        var dpr = window.devicePixelRatio || 1;
        var w = Math.round(window.innerWidth * dpr);
        var h = Math.round(window.innerHeight * dpr);
        if (c.width !== w) c.width = w;
        if (c.height !== h) c.height = h;
        c.style.width = window.innerWidth + 'px';
        c.style.height = window.innerHeight + 'px';
        var x = c.getContext('2d');
        x.fillStyle = '#d0fef6';
        x.fillRect(0, 0, w, h);
        x.fillStyle = '#056f7d';
        x.font = (24 * dpr) + 'px sans-serif';
        x.fillText('frame ' + $0, 10 * dpr, 40 * dpr);
    }, frames);
}

int main(void) {
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}

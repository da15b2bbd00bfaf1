#pragma once
// The showcase's film page (?film=<file in the streaming folder>): an overlay canvas with a
// VideoImage stretched over it, letterboxed, playing the film from the first frame (the browser
// holds it until the first gesture) and looping it, so the browser tests can watch its time
// advance and read its picture in the canvas.
#include <string>

namespace demo {

class FilmShowcase {
public:
    static void Build(const std::string& file);
};

}  // namespace demo

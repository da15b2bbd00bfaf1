#pragma once
// The web backend's test scene: a probe row of plain, masked and outside-masked squares, a line, a
// mesh and text at known places (the browser tests read their pixels), and some kitchen art with a
// turning stove so a person can see the frames run.
namespace demo {

class WebShowcase {
public:
    // Builds it in a new active scene "WebShowcase". Safe to call once per run.
    static void Build();
};

}  // namespace demo

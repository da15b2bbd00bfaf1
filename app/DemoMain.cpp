// velmora-demo: loads a scene from its layout document, runs it headless for a fixed number of
// frames and reports what it did.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/DemoComponents.h"
#include "engine/async/Time.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/LayoutError.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

// Prints an object, then its children depth first. Inactive objects are listed too, but the mark
// follows the object's own flag: a child that is off only because of its parent carries no mark.
void Describe(engine::SceneObject& object, int depth) {
    auto* t = object.transform();
    auto p = t->position();
    // The "%*s" with an empty string pads to the given width, so depth 3 indents by six spaces.
    std::printf("%*s%s%s  position (%.2f, %.2f, %.2f)  rotation %.1f\n", depth * 2, "", object.name().c_str(),
                object.activeSelf() ? "" : " (inactive)", p.x, p.y, p.z, t->rotation());
    for (std::size_t i = 0; i < t->childCount(); ++i) Describe(*t->GetChild(i)->gameObject(), depth + 1);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 120;
    std::string scene = "Demo";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option given last, without its value, fails this test and ends in the unknown-option
        // branch with status 2.
        if (arg == "--frames" && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (arg == "--scene" && i + 1 < argc) {
            scene = argv[++i];
        } else if (arg == "--help") {
            std::printf("usage: velmora-demo [--scene NAME] [--frames N]\n"
                        "Loads resources/scenes/NAME.json (default Demo), runs N frames (default 120) at 1/60 s\n"
                        "and prints the scene before and after.\n");
            return 0;
        } else {
            std::fprintf(stderr, "velmora-demo: unknown option %s (try --help)\n", arg.c_str());
            return 2;
        }
    }

    // Both names must be registered before the scene loads, since a layout refers to components by
    // name.
    engine::ComponentRegistry::Register<demo::Spinner>("Spinner");
    engine::ComponentRegistry::Register<demo::Follower>("Follower");
    // Made before the scene loads and kept until main returns, so it outlasts the whole run.
    engine::HeadlessBackend backend;
    try {
        auto& loaded = engine::SceneManager::LoadScene(scene);
        std::printf("velmora-demo: loaded scene \"%s\"\n", loaded.name().c_str());
        for (auto* root : loaded.GetRootGameObjects()) Describe(*root, 1);
        backend.RunFrames(frames);
        std::printf("velmora-demo: ran %ld frames, %.2f s of game time\n", backend.framesRun(), engine::Time::time());
        // The roots are fetched again, so the second listing shows the scene as the frames left
        // it.
        for (auto* root : loaded.GetRootGameObjects()) Describe(*root, 1);
    } catch (const engine::LayoutError& e) {
        // Failures while loading or running give status 1, which sets them apart from a bad
        // command line.
        std::fprintf(stderr, "velmora-demo: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora-demo: %s\n", e.what());
        return 1;
    }
    return 0;
}

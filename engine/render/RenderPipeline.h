#pragma once
// The Render-phase step: every frame, each enabled camera's view of the loaded scenes becomes a
// sorted part of one draw list, the UI's screen overlay follows, and the active backend draws it.
//
// Cameras with a target texture draw into it first (lowest depth first); screen cameras follow,
// lowest depth first, each part opening with CameraBegin. Renderers and cameras enter the lists
// when enabled and leave them when disabled, so only loaded, active objects draw.
//
// Until a backend is set, a RecordingRenderBackend (headless) is active.
#include <memory>
#include <vector>

#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawSource.h"
#include "engine/render/RecordingRenderBackend.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;
class Renderer;

class RenderPipeline {
public:
    // Adds the step to the frame loop's Render phase; it comes back after every FrameLoop::Reset.
    // The first camera enabled installs it.
    static void Install();
    static void Uninstall();

    // Makes `backend` the active one (nullptr: a new recording backend). Cached pictures are
    // forgotten: their textures belonged to the old backend.
    static void SetBackend(std::unique_ptr<RenderBackend> backend);
    static RenderBackend& Backend();
    // The active backend if it is the recording one, else null.
    static RecordingRenderBackend* Recording();
    // Changes with every SetBackend (textures made before belong to a gone backend).
    static int backendGeneration();

    // Builds and submits one frame now (what the Render phase runs).
    static void RenderFrame();
    // The frame built last (kept whatever the backend).
    static const DrawList& LastDrawList();
    // Appends one camera's part (CameraBegin, then its sorted commands).
    static void BuildCameraList(const Camera& camera, DrawList& out);

    // The output size in pixels (Device's screen size, which the backend keeps up to date).
    static Vector2 ScreenSize();

    // Non-owning; remove before the source dies. Lower `order` collects first.
    static int AddSource(DrawSource* source, int order = 0);
    static void RemoveSource(int id);

    // Called by the components themselves.
    static void Register(Renderer& renderer);
    static void Unregister(Renderer& renderer);
    static void Register(Camera& camera);
    static void Unregister(Camera& camera);
    // Enabled renderers and cameras, in the order they were enabled.
    static const std::vector<Renderer*>& Renderers();
    static const std::vector<Camera*>& Cameras();

    // A fresh recording backend, no sources, no last frame (tests). Registrations stay: the
    // components own them.
    static void Reset();
};

}  // namespace engine

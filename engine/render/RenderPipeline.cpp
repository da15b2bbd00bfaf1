/*
 * Keeps one process-wide state with the active backend, the enabled renderers and cameras and the
 * extra draw sources, and turns it into draw lists. RenderFrame sorts the cameras, gives each one
 * with a target texture a scratch list of its own, then gathers the remaining cameras and the
 * overlay into the list passed to Submit. BuildCameraList does the per-camera work in both passes.
 * The state holds raw pointers, so a renderer, camera or source must leave it before being
 * destroyed.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>

#include "engine/async/FrameLoop.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// The id is the handle for removal and is not reused, even after Reset; `order` alone decides the
// position in the list.
struct SourceEntry {
    int id;
    int order;
    DrawSource* source;
};

struct PipelineState {
    std::unique_ptr<RenderBackend> backend = std::make_unique<RecordingRenderBackend>();
    int generation = 1;
    int frameCallback = 0;
    // Zero means not installed. Registering a camera tests this field to decide whether to call
    // Install.
    int resetHook = 0;
    std::vector<Renderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<SourceEntry> sources;
    int nextSourceId = 1;
    // Holds the screen frame only; lists for target textures go through `scratch`, so LastDrawList
    // doesn't show them.
    DrawList last;
    DrawList scratch;
};

PipelineState& State() {
    static PipelineState state;
    return state;
}

template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// Cameras in drawing order: lowest depth first, then the order they were enabled in.
std::vector<Camera*> SortedCameras() {
    std::vector<Camera*> cams = State().cameras;
    // Stable, so equal depths keep their enabling order: cameras enabled with depths 1, 0, 1 draw
    // as second, first, third.
    std::stable_sort(cams.begin(), cams.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cams;
}

}  // namespace

void RenderPipeline::Install() {
    auto& s = State();
    // Dropping the earlier callback first keeps a repeated Install from drawing each frame twice.
    if (s.frameCallback) FrameLoop::Remove(s.frameCallback);
    s.frameCallback = FrameLoop::Add(FramePhase::Render, [] { RenderFrame(); });
    // A reset of the frame loop (a fresh test world) drops every callback: come back after it.
    if (!s.resetHook)
        s.resetHook = FrameLoop::OnReset(
            [] { State().frameCallback = FrameLoop::Add(FramePhase::Render, [] { RenderFrame(); }); });
}

void RenderPipeline::Uninstall() {
    auto& s = State();
    if (s.frameCallback) FrameLoop::Remove(s.frameCallback);
    // The hook has to go too, or the next reset of the frame loop would add the render step again.
    if (s.resetHook) FrameLoop::RemoveOnReset(s.resetHook);
    s.frameCallback = 0;
    s.resetHook = 0;
}

void RenderPipeline::SetBackend(std::unique_ptr<RenderBackend> backend) {
    auto& s = State();
    // Pictures hold texture ids of the old backend: forget them before it goes.
    Picture::ClearCache();
    s.backend = backend ? std::move(backend) : std::make_unique<RecordingRenderBackend>();
    // Counting starts at 1 and only rises, so a RenderTexture, whose stored generation starts at
    // 0, sees a mismatch on first use and after each backend change.
    ++s.generation;
}

RenderBackend& RenderPipeline::Backend() {
    return *State().backend;
}

RecordingRenderBackend* RenderPipeline::Recording() {
    return dynamic_cast<RecordingRenderBackend*>(State().backend.get());
}

int RenderPipeline::backendGeneration() {
    return State().generation;
}

Vector2 RenderPipeline::ScreenSize() {
    return {static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight())};
}

void RenderPipeline::BuildCameraList(const Camera& camera, DrawList& out) {
    auto& s = State();
    CameraView view = camera.View();
    DrawCommand begin;
    begin.kind = DrawKind::CameraBegin;
    begin.viewport = view.pixelRect;
    begin.color = camera.backgroundColor;
    begin.clear = camera.clearFlags == CameraClearFlags::SolidColor;
    begin.objectId = view.cameraObjectId;
    out.Add(std::move(begin));
    // The sort starts behind this camera's CameraBegin and leaves earlier cameras' parts alone:
    // with 40 commands already in the list, CameraBegin sits at index 40 and `first` is 41.
    std::size_t first = out.size();
    // Renderers may be disabled by code they run; walk a copy.
    auto renderers = s.renderers;
    for (Renderer* r : renderers) {
        // A renderer disabled by an earlier one during this walk is still in the copy, so the
        // state is checked again here.
        if (!r->isActiveAndEnabled()) continue;
        if (!view.SeesLayer(r->gameObject()->layer())) continue;
        // One failing renderer must not cost the whole frame. Commands it added before throwing
        // stay in the list.
        try {
            r->Collect(view, out);
        } catch (const std::exception& e) {
            Log::Error("Drawing \"" + r->name() + "\" failed: " + e.what());
        }
    }
    // Sources add before the sort, so their world commands are ordered together with those of the
    // renderers.
    for (auto& src : s.sources) src.source->CollectWorld(view, out);
    out.Sort(first);
}

void RenderPipeline::RenderFrame() {
    auto& s = State();
    auto cameras = SortedCameras();
    for (Camera* cam : cameras) {
        // Target textures are filled before the screen frame is submitted, so sprites showing them
        // get this frame's pixels.
        if (!cam->targetTexture) continue;
        s.scratch.Clear();
        BuildCameraList(*cam, s.scratch);
        s.backend->RenderToTarget(cam->targetTexture->texture(), s.scratch);
    }
    DrawList& frame = s.last;
    frame.Clear();
    for (Camera* cam : cameras)
        if (!cam->targetTexture) BuildCameraList(*cam, frame);
    Vector2 screen = ScreenSize();
    // The overlay is appended after the last camera's sort, so it keeps the order in which the
    // sources add it.
    for (auto& src : s.sources) src.source->CollectOverlay(screen, frame);
    s.backend->Submit(frame);
}

const DrawList& RenderPipeline::LastDrawList() {
    return State().last;
}

int RenderPipeline::AddSource(DrawSource* source, int order) {
    auto& s = State();
    int id = s.nextSourceId++;
    SourceEntry e{id, order, source};
    // upper_bound puts a new source behind those of equal order: adding order 0 to sources with
    // orders 0 and 5 inserts at index 1.
    auto pos = std::upper_bound(s.sources.begin(), s.sources.end(), e,
                                [](const SourceEntry& a, const SourceEntry& b) { return a.order < b.order; });
    s.sources.insert(pos, e);
    return id;
}

void RenderPipeline::RemoveSource(int id) {
    std::erase_if(State().sources, [id](const SourceEntry& e) { return e.id == id; });
}

void RenderPipeline::Register(Renderer& r) {
    auto& list = State().renderers;
    if (std::find(list.begin(), list.end(), &r) == list.end()) list.push_back(&r);
}
void RenderPipeline::Unregister(Renderer& r) {
    EraseOne(State().renderers, &r);
}
void RenderPipeline::Register(Camera& c) {
    // The first camera brings the render step into the frame loop.
    if (!State().resetHook) Install();
    auto& list = State().cameras;
    if (std::find(list.begin(), list.end(), &c) == list.end()) list.push_back(&c);
}
void RenderPipeline::Unregister(Camera& c) {
    EraseOne(State().cameras, &c);
}

const std::vector<Renderer*>& RenderPipeline::Renderers() {
    return State().renderers;
}
const std::vector<Camera*>& RenderPipeline::Cameras() {
    return State().cameras;
}

void RenderPipeline::Reset() {
    auto& s = State();
    // Passing null also clears the picture cache and raises the generation. The frame loop
    // callback is left in place.
    SetBackend(nullptr);
    s.sources.clear();
    s.last.Clear();
    s.scratch.Clear();
}

}  // namespace engine

#pragma once
// The browser-side functions of library_velmora*.js, as C++ sees them. Internal to this backend.
// Strings returned as char* were allocated with malloc by the page: the caller frees them.
#include <cstdint>

extern "C" {

// The page: events, address, reachability, new tabs, console, device facts (JSON).
void velmora_page_install();
char* velmora_page_url();
int velmora_page_online();
int velmora_page_open(const char* url);
// Fetches a file packager package (data and file list URLs) into the file system.
void velmora_package_fetch(const char* dataUrl, const char* listUrl);
void velmora_page_console(int severity, const char* message);
char* velmora_device_info();

// fetch: the answer comes back through velmora_web_fetch_done.
void velmora_fetch_start(int id, const char* method, const char* url, const char* headersJson,
                         const std::uint8_t* body, int bodyLength, int timeoutMs);
void velmora_fetch_abort(int id);

// localStorage.
int velmora_local_available();
char* velmora_local_get(const char* key);
int velmora_local_set(const char* key, const char* value, char* error, int errorSize);

// The data folder's IndexedDB mirror: opened (and copied into the file system under root)
// before the game starts, then told of every change.
void velmora_storage_open(const char* database, const char* root);
void velmora_storage_put_file(const char* path, const char* data, int length);
void velmora_storage_put_folder(const char* path);
void velmora_storage_delete(const char* path, int folder);
int velmora_storage_pending();

// The canvas (see WebRenderBackend).
int velmora_gfx_init(const char* selector, float minAspect, float maxAspect);
void velmora_gfx_load_fonts(const char* resourcesRoot);
int velmora_gfx_has_family(const char* family);
int velmora_gfx_measure(const char* family, int bold, int italic, int codepoint, float* out);
void velmora_gfx_load_image(int id, const std::uint8_t* data, int length, int width, int height);
void velmora_gfx_create_image(int id, const std::uint8_t* rgba, int width, int height, int solid);
void velmora_gfx_create_target(int id, int width, int height);
int velmora_gfx_copy(int source, int id);
int velmora_gfx_settled(int id);
void velmora_gfx_release(int id);
int velmora_gfx_read_pixels(int id, std::uint8_t* out, int width, int height);
int velmora_gfx_begin(int target);
int velmora_gfx_end();
void velmora_gfx_clip_push(float x, float y, float w, float h);
void velmora_gfx_clip_pop();
void velmora_gfx_clip_reset();
void velmora_gfx_fill_rect(float x, float y, float w, float h, float r, float g, float b, float a);
int velmora_gfx_draw_image(int id, float ma, float mb, float mc, float md, float me, float mf, float sx,
                           float sy, float sw, float sh, float r, float g, float b, float a);
void velmora_gfx_fill_triangles(const float* points, int count, float r, float g, float b, float a);
int velmora_gfx_draw_triangle(int id, const float* points, float ma, float mb, float mc, float md, float me,
                              float mf, float r, float g, float b, float a);
int velmora_gfx_text(const char* text, const char* family, float size, int bold, int italic, float ma,
                     float mb, float mc, float md, float me, float mf, float r, float g, float b, float a);
void velmora_gfx_layer_begin();
void velmora_gfx_layer_end(int outside);
void velmora_gfx_mask_clear();
void velmora_gfx_mask_add(int id, int cutoff, float ma, float mb, float mc, float md, float me, float mf,
                          float sx, float sy, float sw, float sh);

// Text entry and the clipboard.
void velmora_text_entry(int kind);
void velmora_clipboard_write(const char* text);
}

#pragma once
// Gives the video components their names for layout documents: "VideoPlayer", "VideoImage".
// Call once at start-up (again is harmless).
namespace engine {

class VideoComponents {
public:
    static void Register();
};

}  // namespace engine

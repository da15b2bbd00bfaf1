#pragma once
namespace engine {

// Empty: no film asked for yet. Preparing: opening (the "not ready yet" state). Ready: the film's
// length, frame count and size are known and it can play. Failed: the file is missing or unreadable.
enum class VideoState { Empty, Preparing, Ready, Failed };

}  // namespace engine

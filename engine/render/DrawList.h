#pragma once
// The frame as a list of draw commands. The pipeline sorts each camera's commands by sorting
// layer, then order in layer, then depth (farther first); equal keys keep the order they were
// added in, so a frame draws the same way every time.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/DrawCommand.h"

namespace engine {

class DrawList {
public:
    std::vector<DrawCommand> commands;

    DrawCommand& Add(DrawCommand command) {
        commands.push_back(std::move(command));
        return commands.back();
    }
    void Clear() { commands.clear(); }
    std::size_t size() const { return commands.size(); }
    bool empty() const { return commands.empty(); }
    auto begin() const { return commands.begin(); }
    auto end() const { return commands.end(); }
    const DrawCommand& operator[](std::size_t i) const { return commands[i]; }

    // Sorts the commands from `first` to the end (stable; see above).
    void Sort(std::size_t first = 0);

    // The key Sort orders by (without the tie-break on position).
    static std::uint64_t SortKey(const DrawCommand& command);

    // Commands of one kind, in list order (for tests and tools).
    std::vector<const DrawCommand*> OfKind(DrawKind kind) const;
    // The first command made by the scene object with this instance id, or null.
    const DrawCommand* FindByObject(int objectId, DrawKind kind = DrawKind::Sprite) const;

private:
    std::vector<std::pair<std::uint64_t, std::uint32_t>> keys_;
    std::vector<DrawCommand> scratch_;
};

}  // namespace engine

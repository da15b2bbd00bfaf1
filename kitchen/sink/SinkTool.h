#pragma once
// The kinds of tool that go into the sink and onto the drying rack, recognised by their type.
namespace Game::Scripts::V2 {

class MoveAbleObject;

enum class SinkTool { None, Pan, Plate, Knife, CuttingBoard };

SinkTool SinkToolOf(const MoveAbleObject* mo);

}  // namespace Game::Scripts::V2

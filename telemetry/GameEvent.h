#pragma once
// The base of every record raised on the game event bus. It is polymorphic only so that the bus can
// dispatch on the run-time class of the record it is handed; records carry nothing else. Only
// derived records are ever made, so a handler for GameEvent itself never runs.

class GameEvent {
public:
    virtual ~GameEvent() = default;

protected:
    GameEvent() = default;
    GameEvent(const GameEvent&) = default;
    GameEvent(GameEvent&&) = default;
    GameEvent& operator=(const GameEvent&) = default;
    GameEvent& operator=(GameEvent&&) = default;
};

#pragma once
// Records the game events of the classes it was told to listen to, in the order they were raised.
// A scene component, so that the bus calls it; subscribe it after the tracker to see what a later
// subscriber (the telemetry collector) sees.
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2::testing {

class EventLog : public engine::Component {
public:
    template <class T>
    void Listen(std::function<void(const T&)> also = nullptr) {
        if (also)
            also_[std::type_index(typeid(T))] = [also](const GameEvent& e) {
                also(static_cast<const T&>(e));
            };
        QEventManager::instance().AddListener<T>(this, &EventLog::Record<T>);
    }

    template <class T>
    std::vector<const T*> All() const {
        std::vector<const T*> out;
        for (const auto& e : events_)
            if (auto* t = dynamic_cast<const T*>(e.get())) out.push_back(t);
        return out;
    }
    template <class T>
    int Count() const {
        return static_cast<int>(All<T>().size());
    }
    void Clear() { events_.clear(); }

private:
    template <class T>
    void Record(const T& e) {
        events_.push_back(std::make_unique<T>(e));
        if (auto found = also_.find(std::type_index(typeid(T))); found != also_.end()) found->second(e);
    }

    std::vector<std::unique_ptr<GameEvent>> events_;
    std::unordered_map<std::type_index, std::function<void(const GameEvent&)>> also_;
};

}  // namespace Game::Scripts::V2::testing

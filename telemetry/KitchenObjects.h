#pragma once
// The kitchen types that game events point at. The events are declared below the kitchen, so they
// name these classes by declaration only; the kitchen defines them (as classes) and fills the
// handles. A handle resolves to null once its object has been destroyed.
#include "engine/scene/Ref.h"

namespace Game::Scripts::V2 {

class CounterTop;
class FocusPoint;
class IHasInventory;
class InteractableObject;
class Knife;
class MoveAbleObject;
class Recipe;
class Sink;
class Stove;

}  // namespace Game::Scripts::V2

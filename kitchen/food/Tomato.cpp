#include "kitchen/food/Tomato.h"

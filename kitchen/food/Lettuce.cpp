#include "kitchen/food/Lettuce.h"

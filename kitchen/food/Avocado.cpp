#include "kitchen/food/Avocado.h"

#include "kitchen/Inventory.h"

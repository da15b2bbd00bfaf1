#include "kitchen/hand/Inventory.h"

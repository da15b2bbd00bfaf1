#include "kitchen/Lettuce.h"

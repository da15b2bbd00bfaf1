#include "kitchen/hand/Knife.h"

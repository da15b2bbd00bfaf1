#include "kitchen/Knife.h"

#include "kitchen/results/EndScreen.h"

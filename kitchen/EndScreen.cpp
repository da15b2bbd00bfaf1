#include "kitchen/EndScreen.h"

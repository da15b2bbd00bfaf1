#include "kitchen/Tomato.h"

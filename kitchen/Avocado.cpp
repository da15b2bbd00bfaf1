#include "kitchen/Avocado.h"

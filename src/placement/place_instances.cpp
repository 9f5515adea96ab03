#include "placement/place_instances.h"

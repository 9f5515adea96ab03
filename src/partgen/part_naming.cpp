#include "partgen/part_naming.h"

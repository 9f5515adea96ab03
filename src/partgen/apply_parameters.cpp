#include "partgen/apply_parameters.h"

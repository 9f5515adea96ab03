#include "partgen/clone_template.h"

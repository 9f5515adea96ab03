#include "partgen/save_and_clean_up.h"

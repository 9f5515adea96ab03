#include "download/parameter_list.h"

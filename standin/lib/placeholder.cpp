#include "host/nx_open.h"

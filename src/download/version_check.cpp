#include "download/version_check.h"

#include "platform/make_platform.h"

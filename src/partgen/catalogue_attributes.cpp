#include "partgen/catalogue_attributes.h"

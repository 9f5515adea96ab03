#include "download/line_classifier.h"

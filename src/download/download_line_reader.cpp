#include "download/download_line_reader.h"

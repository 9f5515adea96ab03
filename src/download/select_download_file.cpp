#include "download/select_download_file.h"

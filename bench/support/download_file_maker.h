// Download files and records of a chosen size, shaped like the vendor's:
// a version block, then a product block whose parameter lines (short
// expression assignments, a few Western-European letters among them) fill
// the file, then the reserved lines and the seven catalogue fields with a
// long photo address. CR LF line ends, as the catalogue writes them.
#ifndef MORVEX_BENCH_SUPPORT_DOWNLOAD_FILE_MAKER_H
#define MORVEX_BENCH_SUPPORT_DOWNLOAD_FILE_MAKER_H

#include <cstddef>
#include <string>

#include "download/download_record.h"

namespace morvex::bench {

// The bytes of a download file of at least target_bytes (Windows-1252).
std::string make_download_file(std::size_t target_bytes);

// A finished record whose composed parameter list is at least
// parameter_list_units UTF-16 units long.
DownloadRecord make_record(std::size_t parameter_list_units);

}  // namespace morvex::bench

#endif

// Reads one download file as the driver does and exits, so that its peak
// resident memory can be taken from outside (wait4, /usr/bin/time -v):
//   morvex_read_probe read FILE    the line reader and the classifier
//   morvex_read_probe bare FILE    the bare line loop only
//   morvex_read_probe widened FILE the floor (b): line ends found, bytes
//                                  widened into one kept UTF-16 buffer
//   morvex_read_probe idle         nothing but the platform: the baseline
//   morvex_read_probe make FILE MB writes a download file of MB megabytes
// Prints the number of lines it got. FILE is a native path.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bare_line_loop.h"
#include "bench_files.h"
#include "download/download_line_reader.h"
#include "download/line_classifier.h"
#include "download_file_maker.h"
#include "platform/make_platform.h"

namespace {

int read_and_classify(morvex::Platform& platform, const char* file) {
  morvex::DownloadRecord record;
  morvex::LineClassifier classifier(record, {});
  morvex::DownloadLineReader reader(platform);
  if (!reader.open(morvex::bench::windows_path(file))) return 2;
  std::u16string_view line;
  while (reader.next_line(record.parameter_lines, line)) {
    if (classifier.feed(line) != morvex::ReadVerdict::continue_reading) break;
  }
  reader.close();
  std::printf("%zu\n", record.parameter_lines.size());
  return 0;
}

std::unique_ptr<morvex::SequentialFile> open_file(morvex::Platform& platform, const char* file) {
  return platform.open_for_reading(morvex::bench::windows_path(file));
}

int read_bare(morvex::Platform& platform, const char* file) {
  std::unique_ptr<morvex::SequentialFile> source = open_file(platform, file);
  if (!source) return 2;
  std::printf("%zu\n", morvex::bench::read_lines_bare(*source).lines);
  return 0;
}

int read_widened(morvex::Platform& platform, const char* file) {
  std::unique_ptr<morvex::SequentialFile> source = open_file(platform, file);
  if (!source) return 2;
  const morvex::bench::WidenedLines lines = morvex::bench::read_lines_widened(*source);
  std::printf("%zu\n", lines.ends.size());
  return 0;
}

}  // namespace

int make_file(const char* file, const char* megabytes) {
  const unsigned long size = std::strtoul(megabytes, nullptr, 10);
  if (size == 0) return 1;
  morvex::bench::write_file(file, morvex::bench::make_download_file(size * 1000 * 1000));
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "make") == 0) return make_file(argv[2], argv[3]);
  std::unique_ptr<morvex::Platform> platform = morvex::make_platform();
  if (argc == 2 && std::strcmp(argv[1], "idle") == 0) return 0;
  if (argc == 3 && std::strcmp(argv[1], "read") == 0) return read_and_classify(*platform, argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "bare") == 0) return read_bare(*platform, argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "widened") == 0) return read_widened(*platform, argv[2]);
  std::fprintf(stderr, "usage: %s read|bare|widened FILE, %s idle, or %s make FILE MB\n", argv[0],
               argv[0], argv[0]);
  return 1;
}

/*
 * Turns the command line into a HostOptions, going left to right. An option that needs a value
 * takes the next argument whatever it looks like, so "--work --help" names a part "--help". The
 * first bad argument ends the parse with an empty optional and a text in error, which success
 * leaves untouched. A repeated option replaces its earlier value, except --fail, whose rules add
 * up in order.
 */
#include "host_options.h"

#include <cstdlib>

namespace morvex::standin {

// The defaults named here must be kept in step with HostOptions' initial values, such as runs = 1.
const char kHostUsage[] =
    "usage: morvex-host [options] < answers.txt\n"
    "Runs the Morvex plug-in as NX runs a user function, on the stand-in host.\n"
    "\n"
    "  --work PART      open this part file (native or Windows path) as the work part;\n"
    "                   without it no part is open\n"
    "  --runs N         invoke the plug-in N times in one session (default 1)\n"
    "  --journal FILE   write every host call as one JSON object a line\n"
    "  --fail CALL      make a host call fail: NAME (every call) or NAME#K (its K-th\n"
    "                   call only); may be given more than once\n"
    "  --param TEXT     the parameter text handed to ufusr (default empty)\n"
    "  --plugin LIB     the plug-in library (default: morvex.so beside morvex-host)\n"
    "  --save-work      save the work part to its file at the end\n"
    "  --help           this text\n"
    "\n"
    "Answers are read from standard input one per line, by the plug-in's dialogs and\n"
    "by the host's point dialog (X Y Z, apply X Y Z, an empty line, done, fail).\n"
    "Exit status: 0 after a normal session, 1 when --save-work could not save,\n"
    "2 when the host could not start (options, work part, plug-in).\n";

std::optional<HostOptions> parse_host_options(int argc, char** argv, std::string& error) {
  HostOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      // Parsing goes on, so a bad argument after --help still fails.
      options.help = true;
      continue;
    }
    if (option == "--save-work") {
      options.save_work = true;
      continue;
    }
    if (option != "--work" && option != "--runs" && option != "--journal" && option != "--fail" &&
        option != "--param" && option != "--plugin") {
      error = "unknown option " + option;
      return std::nullopt;
    }
    if (i + 1 >= argc) {
      error = option + " needs a value";
      return std::nullopt;
    }
    const std::string value = argv[++i];
    if (option == "--work") {
      options.work_part = value;
    } else if (option == "--runs") {
      char* end = nullptr;
      const long runs = std::strtol(value.c_str(), &end, 10);
      // An empty value needs its own test, because strtol then stops at the terminator as it does
      // after a good number. "12x" stops at the x and is refused; a number too large for long is
      // clamped and fails the upper limit. Zero runs are allowed.
      if (value.empty() || *end != '\0' || runs < 0 || runs > 1000000) {
        error = "--runs takes a count, not " + value;
        return std::nullopt;
      }
      options.runs = static_cast<int>(runs);
    } else if (option == "--journal") {
      options.journal = value;
    } else if (option == "--fail") {
      options.fail_rules.push_back(value);
    } else if (option == "--param") {
      options.parameter = value;
    } else {
      options.plugin = value;
    }
  }
  return options;
}

}  // namespace morvex::standin

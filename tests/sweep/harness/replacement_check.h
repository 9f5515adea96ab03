// What a replacement may leave of the work part's components, whatever
// failed on the way: all of them as they were, or every instance of the
// replaced part an instance of a part the run saved, each where the old
// one stood, and every other component as it was. The part they become is
// one the run saved, or one already there that the designer chose to place
// more of.
#ifndef MORVEX_TESTS_SWEEP_HARNESS_REPLACEMENT_CHECK_H
#define MORVEX_TESTS_SWEEP_HARNESS_REPLACEMENT_CHECK_H

#include <functional>
#include <string>
#include <vector>

#include "run_checks.h"

namespace morvex::hardening {

// Empty when the components are one of the two; otherwise what departs.
// replaced_file is a native path; may_replace_with answers whether a native
// part file may take the replaced part's place.
std::string replacement_departures(
    const Baseline& baseline, const std::vector<standin::ComponentInfo>& now,
    const std::string& replaced_file,
    const std::function<bool(const std::string& file)>& may_replace_with);

}  // namespace morvex::hardening

#endif

// Removes a folder with all it holds, also what was made read-only in it,
// using only calls that a signal handler may make (no memory is allocated,
// no lock taken): for the run's scratch folder when a signal ends the run
// in the middle of anything. Linux only.
#ifndef MORVEX_CHECKER_REMOVE_TREE_NOW_H
#define MORVEX_CHECKER_REMOVE_TREE_NOW_H

namespace morvex::checker {

// An absolute path. Links are removed, never followed.
void remove_tree_now(const char* folder);

}  // namespace morvex::checker

#endif

/* The reference for one invocation's own work: the plug-in's session work
   written plainly in C. It opens the session, asks for the work part (and
   says so when there is none), shows the open-file dialog at the console as
   the Linux flavour does, takes its cancel at the end of the input, and
   closes the session. Built and linked like the plug-in. */
#include <stdio.h>
#include <unistd.h>

#include "host/nx_open.h"

#define MINIMAL_USER_FUNCTION_EXPORT __attribute__((visibility("default")))

/* Answers 1 when the dialog was cancelled: the end of the input, or "cancel".
   This reference takes no file. */
static int file_dialog_cancelled(void) {
  char answer[512];
  const int at_terminal = isatty(fileno(stdin)) == 1;
  fputs("[file dialog] Please Select Download dat file\n", stdout);
  fputs("  filters: Excel Files (*.dat)|*.dat (selected), All Files (*.*)|*.*\n", stdout);
  fputs("  default extension: dat\n", stdout);
  fputs("  answer: ", stdout);
  fflush(stdout);
  if (fgets(answer, sizeof answer, stdin) == NULL) {
    fputs("(end of input)\n", stdout);
    fflush(stdout);
    return 1;
  }
  if (!at_terminal) fputs(answer, stdout);
  fflush(stdout);
  return 1;
}

MINIMAL_USER_FUNCTION_EXPORT void ufusr(char* param, int* retcode, int param_len) {
  (void)param;
  (void)retcode;
  (void)param_len;
  if (UF_initialize() != 0) return;
  if (UF_ASSEM_ask_work_part() == NULL_TAG) {
    uc1601("Please open prt file!", 1);
  } else {
    file_dialog_cancelled();
  }
  UF_terminate();
}

MINIMAL_USER_FUNCTION_EXPORT int ufusr_ask_unload(void) { return 1; }

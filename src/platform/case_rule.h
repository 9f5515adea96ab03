// The case rule belongs to the text module now; this name stays only until
// the checker includes common/case_rule.h itself.
#ifndef MORVEX_PLATFORM_CASE_RULE_H
#define MORVEX_PLATFORM_CASE_RULE_H

#include "common/case_rule.h"

#endif

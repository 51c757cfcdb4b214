/*
 * Gives both hooks empty bodies, so calls to them do nothing.
 */
#include "run_watch.h"

namespace tool {

void watch_run_start() {}

void watch_run_end(unsigned) {}

}  // namespace tool

/* Cortex-M3 runner of the module's C cases: output and result through semihosting. */
#include "dp_cases.h"
#include "semihost.h"

int main(void) {
    const int failures = dp_run_cases(semihost_write0);
    semihost_write0(failures == 0 ? "all checks passed\n" : "some checks failed\n");
    return failures > 255 ? 255 : failures;
}

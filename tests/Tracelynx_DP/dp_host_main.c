/* Host runner of the module's C cases. */
#include "dp_cases.h"

#include <stdio.h>

static void print_text(const char* text) {
    fputs(text, stdout);
}

int main(void) {
    const int failures = dp_run_cases(print_text);
    printf("%d failed check(s)\n", failures);
    return failures == 0 ? 0 : 1;
}

/* Edge cases of the device frame module, written once in C99 for the host and the Cortex-M3 target. */
#ifndef TL_DP_CASES_H
#define TL_DP_CASES_H

typedef void (*dp_print_fn)(const char* text);

/* Records a failed check of the running case; the first few of a case are printed. */
void dp_fail(const char* what);

#define DP_STR2(x) #x
#define DP_STR(x) DP_STR2(x)
#define CHECK(cond)                                                                                                    \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            dp_fail(__FILE__ ":" DP_STR(__LINE__) ": " #cond);                                                         \
        }                                                                                                              \
    } while (0)

/* Runs every case in order and returns the number of failed checks. Must run before anything else has
 * touched Tracelynx_OutPut_Buffer: the first case checks that it is zero at start-up. */
int dp_run_cases(dp_print_fn print);

#endif

/* Cases of the module's description lines, set commands and acknowledgements (host and Cortex-M3). */
#ifndef TL_DP_LINK_CASES_H
#define TL_DP_LINK_CASES_H

void case_description_lines(void);
void case_description_rejects(void);
void case_description_buffer_too_small(void);
void case_set_command_table(void);
void case_ack_buffer_too_small(void);
void case_value_text_table(void);
void case_frames_untouched_by_commands(void);

#endif

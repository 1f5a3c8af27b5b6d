/* Included before every file of this folder: musl's names renamed, so that
   its functions stand beside the C library's in any build, and the one
   arithmetic everywhere (no fused multiply-add, whatever the target has). */
#ifndef VARLOCK_MUSL_NAMES_H
#define VARLOCK_MUSL_NAMES_H

#undef __FP_FAST_FMA
#define hidden __attribute__((visibility("hidden")))

#define sin varlock_musl_sin
#define cos varlock_musl_cos
#define exp varlock_musl_exp
#define log varlock_musl_log
#define log10 varlock_musl_log10
#define pow varlock_musl_pow
#define atan varlock_musl_atan
#define hypot varlock_musl_hypot
#define __sin varlock_musl_kernel_sin
#define __cos varlock_musl_kernel_cos
#define __rem_pio2 varlock_musl_rem_pio2
#define __rem_pio2_large varlock_musl_rem_pio2_large
#define __exp_data varlock_musl_exp_data
#define __log_data varlock_musl_log_data
#define __pow_log_data varlock_musl_pow_log_data
#define __math_oflow varlock_musl_math_oflow
#define __math_uflow varlock_musl_math_uflow
#define __math_xflow varlock_musl_math_xflow
#define __math_invalid varlock_musl_math_invalid
#define __math_divzero varlock_musl_math_divzero

#endif

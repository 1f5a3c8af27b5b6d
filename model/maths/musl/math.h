/* Stands in for <math.h> in this folder alone: the few declarations musl's
   functions use, and no others, so that the C library's own declarations of
   the same names never meet musl's. Only exact operations come from the C
   library (floor, scalbn, sqrt), which every build rounds alike. */
#ifndef VARLOCK_MUSL_MATH_H
#define VARLOCK_MUSL_MATH_H

#include <float.h>

#if FLT_EVAL_METHOD != 0
#error "musl's functions are kept here for double evaluated as double"
#endif
typedef double double_t;
typedef float float_t;

#define INFINITY __builtin_inf()
#define NAN __builtin_nan("")
#define isnan(x) __builtin_isnan(x)
#define fabs(x) __builtin_fabs(x)

double floor(double);
double scalbn(double, int);
double sqrt(double);

double sin(double);
double cos(double);
double exp(double);
double log(double);
double log10(double);
double pow(double, double);
double atan(double);
double hypot(double, double);

#endif

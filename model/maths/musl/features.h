/* Stands before the C library's <features.h>, which the system headers need:
   names.h defines the one thing musl's internal <features.h> gave (hidden). */
#include_next <features.h>

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/CoreDumps.h"

#include <sys/resource.h>

bool CoreDumps::disable()
{
    const rlimit none{0, 0};
    return ::setrlimit(RLIMIT_CORE, &none) == 0;
}

#pragma once
// The browser's C library has no renameat2. The progress store asks it to
// rename without replacing, and on ENOSYS looks first and renames plainly,
// as on any file system that cannot refuse by itself; this stand-in makes
// the browser build take that way. Included only into the browser build of
// the store.

#include <cerrno>
#include <cstdio>

#if !defined(RENAME_NOREPLACE)
#define RENAME_NOREPLACE 1
static inline int renameat2(int, const char*, int, const char*, unsigned) {
    errno = ENOSYS;
    return -1;
}
#endif

/* cmake/glibc-compat/sys/single_threaded.h: stands in for glibc's header of that name (glibc 2.32
 * and later) when the library is built for Linux (CMakeLists.txt).
 *
 * Where glibc has it, libstdc++'s headers read glibc's __libc_single_threaded to skip the atomic
 * instructions of reference counts in a process with one thread. That one variable would be
 * liblexfind.so's only need of a glibc newer than 2.14 (x86-64), 2.28 (x86: fcntl) or 2.17
 * (arm64, the first glibc for it). Here the library takes the atomic path always, which is
 * correct in any process and costs nothing measurable. */
#ifndef LEXFIND_GLIBC_COMPAT_SINGLE_THREADED_H
#define LEXFIND_GLIBC_COMPAT_SINGLE_THREADED_H

static const char lexfind_never_single_threaded = 0;
#define __libc_single_threaded lexfind_never_single_threaded

#endif

/* lexfind_export.h: how lexfind.h and lexfind_api.h declare the library's functions, the same in
 * both.
 *
 * LEXFIND_CALL is the calling convention, cdecl on Windows (x86 has several; x64 and every other
 * platform one). LEXFIND_EXPORT says where a function lives: exported by the library that is
 * being built (LEXFIND_BUILDING, which only the library's own build defines), imported from a DLL
 * by a program that links against one, or nothing where a program links the library statically
 * (LEXFIND_STATIC, defined by that program's build before either header is included).
 */
#ifndef LEXFIND_EXPORT_H
#define LEXFIND_EXPORT_H

#if defined(_WIN32)
#define LEXFIND_CALL __cdecl
#else
#define LEXFIND_CALL
#endif

#if defined(LEXFIND_STATIC)
#define LEXFIND_EXPORT
#elif defined(_WIN32) && defined(LEXFIND_BUILDING)
#define LEXFIND_EXPORT __declspec(dllexport)
#elif defined(_WIN32)
#define LEXFIND_EXPORT __declspec(dllimport)
#else
#define LEXFIND_EXPORT __attribute__((visibility("default")))
#endif

#endif /* LEXFIND_EXPORT_H */

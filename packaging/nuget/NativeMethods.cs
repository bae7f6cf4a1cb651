// NativeMethods.cs: the functions of lexfind_api (include/lexfind_api.h) that the package calls, and
// the SafeHandle types that own its objects.
//
// A list, result object, query or set of lines is held by a SafeHandle and passed to the library
// as one: the marshaller counts the call as a use of the handle, so a Dispose on another thread in
// the middle of a search frees the native object only when the search has returned, a call once
// the handle has closed throws ObjectDisposedException instead of passing a freed pointer, and a
// handle never disposed is freed by the SafeHandle's finalizer. (WordList refuses calls from the
// moment it is disposed: see its disposed flag. A query and a set of lines are passed as pointers
// where a search holds them for longer than one call: see the comments there.)
//
// Every function is cdecl (DllImport's default is StdCall on 32-bit Windows, where the callee
// would pop arguments that the caller pops again). size_t is UIntPtr. Strings go in as byte
// pointers with a length and come back as pointers that are read as bytes: a string return
// type would make the marshaller free memory that belongs to the library.
using System;
using System.IO;
using System.Runtime.InteropServices;

namespace Lexfind {
  internal static class NativeMethods {
    // lexfind_api.dll on Windows, liblexfind_api.so on Linux.
    const string Library = "lexfind_api";

    internal const int Ok = 0;
    internal const int ErrorArgument = 1;
    internal const int ErrorNotFound = 2;
    internal const int ErrorAccess = 3;
    internal const int ErrorDirectory = 4;
    internal const int ErrorRead = 5;
    internal const int ErrorTooLarge = 6;
    internal const int ErrorMemory = 7;
    internal const int ErrorScore = 8;
    internal const int ErrorNoScores = 9;
    internal const int ErrorPatternByte = 10;
    internal const int ErrorPatternSet = 11;
    internal const int ErrorPatternRange = 12;
    internal const int ErrorPatternEmpty = 13;
    internal const int ErrorPatternStar = 14;

    // Options of lexfind_list_open_with and lexfind_list_from_bytes_with.
    internal const uint OpenScored = 1;
    internal const uint OpenDefaultScore = 2;
    internal const uint OpenFoldCase = 4;

    // A query's syntax and order.
    internal const int SyntaxExtended = 1;
    internal const int OrderScore = 1;

    [DllImport("kernel32", CharSet = CharSet.Unicode)]
    static extern IntPtr LoadLibraryW(string path);

    // .NET Framework copies nothing from the package's runtimes/ folder: build/Lexfind.targets
    // puts the two Windows libraries in x86\ and x64\ beside the program, and this loads the one
    // that matches the process before the first call (once a module named lexfind_api.dll is
    // loaded, DllImport takes it). .NET Core and .NET 5 and later find runtimes/<rid>/native/ by
    // themselves, and have no such folders.
    static NativeMethods() {
      if (Environment.OSVersion.Platform != PlatformID.Win32NT) return;
      string dll = Path.Combine(AppDomain.CurrentDomain.BaseDirectory,
                                IntPtr.Size == 8 ? "x64" : "x86", Library + ".dll");
      if (File.Exists(dll)) LoadLibraryW(dll);
    }

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern IntPtr lexfind_version();

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern IntPtr lexfind_status_text(int status);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern unsafe int lexfind_list_open(byte* path, out ListHandle list);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern unsafe int lexfind_list_from_bytes(byte* bytes, UIntPtr size,
                                                              out ListHandle list);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern UIntPtr lexfind_list_size(ListHandle list);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern void lexfind_list_close(IntPtr list);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern int lexfind_results_create(out ResultsHandle results);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern void lexfind_results_free(IntPtr results);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern unsafe int lexfind_find(ListHandle list, byte* pattern, UIntPtr length,
                                                   ResultsHandle results);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern unsafe int lexfind_count(ListHandle list, byte* pattern, UIntPtr length,
                                                    out UIntPtr count);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern int lexfind_results_text(ResultsHandle results, out IntPtr text,
                                                    out IntPtr offsets, out UIntPtr count);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern IntPtr lexfind_list_word(ListHandle list, UIntPtr line,
                                                    out UIntPtr length);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern int lexfind_results_lines(ResultsHandle results, out IntPtr lines,
                                                     out UIntPtr count);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern unsafe int lexfind_list_open_with(byte* path, uint options,
                                                             int separator, int defaultScore,
                                                             out ListHandle list,
                                                             out UIntPtr failedLine);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern unsafe int lexfind_list_from_bytes_with(byte* bytes, UIntPtr size,
                                                                   uint options, int separator,
                                                                   int defaultScore,
                                                                   out ListHandle list,
                                                                   out UIntPtr failedLine);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern int lexfind_list_has_scores(ListHandle list);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern int lexfind_list_score(ListHandle list, UIntPtr line, out int score);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern int lexfind_query_create(out QueryHandle query);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern void lexfind_query_free(IntPtr query);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern int lexfind_query_set_syntax(QueryHandle query, int syntax);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern int lexfind_query_set_order(QueryHandle query, int order);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern int lexfind_query_set_min_score(QueryHandle query, int hasMinimum,
                                                           int score);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern int lexfind_query_set_limit(QueryHandle query, UIntPtr limit);

    // The set is passed as its pointer: the search that follows holds it (LineSet.EnterSearch),
    // which a SafeHandle argument would do for this call only.
    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern int lexfind_query_set_excluded(QueryHandle query, IntPtr lines);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern int lexfind_lines_create(out LinesHandle lines);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern void lexfind_lines_free(IntPtr lines);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern int lexfind_lines_add(LinesHandle lines, UIntPtr line);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern int lexfind_lines_remove(LinesHandle lines, UIntPtr line);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern int lexfind_lines_clear(LinesHandle lines);

    // The searches take the query as its pointer, NULL for none: a query belongs to the one
    // search that made it (WordList.SearchQuery), which frees it once the call has returned.
    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern unsafe int lexfind_search(ListHandle list, byte* pattern, UIntPtr length,
                                                     IntPtr query, ResultsHandle results,
                                                     out UIntPtr errorOffset);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern unsafe int lexfind_search_count(ListHandle list, byte* pattern,
                                                           UIntPtr length, IntPtr query,
                                                           out UIntPtr count,
                                                           out UIntPtr errorOffset);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern unsafe int lexfind_letters(ListHandle list, byte* pattern,
                                                      UIntPtr length, IntPtr query,
                                                      ResultsHandle results,
                                                      out UIntPtr errorOffset);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern int lexfind_results_letters(ResultsHandle results, out IntPtr counts,
                                                       out UIntPtr positions, out UIntPtr total);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern int lexfind_results_scores(ResultsHandle results, out IntPtr scores,
                                                      out UIntPtr count);

    // What a status means, in the library's words.
    internal static string StatusText(int status) =>
        Marshal.PtrToStringAnsi(lexfind_status_text(status)) ?? "status " + status;
  }

  // A lexfind_list*, closed once, when the last call that uses it has returned.
  internal sealed class ListHandle : SafeHandle {
    public ListHandle() : base(IntPtr.Zero, ownsHandle: true) {}
    public override bool IsInvalid => handle == IntPtr.Zero;
    protected override bool ReleaseHandle() {
      NativeMethods.lexfind_list_close(handle);
      return true;
    }
  }

  // A lexfind_results*, freed with the words it holds.
  internal sealed class ResultsHandle : SafeHandle {
    public ResultsHandle() : base(IntPtr.Zero, ownsHandle: true) {}
    public override bool IsInvalid => handle == IntPtr.Zero;
    protected override bool ReleaseHandle() {
      NativeMethods.lexfind_results_free(handle);
      return true;
    }
  }

  // A lexfind_query*, made for one search and freed after it.
  internal sealed class QueryHandle : SafeHandle {
    public QueryHandle() : base(IntPtr.Zero, ownsHandle: true) {}
    public override bool IsInvalid => handle == IntPtr.Zero;
    protected override bool ReleaseHandle() {
      NativeMethods.lexfind_query_free(handle);
      return true;
    }
  }

  // A lexfind_lines*, the set a LineSet holds.
  internal sealed class LinesHandle : SafeHandle {
    public LinesHandle() : base(IntPtr.Zero, ownsHandle: true) {}
    public override bool IsInvalid => handle == IntPtr.Zero;
    protected override bool ReleaseHandle() {
      NativeMethods.lexfind_lines_free(handle);
      return true;
    }
  }
}

// WordList.cs: lexfind for .NET, the managed half of the NuGet package Lexfind: one object per
// word list, on the handle-based library lexfind_api (NativeMethods.cs).
//
//   using var words = Lexfind.WordList.Open("/usr/share/dict/american-english");
//   foreach (string word in words.Find("c%t")) Console.WriteLine(word);
//
// A search crosses into the library a fixed number of times, whatever it lists: it makes a result
// object of its own, searches into it, takes every word at once (one buffer of NUL-terminated
// words and their offsets), decodes the buffer and frees the object. Nothing is shared between
// two searches, so any number of threads may search one list; the list itself never changes.
using System;
using System.IO;
using System.Runtime.InteropServices;
using System.Security;
using System.Text;

namespace Lexfind {
  /// <summary>A word list, loaded and indexed, that answers word patterns such as <c>c%t</c>,
  /// <c>ca*</c>, <c>*ing</c> and <c>*an*</c>. Load one with <see cref="Open"/> or
  /// <see cref="FromBytes(byte[])"/>; a process may hold any number of them.</summary>
  /// <remarks>
  /// <para>Word lists. Every LF-ended line is a word, empty lines included; CR bytes are dropped
  /// wherever they stand; the bytes after the last LF are not a word. Other bytes stay in the
  /// word as they are, but only the letters a to z are indexed.</para>
  /// <!-- made by scripts/sync-docs from include/lexfind_api.h: edit there -->
  /// <para>Patterns. A pattern is bytes, and each byte means:</para>
  /// <list type="table">
  /// <listheader><term>Byte</term><description>Meaning</description></listheader>
  /// <item><term><c>a</c> to <c>z</c></term><description>that letter</description></item>
  /// <item><term><c>%</c></term><description>any one letter</description></item>
  /// <item><term><c>*</c> as the last byte</term><description>the match may run on to the end of
  /// the word</description></item>
  /// <item><term><c>*</c> as the first byte</term><description>the match may begin at any letter of
  /// the word</description></item>
  /// <item><term>any other byte</term><description>ignored: uppercase letters, digits, an inner
  /// <c>*</c>, a NUL byte inside a pattern given with its length</description></item>
  /// </list>
  /// <para>Only the letters a to z of a word take part, on the word's side as on the pattern's: the
  /// word <c>ca-t</c> is found by <c>cat</c> (and <c>ca-t</c> finds <c>cat</c>), and a word whose
  /// first byte is not a letter (<c>Cats</c>, <c>3d</c>) is found only through a pattern with a
  /// leading <c>*</c>. For example:</para>
  /// <list type="table">
  /// <listheader><term>Pattern</term><description>Lists</description></listheader>
  /// <item><term><c>cat</c>, <c>c%t</c></term><description>the words whose letters are exactly that
  /// (c, any one letter, t)</description></item>
  /// <item><term><c>ca*</c></term><description>the words that begin with ca</description></item>
  /// <item><term><c>*ing</c></term><description>the words that end with ing</description></item>
  /// <item><term><c>*an*</c></term><description>the words that contain an (once per place it
  /// begins, repeats next to each other dropped)</description></item>
  /// <item><term><c>*</c>, <c>**</c></term><description>every word whose first byte is a
  /// letter</description></item>
  /// </list>
  /// <para>Order of results: by the number of letters of the part of the word that matched (for
  /// <c>ca*</c> the whole word; for <c>*an*</c> the part from the match to the end), then
  /// alphabetically by that part, then by position in the word list.</para>
  /// <!-- end -->
  /// <para>A pattern given as a string is searched as its UTF-8 bytes.</para>
  /// <para>Threads. A list never changes once loaded: any number of threads may search it at the
  /// same time. <see cref="Dispose"/> may be called while another thread searches: that search
  /// finishes, and the list is freed when it has; calls that begin later throw
  /// <see cref="ObjectDisposedException"/>. A list that is never disposed is freed by the
  /// garbage collector.</para>
  /// </remarks>
  public sealed class WordList : IDisposable {
    readonly ListHandle handle;
    // Set by Dispose before it lets go of the handle. The handle alone would not do: a SafeHandle
    // that is disposed while calls are using it closes only when the last of them returns, and
    // until then takes new calls too, so threads that keep searching would keep the list alive.
    volatile bool disposed;

    WordList(ListHandle handle) {
      this.handle = handle;
    }

    /// <summary>The version of the native library lexfind_api, "major.minor.patch".</summary>
    public static string LibraryVersion =>
        Marshal.PtrToStringAnsi(NativeMethods.lexfind_version()) ?? "";

    /// <summary>Loads the word list in the file at <paramref name="path"/>: one word a line. The
    /// file is read whole and closed before the call returns.</summary>
    /// <param name="path">The file's path, absolute or relative to the current directory. The
    /// library opens it under its UTF-8 bytes (on Windows first in the ANSI code page, then in
    /// UTF-8).</param>
    /// <returns>The list, which the caller disposes.</returns>
    /// <exception cref="ArgumentNullException"><paramref name="path"/> is null.</exception>
    /// <exception cref="ArgumentException"><paramref name="path"/> is empty or holds a NUL
    /// character.</exception>
    /// <exception cref="FileNotFoundException">There is no file at <paramref name="path"/>.
    /// </exception>
    /// <exception cref="DirectoryNotFoundException">The folder <paramref name="path"/> names does
    /// not exist.</exception>
    /// <exception cref="UnauthorizedAccessException"><paramref name="path"/> names a directory, or
    /// a file that may not be read.</exception>
    /// <exception cref="IOException">The file was not read in full (it gave fewer or more bytes
    /// than its size: not a regular file, or one being written; or the read failed), or it is
    /// 4 GiB or larger.</exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out, or the list's index would take
    /// more than half the memory the process can have.</exception>
    public static unsafe WordList Open(string path) {
      if (path is null) throw new ArgumentNullException(nameof(path));
      if (path.Length == 0) throw new ArgumentException("lexfind: the path is empty", nameof(path));
      if (path.IndexOf('\0') >= 0) {
        throw new ArgumentException("lexfind: the path holds a NUL character", nameof(path));
      }
      var bytes = new byte[Encoding.UTF8.GetByteCount(path) + 1];  // the last one stays 0: the NUL
      Encoding.UTF8.GetBytes(path, 0, path.Length, bytes, 0);
      int status;
      ListHandle list;
      fixed (byte* pathBytes = bytes) status = NativeMethods.lexfind_list_open(pathBytes, out list);
      if (status != NativeMethods.Ok) {
        list.Dispose();
        throw OpenFailure(status, path);
      }
      return new WordList(list);
    }

    /// <summary>Loads the word list whose bytes are <paramref name="bytes"/> (a list kept in an
    /// archive or a resource, or fetched): the same words a file of those bytes gives. The bytes
    /// are copied.</summary>
    /// <param name="bytes">The list's bytes, one word a line.</param>
    /// <returns>The list, which the caller disposes.</returns>
    /// <exception cref="ArgumentNullException"><paramref name="bytes"/> is null.</exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out, or the list's index would take
    /// more than half the memory the process can have.</exception>
    public static unsafe WordList FromBytes(byte[] bytes) {
      if (bytes is null) throw new ArgumentNullException(nameof(bytes));
      fixed (byte* start = bytes) return FromBytes(start, bytes.Length);
    }

#if NETSTANDARD2_1_OR_GREATER
    /// <summary>Loads the word list whose bytes are <paramref name="bytes"/> (a list kept in an
    /// archive or a resource, or fetched): the same words a file of those bytes gives. The bytes
    /// are copied.</summary>
    /// <param name="bytes">The list's bytes, one word a line.</param>
    /// <returns>The list, which the caller disposes.</returns>
    /// <exception cref="InsufficientMemoryException">Memory ran out, or the list's index would take
    /// more than half the memory the process can have.</exception>
    public static unsafe WordList FromBytes(ReadOnlySpan<byte> bytes) {
      fixed (byte* start = bytes) return FromBytes(start, bytes.Length);
    }
#endif

    static unsafe WordList FromBytes(byte* bytes, int length) {
      int status = NativeMethods.lexfind_list_from_bytes(bytes, (UIntPtr)(uint)length,
                                                          out ListHandle list);
      if (status != NativeMethods.Ok) {
        list.Dispose();
        throw Failure(status, "cannot load the word list from its bytes");
      }
      return new WordList(list);
    }

    /// <summary>The number of words (lines) in the list.</summary>
    /// <exception cref="ObjectDisposedException">The list was disposed.</exception>
    public long WordCount {
      get {
        ThrowIfDisposed();
        return (long)NativeMethods.lexfind_list_size(handle).ToUInt64();
      }
    }

    /// <summary>The words <paramref name="pattern"/> lists, in order. A word's bytes are read as
    /// UTF-8: bytes that are not UTF-8 become U+FFFD, a NUL byte in a word becomes a
    /// <c>'\0'</c> character (<see cref="FindBytes(string)"/> gives the bytes as they are).
    /// </summary>
    /// <param name="pattern">The pattern, searched as its UTF-8 bytes; its syntax: see
    /// <see cref="WordList"/>.</param>
    /// <returns>The words, in the order of results (see <see cref="WordList"/>); empty when none
    /// match.</returns>
    /// <exception cref="ArgumentNullException"><paramref name="pattern"/> is null.</exception>
    /// <exception cref="ObjectDisposedException">The list was disposed.</exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out.</exception>
    public unsafe string[] Find(string pattern) {
      if (pattern is null) throw new ArgumentNullException(nameof(pattern));
      byte[] bytes = Encoding.UTF8.GetBytes(pattern);
      fixed (byte* start = bytes) {
        using ResultsHandle results = Search(start, bytes.Length);
        ReadText(results, out byte* text, out UIntPtr* offsets, out int count);
        var words = new string[count];
        for (int i = 0; i < count; ++i) {
          ulong first = offsets[i].ToUInt64();
          words[i] = Encoding.UTF8.GetString(text + first, WordLength(offsets, i));
        }
        return words;
      }
    }

    /// <summary>The words <paramref name="pattern"/> lists, in order, as their bytes in the list
    /// (CR bytes dropped).</summary>
    /// <param name="pattern">The pattern, searched as its UTF-8 bytes; its syntax: see
    /// <see cref="WordList"/>.</param>
    /// <returns>The words, ordered as <see cref="Find"/> orders them; empty when none match.
    /// </returns>
    /// <exception cref="ArgumentNullException"><paramref name="pattern"/> is null.</exception>
    /// <exception cref="ObjectDisposedException">The list was disposed.</exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out.</exception>
    public byte[][] FindBytes(string pattern) {
      if (pattern is null) throw new ArgumentNullException(nameof(pattern));
      return FindBytes(Encoding.UTF8.GetBytes(pattern));
    }

    /// <summary>The words the pattern <paramref name="pattern"/> lists, in order, as their bytes
    /// in the list (CR bytes dropped).</summary>
    /// <param name="pattern">The pattern\'s bytes; its syntax: see <see cref="WordList"/>.</param>
    /// <returns>The words, ordered as <see cref="Find"/> orders them; empty when none match.
    /// </returns>
    /// <exception cref="ArgumentNullException"><paramref name="pattern"/> is null.</exception>
    /// <exception cref="ObjectDisposedException">The list was disposed.</exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out.</exception>
    public unsafe byte[][] FindBytes(byte[] pattern) {
      if (pattern is null) throw new ArgumentNullException(nameof(pattern));
      fixed (byte* start = pattern) return FindBytes(start, pattern.Length);
    }

#if NETSTANDARD2_1_OR_GREATER
    /// <summary>The words the pattern <paramref name="pattern"/> lists, in order, as their bytes
    /// in the list (CR bytes dropped).</summary>
    /// <param name="pattern">The pattern\'s bytes; its syntax: see <see cref="WordList"/>.</param>
    /// <returns>The words, ordered as <see cref="Find"/> orders them; empty when none match.
    /// </returns>
    /// <exception cref="ObjectDisposedException">The list was disposed.</exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out.</exception>
    public unsafe byte[][] FindBytes(ReadOnlySpan<byte> pattern) {
      fixed (byte* start = pattern) return FindBytes(start, pattern.Length);
    }
#endif

    unsafe byte[][] FindBytes(byte* pattern, int length) {
      using ResultsHandle results = Search(pattern, length);
      ReadText(results, out byte* text, out UIntPtr* offsets, out int count);
      var words = new byte[count][];
      for (int i = 0; i < count; ++i) {
        var word = new byte[WordLength(offsets, i)];
        if (word.Length > 0) Marshal.Copy((IntPtr)(text + offsets[i].ToUInt64()), word, 0, word.Length);
        words[i] = word;
      }
      return words;
    }

    /// <summary>How many words <paramref name="pattern"/> lists: the length of what
    /// <see cref="Find"/> gives, counted without making the list.</summary>
    /// <param name="pattern">The pattern, searched as its UTF-8 bytes; its syntax: see
    /// <see cref="WordList"/>.</param>
    /// <returns>The number of words, 0 when none match.</returns>
    /// <exception cref="OverflowException">More than <see cref="int.MaxValue"/> words match.
    /// </exception>
    /// <exception cref="ArgumentNullException"><paramref name="pattern"/> is null.</exception>
    /// <exception cref="ObjectDisposedException">The list was disposed.</exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out.</exception>
    public unsafe int Count(string pattern) {
      if (pattern is null) throw new ArgumentNullException(nameof(pattern));
      byte[] bytes = Encoding.UTF8.GetBytes(pattern);
      fixed (byte* start = bytes) return Count(start, bytes.Length);
    }

    /// <summary>How many words the pattern <paramref name="pattern"/> lists: the length of what
    /// <see cref="FindBytes(byte[])"/> gives, counted without making the list.</summary>
    /// <param name="pattern">The pattern\'s bytes; its syntax: see <see cref="WordList"/>.</param>
    /// <returns>The number of words, 0 when none match.</returns>
    /// <exception cref="OverflowException">More than <see cref="int.MaxValue"/> words match.
    /// </exception>
    /// <exception cref="ArgumentNullException"><paramref name="pattern"/> is null.</exception>
    /// <exception cref="ObjectDisposedException">The list was disposed.</exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out.</exception>
    public unsafe int Count(byte[] pattern) {
      if (pattern is null) throw new ArgumentNullException(nameof(pattern));
      fixed (byte* start = pattern) return Count(start, pattern.Length);
    }

#if NETSTANDARD2_1_OR_GREATER
    /// <summary>How many words the pattern <paramref name="pattern"/> lists: the length of what
    /// <see cref="FindBytes(ReadOnlySpan{byte})"/> gives, counted without making the list.
    /// </summary>
    /// <param name="pattern">The pattern\'s bytes; its syntax: see <see cref="WordList"/>.</param>
    /// <returns>The number of words, 0 when none match.</returns>
    /// <exception cref="OverflowException">More than <see cref="int.MaxValue"/> words match.
    /// </exception>
    /// <exception cref="ObjectDisposedException">The list was disposed.</exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out.</exception>
    public unsafe int Count(ReadOnlySpan<byte> pattern) {
      fixed (byte* start = pattern) return Count(start, pattern.Length);
    }
#endif

    unsafe int Count(byte* pattern, int length) {
      ThrowIfDisposed();
      int status = NativeMethods.lexfind_count(handle, pattern, (UIntPtr)(uint)length,
                                               out UIntPtr count);
      if (status != NativeMethods.Ok) throw Failure(status, "cannot count the words");
      // More than int.MaxValue takes a list of gigabytes whose words match at many places each:
      // no array could hold what Find would give for it either.
      ulong words = count.ToUInt64();
      if (words > int.MaxValue) {
        throw new OverflowException("lexfind: " + words + " words, more than an int counts");
      }
      return (int)words;
    }

    /// <summary>Frees the list. A search running on another thread finishes first; calls that
    /// begin later throw <see cref="ObjectDisposedException"/>. A second call does nothing.
    /// </summary>
    public void Dispose() {
      disposed = true;
      handle.Dispose();
    }

    // A call that began before Dispose may still reach the library: the handle keeps the list
    // until it returns.
    void ThrowIfDisposed() {
      if (disposed) throw new ObjectDisposedException(nameof(WordList));
    }

    // A result object of this search's own, holding what the pattern lists.
    unsafe ResultsHandle Search(byte* pattern, int length) {
      ThrowIfDisposed();
      int status = NativeMethods.lexfind_results_create(out ResultsHandle results);
      try {
        if (status == NativeMethods.Ok) {
          status = NativeMethods.lexfind_find(handle, pattern, (UIntPtr)(uint)length, results);
        }
        if (status != NativeMethods.Ok) throw Failure(status, "cannot search the word list");
        return results;
      } catch {
        results.Dispose();
        throw;
      }
    }

    // Every word of the results in one piece: the text, NUL-terminated words one after the
    // other, and count + 1 offsets into it (word i is from offsets[i] to offsets[i + 1] - 1).
    // Valid while the results are neither filled again nor freed.
    static unsafe void ReadText(ResultsHandle results, out byte* text, out UIntPtr* offsets,
                                out int count) {
      int status = NativeMethods.lexfind_results_text(results, out IntPtr textStart,
                                                      out IntPtr offsetsStart, out UIntPtr words);
      if (status != NativeMethods.Ok) throw Failure(status, "cannot read the results");
      if (words.ToUInt64() > int.MaxValue) {
        throw new InsufficientMemoryException("lexfind: more results than an array holds");
      }
      text = (byte*)textStart;
      offsets = (UIntPtr*)offsetsStart;
      count = (int)words.ToUInt64();
    }

    // The length of word i, its NUL left out; a word is under 4 GiB, as its list is, and a word
    // .NET can hold is under 2 GiB.
    static unsafe int WordLength(UIntPtr* offsets, int i) =>
        checked((int)(offsets[i + 1].ToUInt64() - offsets[i].ToUInt64() - 1));

    static Exception Failure(int status, string what) {
      string message = "lexfind: " + what + ": " + NativeMethods.StatusText(status);
      return status == NativeMethods.ErrorMemory ? new InsufficientMemoryException(message)
                                                 : new InvalidOperationException(message);
    }

    // The exception .NET's own file classes throw for the same fault.
    static Exception OpenFailure(int status, string path) {
      string message = "lexfind: cannot load the word list " + path + ": " +
                       NativeMethods.StatusText(status);
      switch (status) {
        case NativeMethods.ErrorNotFound:
          return FolderExists(path) ? new FileNotFoundException(message, path)
                                    : new DirectoryNotFoundException(message);
        case NativeMethods.ErrorAccess:
        case NativeMethods.ErrorDirectory:
          return new UnauthorizedAccessException(message);
        case NativeMethods.ErrorRead:
        case NativeMethods.ErrorTooLarge:
          return new IOException(message);
        default:
          return Failure(status, "cannot load the word list " + path);
      }
    }

    // Whether the folder that would hold the file at path exists (true when that cannot be told).
    static bool FolderExists(string path) {
      try {
        string? folder = Path.GetDirectoryName(Path.GetFullPath(path));
        return string.IsNullOrEmpty(folder) || Directory.Exists(folder);
      } catch (Exception e) when (e is ArgumentException || e is NotSupportedException ||
                                  e is PathTooLongException || e is SecurityException) {
        return true;
      }
    }
  }
}

// WordList.cs: lexfind for .NET, the managed half of the NuGet package Lexfind: one object per
// word list, on the handle-based library lexfind_api (NativeMethods.cs).
//
//   using var words = Lexfind.WordList.Open("/usr/share/dict/american-english");
//   foreach (string word in words.Find("c%t")) Console.WriteLine(word);
//
//   var scoredLines = new Lexfind.WordListOptions { Scored = true };
//   using var scored = Lexfind.WordList.Open("scored.txt", scoredLines);   // "cat;50" lines
//   var best = new Lexfind.SearchOptions { Extended = true, ByScore = true, Limit = 10 };
//   foreach (var (word, score) in scored.FindScored("[bc]a%", best)) Console.WriteLine(word);
//
// A search crosses into the library a fixed number of times, whatever it lists: it makes a result
// object of its own, searches into it, takes every word at once (one buffer of NUL-terminated
// words and their offsets), decodes the buffer and frees the object. A search given options makes
// a query of its own too (unless they set nothing), and frees it with the results. Nothing is
// shared between two searches (but a LineSet, which has a lock of its own), so any number of
// threads may search one list; the list itself never changes. The calls without options are the
// ones the package always had, on lexfind_find and lexfind_count: a search given no options
// builds no query.
using System;
using System.IO;
using System.Runtime.InteropServices;
using System.Security;
using System.Text;

namespace Lexfind {
  /// <summary>A word list, loaded and indexed, that answers word patterns such as <c>c%t</c>,
  /// <c>ca*</c>, <c>*ing</c> and <c>*an*</c>. Load one with <see cref="Open(string)"/> or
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
  /// <para>Scored lists and case. <see cref="Open(string, WordListOptions)"/> and
  /// <see cref="FromBytes(byte[], WordListOptions)"/> read each line as a word, a separator and a
  /// score (<c>cat;50</c>, <see cref="WordListOptions.Scored"/>), and index A to Z as the letters
  /// a to z (<see cref="WordListOptions.FoldCase"/>). The words of a scored list are searched as
  /// any list's words are; <see cref="FindScored(string, SearchOptions)"/> lists them with their
  /// scores, and <see cref="Score(long)"/> gives the score of a line.</para>
  /// <para>The richer syntax (<see cref="SearchOptions.Extended"/>). A pattern matches a word's
  /// letters (the bytes a to z, and A to Z on a list that folds case, the rest passed over) whole,
  /// from the first letter to the last, whatever bytes stand before them, and each byte of it
  /// means:</para>
  /// <list type="table">
  /// <listheader><term>Byte</term><description>Meaning</description></listheader>
  /// <item><term><c>a</c> to <c>z</c>, <c>A</c> to <c>Z</c></term><description>that
  /// letter</description></item>
  /// <item><term><c>%</c>, <c>?</c>, <c>.</c></term><description>any one
  /// letter</description></item>
  /// <item><term><c>[abc]</c>, <c>[a-e]</c></term><description>one of these letters (ranges and
  /// letters may be mixed: <c>[a-cx]</c>)</description></item>
  /// <item><term><c>[^abc]</c>, <c>[!abc]</c></term><description>any letter but
  /// these</description></item>
  /// <item><term><c>@</c></term><description>a vowel: a e i o u</description></item>
  /// <item><term><c>#</c></term><description>a consonant: any of the other 21
  /// letters</description></item>
  /// <item><term><c>*</c></term><description>any number of letters, none included, anywhere and
  /// more than once</description></item>
  /// </list>
  /// <para>Any other byte, an unclosed <c>[</c>, a range that runs backwards (<c>[e-a]</c>) and a
  /// set that holds no letter (<c>[^a-z]</c>) throw <see cref="PatternException"/>, which names the
  /// fault and its byte. A word with no letters is never listed; each line is listed at most once.
  /// The order: by the number of letters of the word, then alphabetically by them, then by line.
  /// </para>
  /// <para>Options of a search (<see cref="SearchOptions"/>): the syntax, a minimum score, the
  /// order by score, a limit and lines to leave out (<see cref="LineSet"/>). Every search takes
  /// them: <see cref="Find(string, SearchOptions)"/>,
  /// <see cref="FindBytes(string, SearchOptions)"/>, <see cref="Count(string, SearchOptions)"/>,
  /// <see cref="FindLines(string, SearchOptions)"/>,
  /// <see cref="FindScored(string, SearchOptions)"/> and
  /// <see cref="Letters(string, SearchOptions)"/>, the letters that fit each position of a
  /// pattern.</para>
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
      byte[] bytes = PathBytes(path);
      int status;
      ListHandle list;
      fixed (byte* pathBytes = bytes) status = NativeMethods.lexfind_list_open(pathBytes, out list);
      if (status != NativeMethods.Ok) {
        list.Dispose();
        throw OpenFailure(status, path);
      }
      return new WordList(list);
    }

    /// <summary>Loads the word list in the file at <paramref name="path"/>, its lines read as
    /// <paramref name="options"/> says: as words with scores (<c>cat;50</c>), and with A to Z as
    /// letters. The file is read whole and closed before the call returns.</summary>
    /// <param name="path">The file's path (see <see cref="Open(string)"/>).</param>
    /// <param name="options">How the lines are read; null reads them as
    /// <see cref="Open(string)"/> does.</param>
    /// <returns>The list, which the caller disposes.</returns>
    /// <exception cref="ArgumentNullException"><paramref name="path"/> is null.</exception>
    /// <exception cref="ArgumentException"><paramref name="path"/> is empty or holds a NUL
    /// character; or the options are not a scored list's and give a separator or a default score,
    /// or the separator is LF, CR or one of the letters a to z.</exception>
    /// <exception cref="MissingScoreException">A line of a scored list has no score, and the
    /// options give no default score: <see cref="MissingScoreException.Line"/> is that line.
    /// </exception>
    /// <exception cref="FileNotFoundException">There is no file at <paramref name="path"/>.
    /// </exception>
    /// <exception cref="DirectoryNotFoundException">The folder <paramref name="path"/> names does
    /// not exist.</exception>
    /// <exception cref="UnauthorizedAccessException"><paramref name="path"/> names a directory, or
    /// a file that may not be read.</exception>
    /// <exception cref="IOException">The file was not read in full, or it is 4 GiB or larger.
    /// </exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out, or the list's index would take
    /// more than half the memory the process can have.</exception>
    public static unsafe WordList Open(string path, WordListOptions? options) {
      if (options is null) return Open(path);
      byte[] bytes = PathBytes(path);
      options.ToNative(out uint flags, out int separator, out int defaultScore);
      int status;
      ListHandle list;
      UIntPtr line;
      fixed (byte* pathBytes = bytes) {
        status = NativeMethods.lexfind_list_open_with(pathBytes, flags, separator, defaultScore,
                                                      out list, out line);
      }
      if (status != NativeMethods.Ok) {
        list.Dispose();
        if (status == NativeMethods.ErrorScore) throw MissingScore(path, line);
        throw OpenFailure(status, path);
      }
      return new WordList(list);
    }

    // The path's UTF-8 bytes and a NUL, checked.
    static byte[] PathBytes(string path) {
      if (path is null) throw new ArgumentNullException(nameof(path));
      if (path.Length == 0) throw new ArgumentException("lexfind: the path is empty", nameof(path));
      if (path.IndexOf('\0') >= 0) {
        throw new ArgumentException("lexfind: the path holds a NUL character", nameof(path));
      }
      var bytes = new byte[Encoding.UTF8.GetByteCount(path) + 1];  // the last one stays 0: the NUL
      Encoding.UTF8.GetBytes(path, 0, path.Length, bytes, 0);
      return bytes;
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

    /// <summary>Loads the word list whose bytes are <paramref name="bytes"/>, its lines read as
    /// <paramref name="options"/> says: as words with scores (<c>cat;50</c>), and with A to Z as
    /// letters. The bytes are copied.</summary>
    /// <param name="bytes">The list's bytes, one word a line.</param>
    /// <param name="options">How the lines are read; null reads them as
    /// <see cref="FromBytes(byte[])"/> does.</param>
    /// <returns>The list, which the caller disposes.</returns>
    /// <exception cref="ArgumentNullException"><paramref name="bytes"/> is null.</exception>
    /// <exception cref="ArgumentException">The options are not a scored list's and give a
    /// separator or a default score, or the separator is LF, CR or one of the letters a to z.
    /// </exception>
    /// <exception cref="MissingScoreException">A line of a scored list has no score, and the
    /// options give no default score: <see cref="MissingScoreException.Line"/> is that line.
    /// </exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out, or the list's index would take
    /// more than half the memory the process can have.</exception>
    public static unsafe WordList FromBytes(byte[] bytes, WordListOptions? options) {
      if (bytes is null) throw new ArgumentNullException(nameof(bytes));
      fixed (byte* start = bytes) return FromBytes(start, bytes.Length, options);
    }

#if NETSTANDARD2_1_OR_GREATER
    /// <summary>Loads the word list whose bytes are <paramref name="bytes"/>, its lines read as
    /// <paramref name="options"/> says: as words with scores (<c>cat;50</c>), and with A to Z as
    /// letters. The bytes are copied.</summary>
    /// <param name="bytes">The list's bytes, one word a line.</param>
    /// <param name="options">How the lines are read; null reads them as
    /// <see cref="FromBytes(ReadOnlySpan{byte})"/> does.</param>
    /// <returns>The list, which the caller disposes.</returns>
    /// <exception cref="ArgumentException">The options are not a scored list's and give a
    /// separator or a default score, or the separator is LF, CR or one of the letters a to z.
    /// </exception>
    /// <exception cref="MissingScoreException">A line of a scored list has no score, and the
    /// options give no default score: <see cref="MissingScoreException.Line"/> is that line.
    /// </exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out, or the list's index would take
    /// more than half the memory the process can have.</exception>
    public static unsafe WordList FromBytes(ReadOnlySpan<byte> bytes, WordListOptions? options) {
      fixed (byte* start = bytes) return FromBytes(start, bytes.Length, options);
    }
#endif

    static unsafe WordList FromBytes(byte* bytes, int length, WordListOptions? options) {
      if (options is null) return FromBytes(bytes, length);
      options.ToNative(out uint flags, out int separator, out int defaultScore);
      int status = NativeMethods.lexfind_list_from_bytes_with(bytes, (UIntPtr)(uint)length, flags,
                                                               separator, defaultScore,
                                                               out ListHandle list,
                                                               out UIntPtr line);
      if (status != NativeMethods.Ok) {
        list.Dispose();
        if (status == NativeMethods.ErrorScore) throw MissingScore(null, line);
        throw Failure(status, "cannot load the word list from its bytes");
      }
      return new WordList(list);
    }

    /// <summary>Whether the list was opened with scores (<see cref="WordListOptions.Scored"/>).
    /// </summary>
    /// <exception cref="ObjectDisposedException">The list was disposed.</exception>
    public bool HasScores {
      get {
        ThrowIfDisposed();
        return NativeMethods.lexfind_list_has_scores(handle) != 0;
      }
    }

    /// <summary>The score of the word on line <paramref name="line"/> of a scored list.</summary>
    /// <param name="line">The line, 0 for the first, every line counted (as
    /// <see cref="FindLines(string, SearchOptions)"/> gives them).</param>
    /// <returns>The score.</returns>
    /// <exception cref="ArgumentOutOfRangeException"><paramref name="line"/> is not a line of the
    /// list.</exception>
    /// <exception cref="InvalidOperationException">The list was opened without scores.</exception>
    /// <exception cref="ObjectDisposedException">The list was disposed.</exception>
    public int Score(long line) {
      ThrowIfDisposed();
      if (line < 0 || line > uint.MaxValue) throw NoSuchLine(line);
      int status = NativeMethods.lexfind_list_score(handle, (UIntPtr)(uint)line, out int score);
      if (status == NativeMethods.Ok) return score;
      if (status == NativeMethods.ErrorArgument) throw NoSuchLine(line);
      throw Failure(status, "no score for line " + line);
    }

    /// <summary>The word on line <paramref name="line"/> of the list, read as UTF-8 (as
    /// <see cref="Find(string)"/> reads words): in a scored list the text before the separator,
    /// in any other the whole line, its CR bytes dropped.</summary>
    /// <param name="line">The line, 0 for the first, every line counted.</param>
    /// <returns>The word.</returns>
    /// <exception cref="ArgumentOutOfRangeException"><paramref name="line"/> is not a line of the
    /// list.</exception>
    /// <exception cref="ObjectDisposedException">The list was disposed.</exception>
    public unsafe string Word(long line) {
      bool held = false;
      try {
        byte* word = WordAt(line, ref held, out int length);
        return Encoding.UTF8.GetString(word, length);
      } finally {
        if (held) handle.DangerousRelease();
      }
    }

    /// <summary>The word on line <paramref name="line"/> of the list, as its bytes: in a scored
    /// list the bytes before the separator, in any other the whole line, its CR bytes dropped.
    /// </summary>
    /// <param name="line">The line, 0 for the first, every line counted.</param>
    /// <returns>The word's bytes.</returns>
    /// <exception cref="ArgumentOutOfRangeException"><paramref name="line"/> is not a line of the
    /// list.</exception>
    /// <exception cref="ObjectDisposedException">The list was disposed.</exception>
    public unsafe byte[] WordBytes(long line) {
      bool held = false;
      try {
        byte* word = WordAt(line, ref held, out int length);
        var bytes = new byte[length];
        if (length > 0) Marshal.Copy((IntPtr)word, bytes, 0, length);
        return bytes;
      } finally {
        if (held) handle.DangerousRelease();
      }
    }

    // The bytes of the word on a line. They belong to the list: the handle is counted as in use
    // (held), so that a Dispose on another thread frees the list only once the caller has read
    // them and released it.
    unsafe byte* WordAt(long line, ref bool held, out int length) {
      ThrowIfDisposed();
      if (line < 0 || line > uint.MaxValue) throw NoSuchLine(line);
      handle.DangerousAddRef(ref held);
      var word = (byte*)NativeMethods.lexfind_list_word(handle, (UIntPtr)(uint)line,
                                                        out UIntPtr size);
      if (word == null) throw NoSuchLine(line);
      length = checked((int)size.ToUInt64());
      return word;
    }

    static ArgumentOutOfRangeException NoSuchLine(long line) =>
        new ArgumentOutOfRangeException(nameof(line), line,
                                        "lexfind: no line " + line + " in the list");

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
        return Words(results);
      }
    }

    /// <summary>The words <paramref name="pattern"/> lists, in order, as their bytes in the list
    /// (CR bytes dropped).</summary>
    /// <param name="pattern">The pattern, searched as its UTF-8 bytes; its syntax: see
    /// <see cref="WordList"/>.</param>
    /// <returns>The words, ordered as <see cref="Find(string)"/> orders them; empty when none
    /// match.</returns>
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
    /// <returns>The words, ordered as <see cref="Find(string)"/> orders them; empty when none
    /// match.</returns>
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
    /// <returns>The words, ordered as <see cref="Find(string)"/> orders them; empty when none
    /// match.</returns>
    /// <exception cref="ObjectDisposedException">The list was disposed.</exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out.</exception>
    public unsafe byte[][] FindBytes(ReadOnlySpan<byte> pattern) {
      fixed (byte* start = pattern) return FindBytes(start, pattern.Length);
    }
#endif

    unsafe byte[][] FindBytes(byte* pattern, int length) {
      using ResultsHandle results = Search(pattern, length);
      return WordBytes(results);
    }

    /// <summary>How many words <paramref name="pattern"/> lists: the length of what
    /// <see cref="Find(string)"/> gives, counted without making the list.</summary>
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
      return CountOf(count);
    }

    // More than int.MaxValue takes a list of gigabytes whose words match at many places each: no
    // array could hold what Find would give for it either.
    static int CountOf(UIntPtr count) {
      ulong words = count.ToUInt64();
      if (words > int.MaxValue) {
        throw new OverflowException("lexfind: " + words + " words, more than an int counts");
      }
      return (int)words;
    }

    /// <summary>The words <paramref name="pattern"/> lists with <paramref name="options"/>, in
    /// their order, read as UTF-8 as <see cref="Find(string)"/> reads them.</summary>
    /// <param name="pattern">The pattern, searched as its UTF-8 bytes, in the syntax the options
    /// name: see <see cref="WordList"/>.</param>
    /// <param name="options">The syntax, minimum score, order, limit and lines left out; null
    /// searches as <see cref="Find(string)"/> does.</param>
    /// <returns>The words, in the pattern's order or by score; empty when none match.</returns>
    /// <exception cref="ArgumentNullException"><paramref name="pattern"/> is null.</exception>
    /// <exception cref="PatternException">The richer syntax refuses the pattern.</exception>
    /// <exception cref="InvalidOperationException">A minimum score or the order by score, on a
    /// list opened without scores.</exception>
    /// <exception cref="ObjectDisposedException">The list, or the set of lines the options leave
    /// out, was disposed.</exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out.</exception>
    public unsafe string[] Find(string pattern, SearchOptions? options) {
      if (options is null) return Find(pattern);
      if (pattern is null) throw new ArgumentNullException(nameof(pattern));
      byte[] bytes = Encoding.UTF8.GetBytes(pattern);
      fixed (byte* start = bytes) {
        using ResultsHandle results = Search(start, bytes.Length, options, letters: false);
        return Words(results);
      }
    }

    /// <summary>The words <paramref name="pattern"/> lists with <paramref name="options"/>, in
    /// their order, as their bytes in the list (CR bytes dropped; in a scored list the bytes
    /// before the separator).</summary>
    /// <param name="pattern">The pattern, searched as its UTF-8 bytes, in the syntax the options
    /// name: see <see cref="WordList"/>.</param>
    /// <param name="options">The syntax, minimum score, order, limit and lines left out; null
    /// searches as <see cref="FindBytes(string)"/> does.</param>
    /// <returns>The words, ordered as <see cref="Find(string, SearchOptions)"/> orders them; empty
    /// when none match.</returns>
    /// <exception cref="ArgumentNullException"><paramref name="pattern"/> is null.</exception>
    /// <exception cref="PatternException">The richer syntax refuses the pattern.</exception>
    /// <exception cref="InvalidOperationException">A minimum score or the order by score, on a
    /// list opened without scores.</exception>
    /// <exception cref="ObjectDisposedException">The list, or the set of lines the options leave
    /// out, was disposed.</exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out.</exception>
    public byte[][] FindBytes(string pattern, SearchOptions? options) {
      if (pattern is null) throw new ArgumentNullException(nameof(pattern));
      return FindBytes(Encoding.UTF8.GetBytes(pattern), options);
    }

    /// <summary>The words the pattern <paramref name="pattern"/> lists with
    /// <paramref name="options"/>, in their order, as their bytes in the list.</summary>
    /// <param name="pattern">The pattern's bytes, in the syntax the options name.</param>
    /// <param name="options">The syntax, minimum score, order, limit and lines left out; null
    /// searches as <see cref="FindBytes(byte[])"/> does.</param>
    /// <returns>The words, ordered as <see cref="Find(string, SearchOptions)"/> orders them; empty
    /// when none match.</returns>
    /// <exception cref="ArgumentNullException"><paramref name="pattern"/> is null.</exception>
    /// <exception cref="PatternException">The richer syntax refuses the pattern.</exception>
    /// <exception cref="InvalidOperationException">A minimum score or the order by score, on a
    /// list opened without scores.</exception>
    /// <exception cref="ObjectDisposedException">The list, or the set of lines the options leave
    /// out, was disposed.</exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out.</exception>
    public unsafe byte[][] FindBytes(byte[] pattern, SearchOptions? options) {
      if (pattern is null) throw new ArgumentNullException(nameof(pattern));
      fixed (byte* start = pattern) return FindBytes(start, pattern.Length, options);
    }

#if NETSTANDARD2_1_OR_GREATER
    /// <summary>The words the pattern <paramref name="pattern"/> lists with
    /// <paramref name="options"/>, in their order, as their bytes in the list.</summary>
    /// <param name="pattern">The pattern's bytes, in the syntax the options name.</param>
    /// <param name="options">The syntax, minimum score, order, limit and lines left out; null
    /// searches as <see cref="FindBytes(ReadOnlySpan{byte})"/> does.</param>
    /// <returns>The words, ordered as <see cref="Find(string, SearchOptions)"/> orders them; empty
    /// when none match.</returns>
    /// <exception cref="PatternException">The richer syntax refuses the pattern.</exception>
    /// <exception cref="InvalidOperationException">A minimum score or the order by score, on a
    /// list opened without scores.</exception>
    /// <exception cref="ObjectDisposedException">The list, or the set of lines the options leave
    /// out, was disposed.</exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out.</exception>
    public unsafe byte[][] FindBytes(ReadOnlySpan<byte> pattern, SearchOptions? options) {
      fixed (byte* start = pattern) return FindBytes(start, pattern.Length, options);
    }
#endif

    unsafe byte[][] FindBytes(byte* pattern, int length, SearchOptions? options) {
      if (options is null) return FindBytes(pattern, length);
      using ResultsHandle results = Search(pattern, length, options, letters: false);
      return WordBytes(results);
    }

    /// <summary>How many words <paramref name="pattern"/> lists with <paramref name="options"/>:
    /// the length of what <see cref="Find(string, SearchOptions)"/> gives (at most the limit),
    /// counted without making the list.</summary>
    /// <param name="pattern">The pattern, searched as its UTF-8 bytes, in the syntax the options
    /// name.</param>
    /// <param name="options">The syntax, minimum score, order, limit and lines left out; null
    /// counts as <see cref="Count(string)"/> does.</param>
    /// <returns>The number of words, 0 when none match.</returns>
    /// <exception cref="ArgumentNullException"><paramref name="pattern"/> is null.</exception>
    /// <exception cref="PatternException">The richer syntax refuses the pattern.</exception>
    /// <exception cref="InvalidOperationException">A minimum score or the order by score, on a
    /// list opened without scores.</exception>
    /// <exception cref="OverflowException">More than <see cref="int.MaxValue"/> words match.
    /// </exception>
    /// <exception cref="ObjectDisposedException">The list, or the set of lines the options leave
    /// out, was disposed.</exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out.</exception>
    public unsafe int Count(string pattern, SearchOptions? options) {
      if (pattern is null) throw new ArgumentNullException(nameof(pattern));
      byte[] bytes = Encoding.UTF8.GetBytes(pattern);
      fixed (byte* start = bytes) return Count(start, bytes.Length, options);
    }

    /// <summary>How many words the pattern <paramref name="pattern"/> lists with
    /// <paramref name="options"/>, counted without making the list.</summary>
    /// <param name="pattern">The pattern's bytes, in the syntax the options name.</param>
    /// <param name="options">The syntax, minimum score, order, limit and lines left out; null
    /// counts as <see cref="Count(byte[])"/> does.</param>
    /// <returns>The number of words, 0 when none match.</returns>
    /// <exception cref="ArgumentNullException"><paramref name="pattern"/> is null.</exception>
    /// <exception cref="PatternException">The richer syntax refuses the pattern.</exception>
    /// <exception cref="InvalidOperationException">A minimum score or the order by score, on a
    /// list opened without scores.</exception>
    /// <exception cref="OverflowException">More than <see cref="int.MaxValue"/> words match.
    /// </exception>
    /// <exception cref="ObjectDisposedException">The list, or the set of lines the options leave
    /// out, was disposed.</exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out.</exception>
    public unsafe int Count(byte[] pattern, SearchOptions? options) {
      if (pattern is null) throw new ArgumentNullException(nameof(pattern));
      fixed (byte* start = pattern) return Count(start, pattern.Length, options);
    }

#if NETSTANDARD2_1_OR_GREATER
    /// <summary>How many words the pattern <paramref name="pattern"/> lists with
    /// <paramref name="options"/>, counted without making the list.</summary>
    /// <param name="pattern">The pattern's bytes, in the syntax the options name.</param>
    /// <param name="options">The syntax, minimum score, order, limit and lines left out; null
    /// counts as <see cref="Count(ReadOnlySpan{byte})"/> does.</param>
    /// <returns>The number of words, 0 when none match.</returns>
    /// <exception cref="PatternException">The richer syntax refuses the pattern.</exception>
    /// <exception cref="InvalidOperationException">A minimum score or the order by score, on a
    /// list opened without scores.</exception>
    /// <exception cref="OverflowException">More than <see cref="int.MaxValue"/> words match.
    /// </exception>
    /// <exception cref="ObjectDisposedException">The list, or the set of lines the options leave
    /// out, was disposed.</exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out.</exception>
    public unsafe int Count(ReadOnlySpan<byte> pattern, SearchOptions? options) {
      fixed (byte* start = pattern) return Count(start, pattern.Length, options);
    }
#endif

    unsafe int Count(byte* pattern, int length, SearchOptions? options) {
      if (options is null) return Count(pattern, length);
      ThrowIfDisposed();
      using SearchQuery? query = SearchQuery.Make(options);
      int status = NativeMethods.lexfind_search_count(handle, pattern, (UIntPtr)(uint)length,
                                                      SearchQuery.Pointer(query), out UIntPtr count,
                                                      out UIntPtr offset);
      if (status != NativeMethods.Ok) throw SearchFailure(status, pattern, length, offset);
      return CountOf(count);
    }

    /// <summary>The line of each word <paramref name="pattern"/> lists with
    /// <paramref name="options"/>, in the order <see cref="Find(string, SearchOptions)"/> lists
    /// the words: 0 for the first line of the list, every line counted. What
    /// <see cref="LineSet"/>, <see cref="Score(long)"/> and <see cref="Word(long)"/> take.
    /// </summary>
    /// <param name="pattern">The pattern, searched as its UTF-8 bytes, in the syntax the options
    /// name.</param>
    /// <param name="options">The syntax, minimum score, order, limit and lines left out; null for
    /// none.</param>
    /// <returns>The lines; empty when no word matches.</returns>
    /// <exception cref="ArgumentNullException"><paramref name="pattern"/> is null.</exception>
    /// <exception cref="PatternException">The richer syntax refuses the pattern.</exception>
    /// <exception cref="InvalidOperationException">A minimum score or the order by score, on a
    /// list opened without scores.</exception>
    /// <exception cref="ObjectDisposedException">The list, or the set of lines the options leave
    /// out, was disposed.</exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out.</exception>
    public unsafe long[] FindLines(string pattern, SearchOptions? options = null) {
      if (pattern is null) throw new ArgumentNullException(nameof(pattern));
      byte[] bytes = Encoding.UTF8.GetBytes(pattern);
      fixed (byte* start = bytes) return FindLines(start, bytes.Length, options);
    }

    /// <summary>The line of each word the pattern <paramref name="pattern"/> lists with
    /// <paramref name="options"/>, in the order the words are listed (see
    /// <see cref="FindLines(string, SearchOptions)"/>).</summary>
    /// <param name="pattern">The pattern's bytes, in the syntax the options name.</param>
    /// <param name="options">The syntax, minimum score, order, limit and lines left out; null for
    /// none.</param>
    /// <returns>The lines; empty when no word matches.</returns>
    /// <exception cref="ArgumentNullException"><paramref name="pattern"/> is null.</exception>
    /// <exception cref="PatternException">The richer syntax refuses the pattern.</exception>
    /// <exception cref="InvalidOperationException">A minimum score or the order by score, on a
    /// list opened without scores.</exception>
    /// <exception cref="ObjectDisposedException">The list, or the set of lines the options leave
    /// out, was disposed.</exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out.</exception>
    public unsafe long[] FindLines(byte[] pattern, SearchOptions? options = null) {
      if (pattern is null) throw new ArgumentNullException(nameof(pattern));
      fixed (byte* start = pattern) return FindLines(start, pattern.Length, options);
    }

    unsafe long[] FindLines(byte* pattern, int length, SearchOptions? options) {
      using ResultsHandle results = Search(pattern, length, options ?? NoOptions, letters: false);
      ReadLines(results, out uint* lines, out int count);
      var found = new long[count];
      for (int i = 0; i < count; ++i) found[i] = lines[i];
      return found;
    }

    /// <summary>The words <paramref name="pattern"/> lists with <paramref name="options"/>, each
    /// with its score and line, in the order <see cref="Find(string, SearchOptions)"/> lists
    /// them.</summary>
    /// <param name="pattern">The pattern, searched as its UTF-8 bytes, in the syntax the options
    /// name.</param>
    /// <param name="options">The syntax, minimum score, order, limit and lines left out; null for
    /// none.</param>
    /// <returns>The words, their bytes read as UTF-8 as <see cref="Find(string)"/> reads them,
    /// with their scores and lines; empty when none match.</returns>
    /// <exception cref="ArgumentNullException"><paramref name="pattern"/> is null.</exception>
    /// <exception cref="PatternException">The richer syntax refuses the pattern.</exception>
    /// <exception cref="InvalidOperationException">The list was opened without scores.</exception>
    /// <exception cref="ObjectDisposedException">The list, or the set of lines the options leave
    /// out, was disposed.</exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out.</exception>
    public unsafe ScoredWord[] FindScored(string pattern, SearchOptions? options = null) {
      if (pattern is null) throw new ArgumentNullException(nameof(pattern));
      byte[] bytes = Encoding.UTF8.GetBytes(pattern);
      fixed (byte* start = bytes) {
        using ResultsHandle results = Search(start, bytes.Length, options ?? NoOptions,
                                             letters: false);
        int status = NativeMethods.lexfind_results_scores(results, out IntPtr scoresStart,
                                                          out UIntPtr scored);
        if (status == NativeMethods.ErrorNoScores) {
          throw new InvalidOperationException("lexfind: FindScored needs a list opened with " +
                                              "scores (WordListOptions.Scored): " +
                                              NativeMethods.StatusText(status));
        }
        if (status != NativeMethods.Ok) throw Failure(status, "cannot read the scores");
        string[] words = Words(results);
        ReadLines(results, out uint* lines, out int count);
        var scores = (int*)scoresStart;
        var found = new ScoredWord[words.Length];
        for (int i = 0; i < found.Length; ++i) {
          found[i] = new ScoredWord(words[i], scores[i], lines[i]);
        }
        return found;
      }
    }

    /// <summary>The letters that fit <paramref name="pattern"/>: for each of its positions and
    /// each letter a to z, how many of the words it lists with <paramref name="options"/> have
    /// that letter there, and how many words that is in all. Counted from the index, without
    /// listing the words.</summary>
    /// <param name="pattern">The pattern, searched as its UTF-8 bytes, in the syntax the options
    /// name, without a <c>*</c>: its positions are its letters and <c>%</c>, and in the richer
    /// syntax its sets and classes.</param>
    /// <param name="options">The syntax, minimum score and lines left out, which change which
    /// words count; the order and the limit take no part. Null for none.</param>
    /// <returns>The counts.</returns>
    /// <exception cref="ArgumentNullException"><paramref name="pattern"/> is null.</exception>
    /// <exception cref="PatternException">The pattern holds a <c>*</c>
    /// (<see cref="PatternFault.Star"/>), or the richer syntax refuses it.</exception>
    /// <exception cref="InvalidOperationException">A minimum score or the order by score, on a
    /// list opened without scores.</exception>
    /// <exception cref="ObjectDisposedException">The list, or the set of lines the options leave
    /// out, was disposed.</exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out.</exception>
    public unsafe LetterCounts Letters(string pattern, SearchOptions? options = null) {
      if (pattern is null) throw new ArgumentNullException(nameof(pattern));
      byte[] bytes = Encoding.UTF8.GetBytes(pattern);
      fixed (byte* start = bytes) return Letters(start, bytes.Length, options);
    }

    /// <summary>The letters that fit the pattern <paramref name="pattern"/> (see
    /// <see cref="Letters(string, SearchOptions)"/>).</summary>
    /// <param name="pattern">The pattern's bytes, in the syntax the options name, without a
    /// <c>*</c>.</param>
    /// <param name="options">The syntax, minimum score and lines left out; null for none.</param>
    /// <returns>The counts.</returns>
    /// <exception cref="ArgumentNullException"><paramref name="pattern"/> is null.</exception>
    /// <exception cref="PatternException">The pattern holds a <c>*</c>
    /// (<see cref="PatternFault.Star"/>), or the richer syntax refuses it.</exception>
    /// <exception cref="InvalidOperationException">A minimum score or the order by score, on a
    /// list opened without scores.</exception>
    /// <exception cref="ObjectDisposedException">The list, or the set of lines the options leave
    /// out, was disposed.</exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out.</exception>
    public unsafe LetterCounts Letters(byte[] pattern, SearchOptions? options = null) {
      if (pattern is null) throw new ArgumentNullException(nameof(pattern));
      fixed (byte* start = pattern) return Letters(start, pattern.Length, options);
    }

#if NETSTANDARD2_1_OR_GREATER
    /// <summary>The letters that fit the pattern <paramref name="pattern"/> (see
    /// <see cref="Letters(string, SearchOptions)"/>).</summary>
    /// <param name="pattern">The pattern's bytes, in the syntax the options name, without a
    /// <c>*</c>.</param>
    /// <param name="options">The syntax, minimum score and lines left out; null for none.</param>
    /// <returns>The counts.</returns>
    /// <exception cref="PatternException">The pattern holds a <c>*</c>
    /// (<see cref="PatternFault.Star"/>), or the richer syntax refuses it.</exception>
    /// <exception cref="InvalidOperationException">A minimum score or the order by score, on a
    /// list opened without scores.</exception>
    /// <exception cref="ObjectDisposedException">The list, or the set of lines the options leave
    /// out, was disposed.</exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out.</exception>
    public unsafe LetterCounts Letters(ReadOnlySpan<byte> pattern, SearchOptions? options = null) {
      fixed (byte* start = pattern) return Letters(start, pattern.Length, options);
    }
#endif

    unsafe LetterCounts Letters(byte* pattern, int length, SearchOptions? options) {
      using ResultsHandle results = Search(pattern, length, options ?? NoOptions, letters: true);
      int status = NativeMethods.lexfind_results_letters(results, out IntPtr counts,
                                                         out UIntPtr positions, out UIntPtr total);
      if (status != NativeMethods.Ok) throw Failure(status, "cannot read the letters that fit");
      // A position is a byte of the pattern at least, and the pattern's length is an int.
      int rows = checked((int)positions.ToUInt64());
      var copy = new int[checked(rows * 26)];
      // Each count is of words with a letter there, fewer than 2^31 in a list under 4 GiB: the
      // library's uint32 is the same bits as an int.
      if (copy.Length > 0) Marshal.Copy(counts, copy, 0, copy.Length);
      return new LetterCounts(copy, rows, (long)total.ToUInt64());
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

    // What a search given no options runs with, where it needs a query all the same.
    static readonly SearchOptions NoOptions = new SearchOptions();

    // A result object of this search's own, holding what the pattern lists with the options, or
    // the letters that fit it.
    unsafe ResultsHandle Search(byte* pattern, int length, SearchOptions options, bool letters) {
      ThrowIfDisposed();
      using SearchQuery? query = SearchQuery.Make(options);
      int status = NativeMethods.lexfind_results_create(out ResultsHandle results);
      try {
        UIntPtr offset = UIntPtr.Zero;
        if (status == NativeMethods.Ok) {
          IntPtr made = SearchQuery.Pointer(query);
          status = letters
              ? NativeMethods.lexfind_letters(handle, pattern, (UIntPtr)(uint)length, made, results,
                                              out offset)
              : NativeMethods.lexfind_search(handle, pattern, (UIntPtr)(uint)length, made, results,
                                             out offset);
        }
        if (status != NativeMethods.Ok) throw SearchFailure(status, pattern, length, offset);
        return results;
      } catch {
        results.Dispose();
        throw;
      }
    }

    // The query of one search, made from its options and freed when the search is done; none (and
    // the library's default query) when no option is set. The set of lines it leaves out is held
    // for as long (LineSet.EnterSearch): not freed, and not changed.
    sealed class SearchQuery : IDisposable {
      readonly QueryHandle handle;
      readonly LineSet? excluded;

      SearchQuery(QueryHandle handle, LineSet? excluded) {
        this.handle = handle;
        this.excluded = excluded;
      }

      // The query's pointer for the search, or NULL. No other thread has the query, and the
      // search's `using` frees it only after the call: the pointer needs no count of its uses.
      internal static IntPtr Pointer(SearchQuery? query) =>
          query is null ? IntPtr.Zero : query.handle.DangerousGetHandle();

      internal static SearchQuery? Make(SearchOptions options) {
        // Each option read once: another thread may change the object while this runs.
        bool extended = options.Extended, byScore = options.ByScore;
        int? minScore = options.MinScore, limit = options.Limit;
        LineSet? exclude = options.Exclude;
        if (!extended && !byScore && minScore is null && limit is null && exclude is null) {
          return null;
        }
        int status = NativeMethods.lexfind_query_create(out QueryHandle handle);
        if (status != NativeMethods.Ok) {
          handle.Dispose();
          throw Failure(status, "cannot make a query");
        }
        try {
          if (extended) {
            Set(NativeMethods.lexfind_query_set_syntax(handle, NativeMethods.SyntaxExtended));
          }
          if (byScore) Set(NativeMethods.lexfind_query_set_order(handle, NativeMethods.OrderScore));
          if (minScore.HasValue) {
            Set(NativeMethods.lexfind_query_set_min_score(handle, 1, minScore.Value));
          }
          if (limit.HasValue) {
            Set(NativeMethods.lexfind_query_set_limit(handle, (UIntPtr)(uint)limit.Value));
          }
          if (exclude is null) return new SearchQuery(handle, null);
          IntPtr lines = exclude.EnterSearch();
          try {
            Set(NativeMethods.lexfind_query_set_excluded(handle, lines));
            return new SearchQuery(handle, exclude);
          } catch {
            exclude.ExitSearch();
            throw;
          }
        } catch {
          handle.Dispose();
          throw;
        }
      }

      static void Set(int status) {
        if (status != NativeMethods.Ok) throw Failure(status, "cannot make a query");
      }

      public void Dispose() {
        handle.Dispose();
        excluded?.ExitSearch();
      }
    }

    // The exception of a search with options that failed: a pattern its syntax refuses names the
    // fault and its byte, as the command-line host does ("lexfind: c[e-a]t: byte offset 3: ...").
    static unsafe Exception SearchFailure(int status, byte* pattern, int length, UIntPtr offset) {
      string shown = "lexfind: " + Encoding.UTF8.GetString(pattern, length) + ": ";
      PatternFault fault;
      switch (status) {
        case NativeMethods.ErrorPatternByte: fault = PatternFault.Byte; break;
        case NativeMethods.ErrorPatternSet: fault = PatternFault.UnclosedSet; break;
        case NativeMethods.ErrorPatternRange: fault = PatternFault.BackwardRange; break;
        case NativeMethods.ErrorPatternEmpty: fault = PatternFault.EmptySet; break;
        case NativeMethods.ErrorPatternStar: fault = PatternFault.Star; break;
        case NativeMethods.ErrorNoScores:
          return new InvalidOperationException(shown + "a minimum score or the order by score " +
                                               "needs a list opened with scores " +
                                               "(WordListOptions.Scored): " +
                                               NativeMethods.StatusText(status));
        default:
          return Failure(status, "cannot search the word list");
      }
      int at = checked((int)offset.ToUInt64());
      return new PatternException(
          shown + "byte offset " + at + ": " + NativeMethods.StatusText(status), fault, at);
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

    // Every word of the results, read as UTF-8.
    static unsafe string[] Words(ResultsHandle results) {
      ReadText(results, out byte* text, out UIntPtr* offsets, out int count);
      var words = new string[count];
      for (int i = 0; i < count; ++i) {
        ulong first = offsets[i].ToUInt64();
        words[i] = Encoding.UTF8.GetString(text + first, WordLength(offsets, i));
      }
      return words;
    }

    // Every word of the results, as its bytes.
    static unsafe byte[][] WordBytes(ResultsHandle results) {
      ReadText(results, out byte* text, out UIntPtr* offsets, out int count);
      var words = new byte[count][];
      for (int i = 0; i < count; ++i) {
        var word = new byte[WordLength(offsets, i)];
        if (word.Length > 0) {
          Marshal.Copy((IntPtr)(text + offsets[i].ToUInt64()), word, 0, word.Length);
        }
        words[i] = word;
      }
      return words;
    }

    // The line of each word of the results, in their order. Valid while the results are neither
    // filled again nor freed.
    static unsafe void ReadLines(ResultsHandle results, out uint* lines, out int count) {
      int status = NativeMethods.lexfind_results_lines(results, out IntPtr start,
                                                       out UIntPtr found);
      if (status != NativeMethods.Ok) throw Failure(status, "cannot read the results' lines");
      if (found.ToUInt64() > int.MaxValue) {
        throw new InsufficientMemoryException("lexfind: more results than an array holds");
      }
      lines = (uint*)start;
      count = (int)found.ToUInt64();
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

    // A scored list's line without a score; path is null for a list from bytes.
    static MissingScoreException MissingScore(string? path, UIntPtr line) {
      long number = (long)line.ToUInt64();
      string list = path is null ? "from its bytes" : path;
      string reason = NativeMethods.StatusText(NativeMethods.ErrorScore);
      return new MissingScoreException("lexfind: cannot load the word list " + list + ": line " +
                                       number + ": " + reason, number, path);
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

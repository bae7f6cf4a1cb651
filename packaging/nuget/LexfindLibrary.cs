// LexfindLibrary.cs: the package's first interface, kept for the programs written against it: one
// word list for the whole process, replaced by each Load that succeeds. It is a WordList (WordList.cs)
// held in a static field.
//
//   if (!Lexfind.LexfindLibrary.Load("/usr/share/dict/american-english")) ...;
//   foreach (string word in Lexfind.LexfindLibrary.Find("c%t")) Console.WriteLine(word);
using System;
using System.IO;
using System.Threading;

namespace Lexfind {
  /// <summary>One word list for the whole process, searched by pattern. A program that needs more
  /// than one list, or wants to free it, uses <see cref="WordList"/>.</summary>
  public static class LexfindLibrary {
    static WordList? current;

    /// <summary>Loads the word list at <paramref name="path"/>, one word a line, as the list of
    /// the process, in place of the one loaded before.</summary>
    /// <param name="path">The file's path (see <see cref="WordList.Open(string)"/>).</param>
    /// <returns>True when it was read; false when it could not be (no such file, a directory, not
    /// read in full, too large, out of memory), and the list loaded before then stays.</returns>
    /// <exception cref="ArgumentNullException"><paramref name="path"/> is null.</exception>
    public static bool Load(string path) {
      if (path is null) throw new ArgumentNullException(nameof(path));
      WordList list;
      try {
        list = WordList.Open(path);
      } catch (Exception e) when (e is IOException || e is UnauthorizedAccessException ||
                                  e is ArgumentException || e is InsufficientMemoryException) {
        return false;
      }
      // A search running on the list replaced finishes before that list is freed.
      Interlocked.Exchange(ref current, list)?.Dispose();
      return true;
    }

    /// <summary>The words <paramref name="pattern"/> lists in the list loaded last, in order
    /// (see <see cref="WordList.Find(string)"/>); empty before any list is loaded.</summary>
    /// <param name="pattern">The pattern; its syntax: see <see cref="WordList"/>.</param>
    /// <returns>The words, in the order of results (see <see cref="WordList"/>).</returns>
    /// <exception cref="ArgumentNullException"><paramref name="pattern"/> is null.</exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out. It is an
    /// <see cref="OutOfMemoryException"/>, so a handler of that takes it too.</exception>
    public static string[] Find(string pattern) {
      if (pattern is null) throw new ArgumentNullException(nameof(pattern));
      while (true) {
        WordList? list = Volatile.Read(ref current);
        if (list is null) return new string[0];
        try {
          return list.Find(pattern);
        } catch (ObjectDisposedException) when (!ReferenceEquals(list, Volatile.Read(ref current))) {
          // A Load replaced the list between the read above and the search: search the new one.
        }
      }
    }
  }
}

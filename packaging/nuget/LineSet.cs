// LineSet.cs: a set of lines of a list that searches leave out (SearchOptions.Exclude), on the
// library's lexfind_lines.
//
// The library's set answers no "is this line in it", so the lines are kept twice: in the native
// set, which the searches read, and in a HashSet beside it, which Contains, Count and the
// enumeration read. Every change goes to both, under the write side of a reader-writer lock; a
// search holds the read side for as long as it runs (EnterSearch, ExitSearch), so that searches
// on any number of threads share one set, and a change waits for the searches that read the set
// to finish, and the other way round.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Threading;

namespace Lexfind {
  /// <summary>A set of lines of a word list (0 for the first line, every line counted, as
  /// <see cref="WordList.FindLines(string, SearchOptions)"/> gives them) that a search leaves out,
  /// through <see cref="SearchOptions.Exclude"/>. The set is the caller's: it may change between
  /// searches, as a crossword filler adds the line of each word it places and removes it when it
  /// takes the word back, so that no word fills two slots. One set may serve any number of lists.
  /// </summary>
  /// <remarks>
  /// <para>The set holds native memory: dispose it when done (a set never disposed is freed by the
  /// garbage collector). A search given a disposed set throws
  /// <see cref="ObjectDisposedException"/>.</para>
  /// <para>Threads. Any number of threads may search with one set at the same time, and any
  /// thread may change it: a change waits for the searches that are reading the set, and a search
  /// for a change under way, so that each search sees the set as it stood before or after a
  /// change, never in the middle of one.</para>
  /// </remarks>
  /// <example><code>
  /// using var used = new LineSet();
  /// long[] lines = words.FindLines("c%t", new SearchOptions { Limit = 1 });
  /// used.Add(lines[0]);
  /// string[] others = words.Find("c%t", new SearchOptions { Exclude = used });
  /// </code></example>
  public sealed class LineSet : ICollection<long>, IReadOnlyCollection<long>, IDisposable {
    readonly LinesHandle handle;
    readonly HashSet<uint> held = new HashSet<uint>();
    // Not disposed with the set: a search may still be waiting on it, and a disposed lock throws
    // where a disposed set should. It holds no native resource.
    readonly ReaderWriterLockSlim gate = new ReaderWriterLockSlim(LockRecursionPolicy.NoRecursion);
    // Set under the write lock.
    bool disposed;

    /// <summary>A new, empty set.</summary>
    /// <exception cref="InsufficientMemoryException">Memory ran out.</exception>
    public LineSet() {
      int status = NativeMethods.lexfind_lines_create(out handle);
      if (status != NativeMethods.Ok) {
        handle.Dispose();
        throw new InsufficientMemoryException("lexfind: cannot make a set of lines: " +
                                              NativeMethods.StatusText(status));
      }
    }

    /// <summary>A new set that holds <paramref name="lines"/>.</summary>
    /// <param name="lines">The lines, 0 to 4,294,967,295 each; a line given twice is held once.
    /// </param>
    /// <exception cref="ArgumentNullException"><paramref name="lines"/> is null.</exception>
    /// <exception cref="ArgumentOutOfRangeException">A line is below 0 or above 4,294,967,295.
    /// </exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out.</exception>
    public LineSet(IEnumerable<long> lines) : this() {
      if (lines is null) {
        Dispose();
        throw new ArgumentNullException(nameof(lines));
      }
      try {
        foreach (long line in lines) Add(line);
      } catch {
        Dispose();
        throw;
      }
    }

    /// <summary>How many lines the set holds.</summary>
    /// <exception cref="ObjectDisposedException">The set was disposed.</exception>
    public int Count {
      get {
        gate.EnterReadLock();
        try {
          ThrowIfDisposed();
          return held.Count;
        } finally {
          gate.ExitReadLock();
        }
      }
    }

    bool ICollection<long>.IsReadOnly => false;

    /// <summary>Adds <paramref name="line"/>; adding a line the set holds is no change.</summary>
    /// <param name="line">The line, 0 for the first; 0 to 4,294,967,295 (the lines of a list
    /// under 4 GiB). A line past the end of a list leaves nothing out of it.</param>
    /// <returns>True when the line was added, false when the set held it.</returns>
    /// <exception cref="ArgumentOutOfRangeException"><paramref name="line"/> is below 0 or above
    /// 4,294,967,295.</exception>
    /// <exception cref="ObjectDisposedException">The set was disposed.</exception>
    /// <exception cref="InsufficientMemoryException">Memory ran out; the set is as it was.
    /// </exception>
    public bool Add(long line) {
      if (line < 0 || line > uint.MaxValue) {
        throw new ArgumentOutOfRangeException(nameof(line), line,
                                              "lexfind: a line is 0 to 4294967295");
      }
      uint number = (uint)line;
      gate.EnterWriteLock();
      try {
        ThrowIfDisposed();
        // The managed copy first: when it cannot grow, the native set is unchanged too.
        if (!held.Add(number)) return false;
        int status = NativeMethods.lexfind_lines_add(handle, (UIntPtr)number);
        if (status != NativeMethods.Ok) {
          held.Remove(number);
          string message = "lexfind: cannot add a line: " + NativeMethods.StatusText(status);
          throw status == NativeMethods.ErrorMemory ? new InsufficientMemoryException(message)
                                                    : new InvalidOperationException(message);
        }
        return true;
      } finally {
        gate.ExitWriteLock();
      }
    }

    void ICollection<long>.Add(long line) => Add(line);

    /// <summary>Takes <paramref name="line"/> out; a line the set does not hold is no change.
    /// </summary>
    /// <param name="line">The line, 0 for the first.</param>
    /// <returns>True when the set held the line.</returns>
    /// <exception cref="ObjectDisposedException">The set was disposed.</exception>
    public bool Remove(long line) {
      gate.EnterWriteLock();
      try {
        ThrowIfDisposed();
        if (line < 0 || line > uint.MaxValue || !held.Remove((uint)line)) return false;
        NativeMethods.lexfind_lines_remove(handle, (UIntPtr)(uint)line);
        return true;
      } finally {
        gate.ExitWriteLock();
      }
    }

    /// <summary>Takes every line out.</summary>
    /// <exception cref="ObjectDisposedException">The set was disposed.</exception>
    public void Clear() {
      gate.EnterWriteLock();
      try {
        ThrowIfDisposed();
        NativeMethods.lexfind_lines_clear(handle);
        held.Clear();
      } finally {
        gate.ExitWriteLock();
      }
    }

    /// <summary>Whether the set holds <paramref name="line"/>.</summary>
    /// <param name="line">The line, 0 for the first.</param>
    /// <returns>True when it does; false for a line no set can hold (below 0, above
    /// 4,294,967,295).</returns>
    /// <exception cref="ObjectDisposedException">The set was disposed.</exception>
    public bool Contains(long line) {
      gate.EnterReadLock();
      try {
        ThrowIfDisposed();
        return line >= 0 && line <= uint.MaxValue && held.Contains((uint)line);
      } finally {
        gate.ExitReadLock();
      }
    }

    /// <summary>Copies the lines, in ascending order, into <paramref name="array"/> from
    /// <paramref name="arrayIndex"/> on.</summary>
    /// <param name="array">The array that takes them.</param>
    /// <param name="arrayIndex">Where in it the first goes.</param>
    /// <exception cref="ArgumentNullException"><paramref name="array"/> is null.</exception>
    /// <exception cref="ArgumentOutOfRangeException"><paramref name="arrayIndex"/> is negative.
    /// </exception>
    /// <exception cref="ArgumentException">The lines do not fit in the array from there.
    /// </exception>
    /// <exception cref="ObjectDisposedException">The set was disposed.</exception>
    public void CopyTo(long[] array, int arrayIndex) {
      if (array is null) throw new ArgumentNullException(nameof(array));
      if (arrayIndex < 0) throw new ArgumentOutOfRangeException(nameof(arrayIndex));
      long[] lines = Snapshot();
      if (lines.Length > array.Length - arrayIndex) {
        throw new ArgumentException("lexfind: the lines do not fit in the array", nameof(array));
      }
      lines.CopyTo(array, arrayIndex);
    }

    /// <summary>The lines, in ascending order, as the set held them when the enumeration began:
    /// the set may change while it runs.</summary>
    /// <returns>An enumerator of the lines.</returns>
    /// <exception cref="ObjectDisposedException">The set was disposed.</exception>
    public IEnumerator<long> GetEnumerator() => ((IEnumerable<long>)Snapshot()).GetEnumerator();

    IEnumerator IEnumerable.GetEnumerator() => GetEnumerator();

    /// <summary>Frees the set, once no search is reading it. A second call does nothing.</summary>
    public void Dispose() {
      gate.EnterWriteLock();
      try {
        disposed = true;
      } finally {
        gate.ExitWriteLock();
      }
      handle.Dispose();
    }

    // The native set, for a search: the read side of the lock is held, and the handle counted as
    // in use, until ExitSearch.
    internal IntPtr EnterSearch() {
      gate.EnterReadLock();
      try {
        ThrowIfDisposed();
        bool added = false;
        handle.DangerousAddRef(ref added);
        return handle.DangerousGetHandle();
      } catch {
        gate.ExitReadLock();
        throw;
      }
    }

    internal void ExitSearch() {
      handle.DangerousRelease();
      gate.ExitReadLock();
    }

    long[] Snapshot() {
      gate.EnterReadLock();
      try {
        ThrowIfDisposed();
        var lines = new long[held.Count];
        int i = 0;
        foreach (uint line in held) lines[i++] = line;
        Array.Sort(lines);
        return lines;
      } finally {
        gate.ExitReadLock();
      }
    }

    void ThrowIfDisposed() {
      if (disposed) throw new ObjectDisposedException(nameof(LineSet));
    }
  }
}

// Checks.cs: the package's own checks, run in every form the test publishes (LexfindPackageHost
// --checks WORDS): what each call throws, the words of a list made to hold the bytes that are
// easy to get wrong (CR, NUL, bytes that are not UTF-8, a first byte that is not a letter), a list
// from its bytes against the same list from its file, counts against lists, one list and several
// lists searched at once from threads, the thread pool and Parallel.For (with options and without),
// and a list disposed while threads search it. OptionChecks.cs adds the checks of scored lists,
// the options of a search, the sets of lines and the letters that fit.
using System;
using System.Collections.Concurrent;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.InteropServices;
using System.Text;
using System.Threading;
using System.Threading.Tasks;
using Lexfind;

static partial class Checks {
  // The made list: every line's bytes, Latin-1 (a char per byte). "tail" after the last LF is not
  // a word.
  const string MadeList = "cat\ncot\r\nze\0bra\ncaf\u00e9\n\n\u00ff\u00fecart\ndog\ntail";
  const int MadeListWords = 7;

  // Patterns on the made list: the words' bytes (Latin-1) and the strings Find gives.
  static readonly (string Pattern, string[] Bytes, string[] Text, string Why)[] MadeCases = {
      ("c%t", new[] {"cat", "cot"}, new[] {"cat", "cot"}, "a wildcard"),
      ("cot", new[] {"cot"}, new[] {"cot"}, "the CR of a CRLF line is dropped"),
      ("zebra", new[] {"ze\0bra"}, new[] {"ze\0bra"}, "a NUL byte stays in its word"),
      ("ze*", new[] {"ze\0bra"}, new[] {"ze\0bra"}, "a word holding NUL, by its start"),
      ("caf", new[] {"caf\u00e9"}, new[] {"caf\ufffd"}, "a byte that is not UTF-8 becomes U+FFFD"),
      ("cart", new string[0], new string[0], "a first byte that is not a letter"),
      ("*cart", new[] {"\u00ff\u00fecart"}, new[] {"\ufffd\ufffdcart"}, "found through a leading *"),
      ("tail", new string[0], new string[0], "the bytes after the last LF are no word"),
      ("c\0%t", new[] {"cat", "cot"}, new[] {"cat", "cot"}, "a NUL in a pattern is ignored, not its end"),
      ("c\u00e9%t", new[] {"cat", "cot"}, new[] {"cat", "cot"}, "a non-ASCII pattern character is ignored"),
      ("xyz", new string[0], new string[0], "no match"),
  };

  // The patterns of the command-line comparison, on the real list.
  static readonly string[] RealPatterns = {"c%t", "qu*", "*ing", "*an*", "%%%%%", "caf%", "*", ""};

  static readonly List<string> Failures = new List<string>();

  public static int Run(string realList) {
    string folder = Path.Combine(Path.GetTempPath(), "lexfind-checks-" + Guid.NewGuid().ToString("N"));
    Directory.CreateDirectory(folder);
    try {
      string madeFile = Path.Combine(folder, "made.txt");
      File.WriteAllBytes(madeFile, Latin1(MadeList));
      IEnumerable<(string Name, Action Body)> checks = new (string Name, Action Body)[] {
          ("the static class: empty before a load, a failed load keeps the list",
           () => StaticClass(realList, madeFile, folder)),
          ("errors: the exception each fault throws", () => Errors(realList, folder)),
          ("the made list, from its file", () => MadeListCases(() => WordList.Open(madeFile))),
          ("the made list, from a byte array", () => MadeListCases(() => WordList.FromBytes(Latin1(MadeList)))),
          ("the made list, from a span", () => MadeListCases(() => WordList.FromBytes(Latin1(MadeList).AsSpan()))),
          ("the real list: from its bytes as from its file, counts as long as lists",
           () => RealList(realList)),
      }.Concat(OptionChecks(realList, folder));
      var concurrent = from runner in Runners
                       from lists in ListSets
                       select (runner.Name + ": " + lists.Name,
                               (Action)(() => Concurrently(runner.Run, lists.Lists, realList, madeFile)));
      checks = checks.Concat(concurrent).Concat(new (string Name, Action Body)[] {
          ("a list disposed while threads search it", () => DisposedDuringSearches(realList)),
          ("lists never disposed are freed by the finalizer", () => Finalized(madeFile)),
          ("the native library's version is the package's", Version),
      }).ToArray();
      Console.WriteLine("on " + RuntimeInformation.OSDescription + ", " +
                        RuntimeInformation.FrameworkDescription + ", " + RuntimeInformation.ProcessArchitecture);
      int passed = 0, failed = 0;
      foreach (var (name, body) in checks) {
        Failures.Clear();
        try {
          body();
        } catch (Exception e) {
          Failures.Add("threw " + e);
        }
        if (Failures.Count == 0) {
          ++passed;
          Console.WriteLine("ok   " + name);
        } else {
          ++failed;
          Console.WriteLine("FAIL " + name);
          foreach (string failure in Failures) Console.WriteLine("     " + failure);
        }
      }
      Console.WriteLine($"checks: {passed} passed, {failed} failed");
      return failed == 0 ? 0 : 1;
    } finally {
      Directory.Delete(folder, recursive: true);
    }
  }

  static void Expect(bool ok, string what) {
    lock (Failures) {
      if (!ok) Failures.Add(what);
    }
  }

  // Expects body to throw exactly the exception type T.
  static void Throws<T>(string what, Action body) where T : Exception {
    try {
      body();
      Expect(false, what + ": threw nothing, expected " + typeof(T).Name);
    } catch (Exception e) {
      Expect(e.GetType() == typeof(T), what + ": threw " + e.GetType().Name + " (" + e.Message +
                                           "), expected " + typeof(T).Name);
    }
  }

  static byte[] Latin1(string text) => text.Select(c => checked((byte)c)).ToArray();

  static string Show(IEnumerable<string> words) =>
      "[" + string.Join(", ", words.Select(w => "\"" + w.Replace("\0", "\\0") + "\"")) + "]";

  static string Show(IEnumerable<byte[]> words) =>
      "[" + string.Join(", ", words.Select(w => BitConverter.ToString(w))) + "]";

  static bool Same(byte[][] a, byte[][] b) =>
      a.Length == b.Length && a.Zip(b, (x, y) => x.SequenceEqual(y)).All(same => same);

  static void StaticClass(string realList, string madeFile, string folder) {
    Expect(LexfindLibrary.Find("c%t").Length == 0, "Find before any Load is not empty");
    Expect(!LexfindLibrary.Load(Path.Combine(folder, "missing.txt")), "Load of a missing file gave true");
    Expect(LexfindLibrary.Load(madeFile), "Load of the made list gave false");
    string[] made = LexfindLibrary.Find("c%t");
    Expect(made.SequenceEqual(new[] {"cat", "cot"}), "Find(\"c%t\") on the made list: " + Show(made));
    Expect(!LexfindLibrary.Load(folder), "Load of a directory gave true");
    Expect(LexfindLibrary.Find("c%t").SequenceEqual(made), "a failed Load did not keep the list");
    Expect(LexfindLibrary.Load(realList), "Load of the real list gave false");
    using WordList real = WordList.Open(realList);
    Expect(LexfindLibrary.Find("*ing").SequenceEqual(real.Find("*ing")),
           "LexfindLibrary.Find(\"*ing\") is not WordList.Find(\"*ing\")");
  }

  static void Errors(string realList, string folder) {
    string missing = Path.Combine(folder, "missing.txt");
    using WordList list = WordList.Open(realList);
    var nothing = new (string What, Action Body)[] {
        ("WordList.Open(null)", () => WordList.Open(null!)),
        ("WordList.FromBytes((byte[])null)", () => WordList.FromBytes((byte[])null!)),
        ("Find(null)", () => list.Find(null!)),
        ("FindBytes((string)null)", () => list.FindBytes((string)null!)),
        ("FindBytes((byte[])null)", () => list.FindBytes((byte[])null!)),
        ("Count((string)null)", () => list.Count((string)null!)),
        ("Count((byte[])null)", () => list.Count((byte[])null!)),
        ("LexfindLibrary.Load(null)", () => LexfindLibrary.Load(null!)),
        ("LexfindLibrary.Find(null)", () => LexfindLibrary.Find(null!)),
    };
    foreach (var (what, body) in nothing) Throws<ArgumentNullException>(what, body);

    Throws<ArgumentException>("Open(\"\")", () => WordList.Open(""));
    Throws<ArgumentException>("Open of a path holding NUL", () => WordList.Open(realList + "\0.txt"));
    Throws<FileNotFoundException>("Open of a missing file", () => WordList.Open(missing));
    try {
      WordList.Open(missing).Dispose();
    } catch (FileNotFoundException e) {
      Expect(e.FileName == missing, "FileNotFoundException.FileName is " + e.FileName);
    }
    Throws<DirectoryNotFoundException>("Open in a missing folder",
                                       () => WordList.Open(Path.Combine(folder, "none", "words.txt")));
    Throws<UnauthorizedAccessException>("Open of a directory", () => WordList.Open(folder));
    if (RuntimeInformation.IsOSPlatform(OSPlatform.Linux)) {
      // It measures 0 bytes and gives more: not read in full.
      Throws<IOException>("Open(\"/proc/self/status\")", () => WordList.Open("/proc/self/status"));
    }

    WordList disposed = WordList.FromBytes(Latin1(MadeList));
    disposed.Dispose();
    disposed.Dispose();  // a second Dispose does nothing
    var afterDispose = new (string What, Action Body)[] {
        ("Find", () => disposed.Find("c%t")),
        ("FindBytes(string)", () => disposed.FindBytes("c%t")),
        ("FindBytes(byte[])", () => disposed.FindBytes(new byte[] {(byte)'c'})),
        ("FindBytes(span)", () => disposed.FindBytes(new byte[] {(byte)'c'}.AsSpan())),
        ("Count(string)", () => disposed.Count("c%t")),
        ("Count(byte[])", () => disposed.Count(new byte[] {(byte)'c'})),
        ("WordCount", () => _ = disposed.WordCount),
    };
    foreach (var (what, body) in afterDispose) {
      Throws<ObjectDisposedException>(what + " after Dispose", body);
    }
  }

  static void MadeListCases(Func<WordList> open) {
    using WordList list = open();
    Expect(list.WordCount == MadeListWords, "WordCount is " + list.WordCount);
    foreach (var (pattern, bytes, text, why) in MadeCases) {
      string name = "\"" + pattern.Replace("\0", "\\0") + "\" (" + why + ")";
      byte[][] expected = bytes.Select(Latin1).ToArray();
      byte[] utf8 = Encoding.UTF8.GetBytes(pattern);
      var answers = new (string How, byte[][] Words)[] {
          ("FindBytes(string)", list.FindBytes(pattern)),
          ("FindBytes(byte[])", list.FindBytes(utf8)),
          ("FindBytes(span)", list.FindBytes(utf8.AsSpan())),
      };
      foreach (var (how, words) in answers) {
        Expect(Same(words, expected), name + ": " + how + " gave " + Show(words) + ", expected " +
                                      Show(expected));
      }
      string[] found = list.Find(pattern);
      Expect(found.SequenceEqual(text), name + ": Find gave " + Show(found) + ", expected " + Show(text));
      var counts = new (string How, int Count)[] {
          ("Count(string)", list.Count(pattern)),
          ("Count(byte[])", list.Count(utf8)),
          ("Count(span)", list.Count(utf8.AsSpan())),
      };
      foreach (var (how, count) in counts) {
        Expect(count == expected.Length, name + ": " + how + " is " + count + ", expected " + expected.Length);
      }
    }
  }

  static void RealList(string realList) {
    byte[] bytes = File.ReadAllBytes(realList);
    using WordList fromFile = WordList.Open(realList);
    using WordList fromBytes = WordList.FromBytes(bytes);
    long lines = bytes.LongCount(b => b == (byte)'\n');
    Expect(fromFile.WordCount == lines, "WordCount of the file is " + fromFile.WordCount + ", not " + lines);
    Expect(fromBytes.WordCount == lines, "WordCount of the bytes is " + fromBytes.WordCount + ", not " + lines);
    foreach (string pattern in RealPatterns) {
      byte[][] words = fromFile.FindBytes(pattern);
      Expect(Same(fromBytes.FindBytes(pattern), words), "\"" + pattern + "\": from the bytes differs from the file");
      Expect(fromFile.Count(pattern) == words.Length, "\"" + pattern + "\": Count is not the list's length");
      string[] text = fromFile.Find(pattern);
      Expect(text.SequenceEqual(words.Select(w => Encoding.UTF8.GetString(w))),
             "\"" + pattern + "\": Find is not FindBytes read as UTF-8");
    }
  }

  // How the concurrent checks run their work items: Run(count, body) calls body(0) to
  // body(count - 1), several at once, and returns when every call has.
  static readonly (string Name, Action<int, Action<int>> Run)[] Runners = {
      ("threads", OnThreads),
      ("the thread pool", OnThreadPool),
      ("Parallel.For", (count, body) => Parallel.For(0, count, body)),
  };

  // The lists they search: one list that every item shares, or several at once: the real list,
  // the same words with their letters reversed (so that every answer differs), and the made list.
  static readonly (string Name, string[] Lists)[] ListSets = {
      ("one shared list", new[] {"real"}),
      ("several lists", new[] {"real", "reversed", "made"}),
  };

  static WordList OpenNamed(string name, string realList, string madeFile) {
    switch (name) {
      case "real": return WordList.Open(realList);
      case "made": return WordList.Open(madeFile);
      default:
        return WordList.FromBytes(Encoding.UTF8.GetBytes(string.Concat(File.ReadAllText(realList).Split('\n')
            .Select(w => new string(w.Reverse().ToArray()) + "\n"))));
    }
  }

  static readonly string[] ConcurrentPatterns = {"c%t", "qu*", "*ing", "*an*", "%%%%%", "caf%", "s*"};

  // Every pattern on every list, 64 items at once: each item's Find and Count, without options and
  // in the richer syntax, against the answer one thread got before (on the made list, against the
  // words its table gives). Then the finalizers of what the run left behind run, inside this
  // check.
  static void Concurrently(Action<int, Action<int>> run, string[] names, string realList, string madeFile) {
    WordList[] lists = names.Select(name => OpenNamed(name, realList, madeFile)).ToArray();
    try {
      var extended = new SearchOptions { Extended = true };
      var expected = new string[lists.Length, ConcurrentPatterns.Length][];
      var expectedExtended = new string[lists.Length, ConcurrentPatterns.Length][];
      for (int l = 0; l < lists.Length; ++l) {
        for (int p = 0; p < ConcurrentPatterns.Length; ++p) {
          expected[l, p] = lists[l].Find(ConcurrentPatterns[p]);
          expectedExtended[l, p] = lists[l].Find(ConcurrentPatterns[p], extended);
        }
        if (names[l] != "made") continue;
        foreach (var (pattern, _, text, _) in MadeCases.Where(c => ConcurrentPatterns.Contains(c.Pattern))) {
          string[] words = expected[l, Array.IndexOf(ConcurrentPatterns, pattern)];
          Expect(words.SequenceEqual(text), "\"" + pattern + "\" on the made list: " + Show(words));
        }
      }
      int reversed = Array.IndexOf(names, "reversed");
      if (reversed >= 0) {
        Expect(Enumerable.Range(0, ConcurrentPatterns.Length).All(p => expected[0, p].Length == 0 ||
                                                                     !expected[0, p].SequenceEqual(expected[reversed, p])),
               "a pattern gives the same words on the list and on its reversed copy");
      }
      var errors = new ConcurrentQueue<string>();
      int pairs = lists.Length * ConcurrentPatterns.Length;
      run(64, i => {
        // Item i takes the pairs from a place of its own, so that neighbours overlap differently.
        for (int k = 0; k < pairs; ++k) {
          int pair = (i * 5 + k) % pairs, l = pair % lists.Length, p = pair / lists.Length;
          string[] want = expected[l, p];
          string where = "list " + l + " \"" + ConcurrentPatterns[p] + "\"";
          string[] found = lists[l].Find(ConcurrentPatterns[p]);
          if (!found.SequenceEqual(want)) errors.Enqueue(where + ": Find gave " + found.Length + " words, not the " + want.Length + " expected");
          int count = lists[l].Count(ConcurrentPatterns[p]);
          if (count != want.Length) errors.Enqueue(where + ": Count is " + count + ", expected " + want.Length);
          string[] wantExtended = expectedExtended[l, p];
          found = lists[l].Find(ConcurrentPatterns[p], extended);
          if (!found.SequenceEqual(wantExtended)) errors.Enqueue(where + ": Find, extended, gave " + found.Length + " words, not the " + wantExtended.Length + " expected");
          count = lists[l].Count(ConcurrentPatterns[p], extended);
          if (count != wantExtended.Length) errors.Enqueue(where + ": Count, extended, is " + count + ", expected " + wantExtended.Length);
        }
      });
      foreach (string error in errors.Distinct()) Expect(false, error);
    } finally {
      foreach (WordList list in lists) list.Dispose();
    }
    for (int i = 0; i < 3; ++i) {
      GC.Collect();
      GC.WaitForPendingFinalizers();
    }
  }

  // Threads of their own, started together behind a gate, taking the items in turn.
  static void OnThreads(int count, Action<int> body) {
    using var start = new ManualResetEventSlim();
    int next = -1;
    var failures = new ConcurrentQueue<Exception>();
    var workers = Enumerable.Range(0, 4).Select(_ => new Thread(() => {
      start.Wait();
      try {
        int i;
        while ((i = Interlocked.Increment(ref next)) < count) body(i);
      } catch (Exception e) {
        failures.Enqueue(e);
      }
    })).ToArray();
    foreach (Thread worker in workers) worker.Start();
    start.Set();
    foreach (Thread worker in workers) worker.Join();
    if (!failures.IsEmpty) throw new AggregateException(failures);
  }

  // An item queued to the thread pool for each.
  static void OnThreadPool(int count, Action<int> body) {
    using var done = new CountdownEvent(count);
    var failures = new ConcurrentQueue<Exception>();
    for (int i = 0; i < count; ++i) {
      ThreadPool.QueueUserWorkItem(item => {
        try {
          body(item);
        } catch (Exception e) {
          failures.Enqueue(e);
        } finally {
          done.Signal();
        }
      }, i, preferLocal: false);
    }
    done.Wait();
    if (!failures.IsEmpty) throw new AggregateException(failures);
  }

  // Threads search a list while it is disposed: each search gives the whole answer or throws
  // ObjectDisposedException, and the first search each thread begins after the Dispose has
  // returned throws it, even while the other threads are still inside the library with the list.
  // Counts, with no results to read, keep the threads inside the library most of the time; the
  // timing varies, so the round runs several times, each on a list of its own.
  static void DisposedDuringSearches(string realList) {
    for (int round = 0; round < 5; ++round) DisposedDuringSearches(WordList.Open(realList));
  }

  static void DisposedDuringSearches(WordList list) {
    const int threads = 4;
    string[] patterns = {"*", "*an*", "*e*", "s*"};
    int[] want = patterns.Select(list.Count).ToArray();
    string[] wantWords = list.Find("*an*");
    using var searched = new CountdownEvent(threads);
    using var disposed = new ManualResetEventSlim();
    var errors = new ConcurrentQueue<string>();
    var workers = Enumerable.Range(0, threads).Select(t => new Thread(() => {
      bool signalled = false;
      for (int i = t; ; ++i) {
        bool after = disposed.IsSet;
        try {
          if (i % 8 == 7) {
            if (!list.Find("*an*").SequenceEqual(wantWords)) errors.Enqueue("Find during Dispose gave other words");
          } else if (list.Count(patterns[i % patterns.Length]) != want[i % patterns.Length]) {
            errors.Enqueue("Count during Dispose gave another number");
          }
          if (after) {
            errors.Enqueue("a search begun after Dispose returned gave an answer");
            return;
          }
        } catch (ObjectDisposedException) {
          return;
        } catch (Exception e) {
          errors.Enqueue("a search during Dispose threw " + e.GetType().Name + ": " + e.Message);
          return;
        }
        if (!signalled) {
          signalled = true;
          searched.Signal();
        }
      }
    })).ToArray();
    foreach (Thread worker in workers) worker.Start();
    searched.Wait();  // every thread has searched once and goes on searching
    list.Dispose();
    disposed.Set();
    foreach (Thread worker in workers) worker.Join();
    foreach (string error in errors.Distinct()) Expect(false, error);
  }

  // Lists left to the garbage collector: their finalizers free them, and nothing breaks.
  static void Finalized(string madeFile) {
    var collected = new List<WeakReference>();
    for (int i = 0; i < 20; ++i) Leave(collected, madeFile);
    GC.Collect();
    GC.WaitForPendingFinalizers();
    GC.Collect();
    Expect(collected.All(w => !w.IsAlive), "a list left undisposed was not collected");
    using WordList list = WordList.Open(madeFile);
    Expect(list.Count("c%t") == 2, "a list opened after the finalizers ran answers wrong");
  }

  static void Leave(List<WeakReference> collected, string madeFile) {
    WordList list = WordList.Open(madeFile);
    list.Find("c%t");
    collected.Add(new WeakReference(list));
  }

  static void Version() {
    string package = typeof(WordList).Assembly.GetCustomAttribute<AssemblyInformationalVersionAttribute>()
                         ?.InformationalVersion.Split('+')[0] ?? "";
    Expect(WordList.LibraryVersion == package,
           "lexfind_version() is " + WordList.LibraryVersion + ", the package " + package);
  }
}

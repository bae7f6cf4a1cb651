// LettersBench.cs: the letters that fit through the package against what a C# program does
// without them: list the words through the package and count their letters itself.
//
//   LexfindPackageHost --bench-letters WORDS [PATTERNS [ROUNDS [SHARE]]]
//
// WORDS is a plain word list (Debian's wamerican-huge, /usr/share/dict/american-english-huge, for
// the figures in packaging/nuget/README.md). The patterns are made from it: PATTERNS (3000 unless
// given) of its words whose bytes are all a to z, drawn with a fixed seed, each with a share of
// its letters (SHARE, 0.5 unless given: half, rounded down), at places drawn the same way,
// replaced by %. For every pattern:
//   Letters     WordList.Letters(pattern): a LetterCounts
//   Find        WordList.Find(pattern), then each word's letters a to z counted a position at a
//               time into 26 numbers a position
//   FindBytes   the same from WordList.FindBytes(pattern), the words' bytes
// The three are checked equal on every pattern first (counts and totals; status 1, naming the
// pattern, where not), which also runs each once before the timing. Then each runs the whole set,
// taking turns round by round (ROUNDS rounds, 7 unless given); the figures are the median round's
// time a pattern and the median of the rounds' ratios. It prints them; nothing is asserted.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Runtime.InteropServices;
using Lexfind;

static class LettersBench {
  public static int Run(string[] args) {
    string path = args[0];
    int wanted = args.Length > 1 ? int.Parse(args[1]) : 3000;
    int rounds = args.Length > 2 ? int.Parse(args[2]) : 7;
    double share = args.Length > 3 ? double.Parse(args[3], CultureInfo.InvariantCulture) : 0.5;
    using WordList list = WordList.Open(path);
    string[] patterns = Patterns(path, wanted, share);

    // Each way: what a program times (the answer as that way gives it) and its counts, to compare.
    var methods = new (string Name, Func<string, object> Run, Func<object, (int[] Counts, long Total)> Counts)[] {
        ("Letters(pattern)", pattern => list.Letters(pattern), answer => {
          var fit = (LetterCounts)answer;
          var counts = new int[fit.Positions * 26];
          Buffer.BlockCopy(fit.ToArray(), 0, counts, 0, counts.Length * sizeof(int));
          return (counts, fit.Total);
        }),
        ("Find(pattern), letters counted in C#", pattern => FromWords(pattern.Length, list.Find(pattern)),
         answer => ((int[], long))answer),
        ("FindBytes(pattern), letters counted in C#", pattern => FromBytes(pattern.Length, list.FindBytes(pattern)),
         answer => ((int[], long))answer),
    };

    long listed = 0;
    foreach (string pattern in patterns) {
      var answers = methods.Select(m => m.Counts(m.Run(pattern))).ToArray();
      listed += answers[0].Total;
      for (int m = 1; m < answers.Length; ++m) {
        if (answers[m].Total != answers[0].Total || !answers[m].Counts.SequenceEqual(answers[0].Counts)) {
          Console.WriteLine("FAIL: \"" + pattern + "\": " + methods[m].Name + " does not count what " +
                            methods[0].Name + " counts");
          return 1;
        }
      }
    }

    var seconds = new double[methods.Length][];
    for (int m = 0; m < methods.Length; ++m) seconds[m] = new double[rounds];
    var clock = new Stopwatch();
    for (int round = 0; round < rounds; ++round) {
      for (int m = 0; m < methods.Length; ++m) {
        GC.Collect();
        GC.WaitForPendingFinalizers();
        clock.Restart();
        foreach (string pattern in patterns) methods[m].Run(pattern);
        seconds[m][round] = clock.Elapsed.TotalSeconds;
      }
    }

    Console.WriteLine("the letters that fit, " + patterns.Length + " patterns from " + path +
                      " (" + share.ToString(CultureInfo.InvariantCulture) + " of each word's letters %), " +
                      rounds + " rounds; " +
                      RuntimeInformation.FrameworkDescription + ", " + RuntimeInformation.OSDescription +
                      ", " + RuntimeInformation.ProcessArchitecture);
    Console.WriteLine($"  {(double)listed / patterns.Length:F1} words a pattern on average");
    for (int m = 0; m < methods.Length; ++m) {
      double each = Median(seconds[m]) / patterns.Length * 1e6;
      double ratio = Median(Enumerable.Range(0, rounds).Select(r => seconds[m][r] / seconds[0][r]).ToArray());
      Console.WriteLine($"  {methods[m].Name,-42} {each,9:F2} us a pattern" +
                        (m == 0 ? "" : $"   {ratio:F2} times the time of Letters"));
    }
    return 0;
  }

  // The patterns: words of a to z only, two letters or more, drawn with a fixed seed (each word
  // once), a share of the letters of each (rounded down) replaced by % at places drawn the same way.
  static string[] Patterns(string path, int wanted, double share) {
    string[] words = File.ReadAllText(path).Split('\n')
                         .Where(w => w.Length >= 2 && w.All(c => c >= 'a' && c <= 'z')).ToArray();
    var random = new Random(20240501);
    var chosen = new HashSet<int>();
    var patterns = new List<string>();
    while (patterns.Count < wanted && chosen.Count < words.Length) {
      int index = random.Next(words.Length);
      if (!chosen.Add(index)) continue;
      char[] letters = words[index].ToCharArray();
      var places = Enumerable.Range(0, letters.Length).OrderBy(_ => random.Next())
                       .Take((int)(letters.Length * share));
      foreach (int place in places) letters[place] = '%';
      patterns.Add(new string(letters));
    }
    return patterns.ToArray();
  }

  // The counts of each letter a to z at each of `positions` positions of the words' letters.
  static (int[] Counts, long Total) FromWords(int positions, string[] words) {
    var counts = new int[positions * 26];
    foreach (string word in words) {
      int p = 0;
      foreach (char c in word) {
        if (c >= 'a' && c <= 'z') ++counts[p++ * 26 + (c - 'a')];
      }
    }
    return (counts, words.Length);
  }

  static (int[] Counts, long Total) FromBytes(int positions, byte[][] words) {
    var counts = new int[positions * 26];
    foreach (byte[] word in words) {
      int p = 0;
      foreach (byte c in word) {
        if (c >= 'a' && c <= 'z') ++counts[p++ * 26 + (c - 'a')];
      }
    }
    return (counts, words.Length);
  }

  static double Median(double[] values) {
    double[] sorted = values.OrderBy(v => v).ToArray();
    int middle = sorted.Length / 2;
    return sorted.Length % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  }
}

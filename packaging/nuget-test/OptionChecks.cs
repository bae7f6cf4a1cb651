// OptionChecks.cs: the package's checks of scored lists, case folding, the options of a search,
// the sets of lines left out and the letters that fit, against small lists whose answers are
// worked out by hand below; then the letters that fit against the words of the real list counted
// here, a set of lines changed and disposed while threads search with it, and what each new call
// throws. Run with the rest of Checks.cs (LexfindPackageHost --checks WORDS).
using System;
using System.Collections.Concurrent;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Text;
using System.Threading;
using Lexfind;

static partial class Checks {
  // The scored list, a line each (0 first):
  //    0 cat;50            cat 50
  //    1 cot;20            cot 20
  //    2 Cat;5             Cat 5      (its letters are "at", or "cat" when case is folded)
  //    3 cut;-3            cut -3
  //    4 rock;n;roll;9     rock;n;roll 9   (the last separator counts)
  //    5 cart              no score: the default
  //    6 dog;+7            dog 7
  //    7 ca-t;1            ca-t 1     (its letters are "cat")
  //    8 zebra;2147483648  no score (past 32 bits): the whole line, the default
  //    9 emu;              no score: the whole line, the default
  //   10 gnu;-2147483648   gnu -2147483648
  //   11                   the empty line: no score, the default
  // Without a default score the load fails on line 6 (from 1), "cart".
  const string ScoredText = "cat;50\ncot;20\nCat;5\ncut;-3\nrock;n;roll;9\ncart\ndog;+7\nca-t;1\n" +
                            "zebra;2147483648\nemu;\ngnu;-2147483648\n\n";
  const int ScoredLines = 12;

  // The same scores with another separator: a tab on two lines, a space on the third.
  const string TabText = "cat\t50\ncot\t20\ncut 7\n";

  // The lists of the tables, by name.
  static readonly (string Name, string Text, WordListOptions? Options)[] OptionLists = {
      ("scored", ScoredText, new WordListOptions { Scored = true, DefaultScore = 0 }),
      ("scored, default -1", ScoredText, new WordListOptions { Scored = true, DefaultScore = -1 }),
      ("scored, case folded", ScoredText, new WordListOptions { Scored = true, DefaultScore = 0, FoldCase = true }),
      ("tab", TabText, new WordListOptions { Scored = true, Separator = (byte)'\t', DefaultScore = 0 }),
      ("tab, read with ;", TabText, new WordListOptions { Scored = true, DefaultScore = 0 }),
      ("tab, read with a space", TabText, new WordListOptions { Scored = true, Separator = (byte)' ', DefaultScore = 0 }),
      ("made", MadeList, null),
      ("made, no options", MadeList, new WordListOptions()),
  };

  // A search's options, as a table writes them: the lines to leave out become a LineSet.
  sealed record Opt(bool Extended = false, int? Min = null, bool ByScore = false, int? Limit = null,
                    long[]? Exclude = null);

  // What each search lists: "word@line=score" items (the word's bytes, a char a byte; the score
  // left out on a list without scores), in order.
  static readonly (string List, string Pattern, Opt Options, string Expected)[] SearchCases = {
      ("scored", "c%t", new Opt(), "cat@0=50 ca-t@7=1 cot@1=20 cut@3=-3"),
      ("scored", "c%t", new Opt(ByScore: true), "cat@0=50 cot@1=20 ca-t@7=1 cut@3=-3"),
      ("scored", "c%t", new Opt(Min: 1), "cat@0=50 ca-t@7=1 cot@1=20"),
      ("scored", "c%t", new Opt(Min: 2), "cat@0=50 cot@1=20"),
      ("scored", "c%t", new Opt(Limit: 2), "cat@0=50 ca-t@7=1"),
      ("scored", "c%t", new Opt(Limit: 0), ""),
      ("scored", "c%t", new Opt(Limit: 9), "cat@0=50 ca-t@7=1 cot@1=20 cut@3=-3"),
      ("scored", "c%t", new Opt(ByScore: true, Limit: 2), "cat@0=50 cot@1=20"),
      ("scored", "c%t", new Opt(Exclude: new long[] {0, 3}), "ca-t@7=1 cot@1=20"),
      ("scored", "c%t", new Opt(Exclude: new long[] {1, 99}, ByScore: true, Min: 0, Limit: 2), "cat@0=50 ca-t@7=1"),
      ("scored", "cat", new Opt(Exclude: new long[] {0, 7}), ""),
      ("scored", "c?t", new Opt(Extended: true), "cat@0=50 ca-t@7=1 cot@1=20 cut@3=-3"),
      ("scored", "#@#", new Opt(Extended: true), "cat@0=50 ca-t@7=1 cot@1=20 cut@3=-3 dog@6=7"),
      ("scored", "r*l", new Opt(Extended: true), "rock;n;roll@4=9"),
      ("scored", "[a-c]a%%", new Opt(Extended: true), "cart@5=0"),
      ("scored", "@mu", new Opt(Extended: true), "emu;@9=0"),
      ("scored", "[^c]%%", new Opt(Extended: true), "dog@6=7 emu;@9=0 gnu@10=-2147483648"),
      ("scored", "%%%", new Opt(Extended: true, Min: int.MinValue),
       "cat@0=50 ca-t@7=1 cot@1=20 cut@3=-3 dog@6=7 emu;@9=0 gnu@10=-2147483648"),
      ("scored", "%%%", new Opt(Extended: true, ByScore: true),
       "cat@0=50 cot@1=20 dog@6=7 ca-t@7=1 emu;@9=0 cut@3=-3 gnu@10=-2147483648"),
      ("scored", "%%%", new Opt(ByScore: true),
       "cat@0=50 cot@1=20 dog@6=7 ca-t@7=1 emu;@9=0 cut@3=-3 gnu@10=-2147483648"),
      ("scored", "%%%", new Opt(Min: 0, Extended: true), "cat@0=50 ca-t@7=1 cot@1=20 dog@6=7 emu;@9=0"),
      ("scored", "zebra", new Opt(), "zebra;2147483648@8=0"),
      ("scored", "gnu", new Opt(Min: int.MinValue), "gnu@10=-2147483648"),
      ("scored", "gnu", new Opt(Min: int.MinValue + 1), ""),
      ("scored, default -1", "ca%%", new Opt(), "cart@5=-1"),
      ("scored, default -1", "%%%", new Opt(Min: 0), "cat@0=50 ca-t@7=1 cot@1=20 dog@6=7"),
      ("scored, case folded", "c%t", new Opt(), "cat@0=50 Cat@2=5 ca-t@7=1 cot@1=20 cut@3=-3"),
      ("scored, case folded", "CAT", new Opt(), "cat@0=50 Cat@2=5 ca-t@7=1"),
      ("scored, case folded", "C?T", new Opt(Extended: true), "cat@0=50 Cat@2=5 ca-t@7=1 cot@1=20 cut@3=-3"),
      ("scored, case folded", "c%t", new Opt(ByScore: true), "cat@0=50 cot@1=20 Cat@2=5 ca-t@7=1 cut@3=-3"),
      ("scored, case folded", "c%t", new Opt(Exclude: new long[] {0}), "Cat@2=5 ca-t@7=1 cot@1=20 cut@3=-3"),
      ("tab", "c%t", new Opt(), "cat@0=50 cot@1=20 cut 7@2=0"),
      ("tab, read with ;", "c%t", new Opt(), "cat\t50@0=0 cot\t20@1=0 cut 7@2=0"),
      ("tab, read with a space", "c%t", new Opt(), "cat\t50@0=0 cot\t20@1=0 cut@2=7"),
      ("made", "c%t", new Opt(Extended: true), "cat@0 cot@1"),
      ("made", "cart", new Opt(Extended: true), "\u00ff\u00fecart@5"),
      ("made", "zebra", new Opt(Extended: true), "ze\0bra@2"),
      ("made", "%%%", new Opt(Extended: true), "caf\u00e9@3 cat@0 cot@1 dog@6"),
      ("made", "%%%", new Opt(Extended: true, Exclude: new long[] {0}), "caf\u00e9@3 cot@1 dog@6"),
      ("made", "c%t", new Opt(Limit: 1), "cat@0"),
      ("made", "*cart", new Opt(), "\u00ff\u00fecart@5"),
      ("made, no options", "c%t", new Opt(), "cat@0 cot@1"),
      ("made, no options", "*a*", new Opt(Extended: true), "caf\u00e9@3 cat@0 \u00ff\u00fecart@5 ze\0bra@2"),
  };

  // The letters that fit: each position's letters and counts, positions split by " / ", and the
  // total.
  static readonly (string List, string Pattern, Opt Options, string Expected, long Total)[] LetterCases = {
      ("scored", "c%t", new Opt(), "c=4 / a=2 o=1 u=1 / t=4", 4),
      ("scored", "c%t", new Opt(Min: 1), "c=3 / a=2 o=1 / t=3", 3),
      ("scored", "c%t", new Opt(Exclude: new long[] {0, 3}), "c=2 / a=1 o=1 / t=2", 2),
      ("scored", "c%t", new Opt(ByScore: true, Limit: 1), "c=4 / a=2 o=1 u=1 / t=4", 4),
      ("scored", "#@#", new Opt(Extended: true), "c=4 d=1 / a=2 o=2 u=1 / g=1 t=4", 5),
      ("scored", "[cd]%[gt]", new Opt(Extended: true), "c=4 d=1 / a=2 o=2 u=1 / g=1 t=4", 5),
      ("scored", "%%%", new Opt(Extended: true, Min: 0), "c=3 d=1 e=1 / a=2 m=1 o=2 / g=1 t=3 u=1", 5),
      ("scored", "xq%", new Opt(), " /  / ", 0),
      ("scored", "ca%%", new Opt(Exclude: new long[] {5}), " /  /  / ", 0),
      ("scored", "ca%%", new Opt(), "c=1 / a=1 / r=1 / t=1", 1),
      ("scored, case folded", "c%t", new Opt(), "c=5 / a=3 o=1 u=1 / t=5", 5),
      ("scored, case folded", "C%T", new Opt(Extended: true), "c=5 / a=3 o=1 u=1 / t=5", 5),
      ("made", "c%%", new Opt(), "c=3 / a=2 o=1 / f=1 t=2", 3),
      ("made", "c%t", new Opt(Exclude: new long[] {1}), "c=1 / a=1 / t=1", 1),
  };

  // Patterns their syntax refuses: the fault and its byte offset, for every kind of search (Letters
  // too), and those only the letters that fit refuse.
  static readonly (string Pattern, bool Extended, PatternFault Fault, int Offset)[] PatternFaults = {
      ("c[e-a]t", true, PatternFault.BackwardRange, 2),
      ("ab[c", true, PatternFault.UnclosedSet, 2),
      ("c1t", true, PatternFault.Byte, 1),
      ("x y", true, PatternFault.Byte, 1),
      ("c[a&]", true, PatternFault.Byte, 3),
      ("ca\u00e9t", true, PatternFault.Byte, 2),
      ("[^a-z]", true, PatternFault.EmptySet, 0),
      ("a[]", true, PatternFault.EmptySet, 1),
  };
  static readonly (string Pattern, bool Extended, int Offset)[] StarFaults = {
      ("c*t", true, 1),
      ("*", true, 0),
      ("*", false, 0),
      ("*ca", false, 0),
      ("ca*", false, 2),
  };

  // Scored lists whose load fails: the line without a score (from 1), or 0 for a load that goes
  // through, and then the number of words and their scores.
  static readonly (string Text, long Line, int[] Scores, string Why)[] LoadCases = {
      (ScoredText, 6, new int[0], "cart has no score"),
      ("cat;1\ndog\n", 2, new int[0], "a line with no separator"),
      ("dog\n", 1, new int[0], "the first line"),
      ("a;b;\n", 1, new int[0], "nothing after the last separator"),
      ("x;2147483648\n", 1, new int[0], "past 32 bits"),
      ("x;-2147483649\n", 1, new int[0], "below 32 bits"),
      ("x;+-1\n", 1, new int[0], "two signs"),
      ("x; 1\n", 1, new int[0], "a space before the digits"),
      ("cat;1\ncot", 0, new[] {1}, "the bytes after the last LF are no line"),
      ("cat;1\r\ncot;2\r\n", 0, new[] {1, 2}, "CR bytes are dropped"),
      ("x;-2147483648\ny;+2147483647\nz;007\n", 0, new[] {int.MinValue, int.MaxValue, 7}, "the ends of 32 bits"),
      ("", 0, new int[0], "no lines"),
  };

  static IEnumerable<(string Name, Action Body)> OptionChecks(string realList, string folder) {
    string scoredFile = Path.Combine(folder, "scored.txt");
    File.WriteAllBytes(scoredFile, Latin1(ScoredText));
    return new (string Name, Action Body)[] {
        ("options: each search's words, lines and scores, lists from bytes", () => SearchTable(OpenFromBytes)),
        ("options: each search's words, lines and scores, lists from spans", () => SearchTable(OpenFromSpan)),
        ("options: each search's words, lines and scores, lists from files", () => SearchTable(t => OpenFromFile(t, folder))),
        ("options: the letters that fit", LetterTable),
        ("options: patterns refused, with their fault and byte", PatternFaultTable),
        ("options: scored loads, the line without a score", () => LoadTable(folder)),
        ("options: a line of each list: its word, bytes and score", WordsOfLines),
        ("options: a set of lines, changed between searches", LineSetChanges),
        ("options: what the new calls throw", () => OptionErrors(scoredFile)),
        ("options: the real list: letters that fit as its words give them, lines as its words",
         () => RealLetters(realList)),
        ("options: a set of lines changed, then disposed, while threads search with it",
         () => LinesDuringSearches(realList)),
    };
  }

  static WordList OpenFromBytes((string Name, string Text, WordListOptions? Options) list) =>
      WordList.FromBytes(Latin1(list.Text), list.Options);

  static WordList OpenFromSpan((string Name, string Text, WordListOptions? Options) list) =>
      WordList.FromBytes(Latin1(list.Text).AsSpan(), list.Options);

  static WordList OpenFromFile((string Name, string Text, WordListOptions? Options) list, string folder) {
    string file = Path.Combine(folder, "list-" + Array.IndexOf(OptionLists, list) + ".txt");
    File.WriteAllBytes(file, Latin1(list.Text));
    return WordList.Open(file, list.Options);
  }

  // A table's options as SearchOptions, and the set they leave out (the caller disposes it).
  static SearchOptions Options(Opt opt, out LineSet? set) {
    set = opt.Exclude is null ? null : new LineSet(opt.Exclude);
    return new SearchOptions {
        Extended = opt.Extended, MinScore = opt.Min, ByScore = opt.ByScore, Limit = opt.Limit,
        Exclude = set,
    };
  }

  static string Describe(string list, string pattern, Opt opt) =>
      list + ", \"" + pattern.Replace("\0", "\\0") + "\" " + opt.ToString().Replace("Opt ", "")
          .Replace("System.Int64[]", "[" + string.Join(" ", opt.Exclude ?? new long[0]) + "]");

  static string Utf8(string latin1) => Encoding.UTF8.GetString(Latin1(latin1));

  static void SearchTable(Func<(string Name, string Text, WordListOptions? Options), WordList> open) {
    var lists = OptionLists.ToDictionary(l => l.Name, l => open(l));
    try {
      foreach (var (listName, pattern, opt, expected) in SearchCases) {
        WordList list = lists[listName];
        string name = Describe(listName, pattern, opt);
        var items = expected.Length == 0 ? new string[0] : SplitItems(expected);
        var words = items.Select(i => i.Substring(0, i.LastIndexOf('@'))).ToArray();
        string[] after = items.Select(i => i.Substring(i.LastIndexOf('@') + 1)).ToArray();
        long[] lines = after.Select(a => long.Parse(a.Split('=')[0])).ToArray();
        bool scored = list.HasScores;
        Expect(scored == after.All(a => a.Contains('=')), name + ": HasScores is " + scored);
        SearchOptions options = Options(opt, out LineSet? set);
        using (set) {
          byte[] utf8 = Encoding.UTF8.GetBytes(pattern);
          byte[][] bytes = words.Select(Latin1).ToArray();
          string[] text = words.Select(Utf8).ToArray();
          string[] found = list.Find(pattern, options);
          Expect(found.SequenceEqual(text), name + ": Find gave " + Show(found) + ", expected " + Show(text));
          foreach (var (how, got) in new (string, byte[][])[] {
                       ("FindBytes(string)", list.FindBytes(pattern, options)),
                       ("FindBytes(byte[])", list.FindBytes(utf8, options)),
                       ("FindBytes(span)", list.FindBytes(utf8.AsSpan(), options)),
                   }) {
            Expect(Same(got, bytes), name + ": " + how + " gave " + Show(got) + ", expected " + Show(bytes));
          }
          foreach (var (how, count) in new (string, int)[] {
                       ("Count(string)", list.Count(pattern, options)),
                       ("Count(byte[])", list.Count(utf8, options)),
                       ("Count(span)", list.Count(utf8.AsSpan(), options)),
                   }) {
            Expect(count == words.Length, name + ": " + how + " is " + count + ", expected " + words.Length);
          }
          foreach (var (how, got) in new (string, long[])[] {
                       ("FindLines(string)", list.FindLines(pattern, options)),
                       ("FindLines(byte[])", list.FindLines(utf8, options)),
                   }) {
            Expect(got.SequenceEqual(lines), name + ": " + how + " gave [" + string.Join(" ", got) +
                                             "], expected [" + string.Join(" ", lines) + "]");
          }
          if (scored) {
            int[] scores = after.Select(a => int.Parse(a.Split('=')[1])).ToArray();
            var want = text.Select((w, i) => new ScoredWord(w, scores[i], lines[i])).ToArray();
            ScoredWord[] got = list.FindScored(pattern, options);
            Expect(got.SequenceEqual(want), name + ": FindScored gave [" + string.Join(", ", got) +
                                            "], expected [" + string.Join(", ", want) + "]");
            for (int i = 0; i < lines.Length; ++i) {
              Expect(list.Score(lines[i]) == scores[i], name + ": Score(" + lines[i] + ") is " + list.Score(lines[i]));
            }
          }
          for (int i = 0; i < lines.Length; ++i) {
            Expect(list.Word(lines[i]) == text[i], name + ": Word(" + lines[i] + ") is " + list.Word(lines[i]));
            Expect(list.WordBytes(lines[i]).SequenceEqual(bytes[i]), name + ": WordBytes(" + lines[i] + ") differs");
          }
          if (opt == new Opt()) {
            // No option set: what the search without options lists.
            Expect(list.Find(pattern).SequenceEqual(found), name + ": Find without options differs");
            Expect(list.Find(pattern, null).SequenceEqual(found), name + ": Find with null options differs");
            Expect(list.FindLines(pattern).SequenceEqual(lines), name + ": FindLines without options differs");
          }
        }
      }
    } finally {
      foreach (WordList list in lists.Values) list.Dispose();
    }
  }

  // "a@1=2 b c@3" split at the spaces that end an item: an item is the text up to "@LINE" or
  // "@LINE=SCORE", and a word may hold spaces and tabs of its own ("cut 7@2=0").
  static string[] SplitItems(string expected) {
    var items = new List<string>();
    int start = 0;
    for (int i = expected.IndexOf('@'); i >= 0; i = expected.IndexOf('@', i + 1)) {
      int end = expected.IndexOf(' ', i);
      if (end < 0) end = expected.Length;
      items.Add(expected.Substring(start, end - start));
      start = end + 1;
      i = end;
      if (start >= expected.Length) break;
    }
    return items.ToArray();
  }

  static void LetterTable() {
    var lists = OptionLists.ToDictionary(l => l.Name, l => OpenFromBytes(l));
    try {
      foreach (var (listName, pattern, opt, expected, total) in LetterCases) {
        string name = Describe(listName, pattern, opt);
        string[] rows = expected.Split(new[] {" / "}, StringSplitOptions.None);
        SearchOptions options = Options(opt, out LineSet? set);
        using (set) {
          byte[] utf8 = Encoding.UTF8.GetBytes(pattern);
          WordList list = lists[listName];
          foreach (var (how, fit) in new (string, LetterCounts)[] {
                       ("Letters(string)", list.Letters(pattern, options)),
                       ("Letters(byte[])", list.Letters(utf8, options)),
                       ("Letters(span)", list.Letters(utf8.AsSpan(), options)),
                   }) {
            string where = name + ": " + how;
            Expect(fit.Positions == rows.Length, where + ": " + fit.Positions + " positions, expected " + rows.Length);
            Expect(fit.Total == total, where + ": Total is " + fit.Total + ", expected " + total);
            if (fit.Positions != rows.Length) continue;
            int[,] array = fit.ToArray();
            Expect(array.GetLength(0) == rows.Length && array.GetLength(1) == 26,
                   where + ": ToArray is " + array.GetLength(0) + " by " + array.GetLength(1));
            for (int p = 0; p < rows.Length; ++p) {
              var want = rows[p].Split(new[] {' '}, StringSplitOptions.RemoveEmptyEntries)
                             .ToDictionary(item => item[0], item => int.Parse(item.Substring(2)));
              string letters = string.Concat(want.Keys.OrderBy(c => c));
              int mask = want.Keys.Aggregate(0, (m, c) => m | 1 << (c - 'a'));
              for (char c = 'a'; c <= 'z'; ++c) {
                int count = want.TryGetValue(c, out int n) ? n : 0;
                Expect(fit[p, c] == count, where + ": [" + p + ", '" + c + "'] is " + fit[p, c] + ", expected " + count);
                Expect(array[p, c - 'a'] == count, where + ": ToArray()[" + p + ", " + (c - 'a') + "] is " + array[p, c - 'a']);
              }
              Expect(fit.LettersAt(p) == letters, where + ": LettersAt(" + p + ") is \"" + fit.LettersAt(p) + "\", expected \"" + letters + "\"");
              Expect(fit.Mask(p) == mask, where + ": Mask(" + p + ") is " + fit.Mask(p) + ", expected " + mask);
            }
          }
        }
      }
    } finally {
      foreach (WordList list in lists.Values) list.Dispose();
    }
  }

  static void PatternFaultTable() {
    using WordList list = WordList.FromBytes(Latin1(ScoredText), new WordListOptions { Scored = true, DefaultScore = 0 });
    var cases = PatternFaults.Select(c => (c.Pattern, c.Extended, c.Fault, c.Offset, Letters: false))
                    .Concat(PatternFaults.Select(c => (c.Pattern, c.Extended, c.Fault, c.Offset, Letters: true)))
                    .Concat(StarFaults.Select(c => (c.Pattern, c.Extended, Fault: PatternFault.Star, c.Offset, Letters: true)));
    foreach (var (pattern, extended, fault, offset, letters) in cases) {
      var options = new SearchOptions { Extended = extended };
      byte[] utf8 = Encoding.UTF8.GetBytes(pattern);
      var calls = letters
          ? new (string How, Action Call)[] {
                ("Letters(string)", () => list.Letters(pattern, options)),
                ("Letters(byte[])", () => list.Letters(utf8, options)),
                ("Letters(span)", () => list.Letters(utf8.AsSpan(), options)),
            }
          : new (string How, Action Call)[] {
                ("Find", () => list.Find(pattern, options)),
                ("FindBytes(string)", () => list.FindBytes(pattern, options)),
                ("FindBytes(byte[])", () => list.FindBytes(utf8, options)),
                ("FindBytes(span)", () => list.FindBytes(utf8.AsSpan(), options)),
                ("Count(string)", () => list.Count(pattern, options)),
                ("Count(byte[])", () => list.Count(utf8, options)),
                ("Count(span)", () => list.Count(utf8.AsSpan(), options)),
                ("FindLines", () => list.FindLines(pattern, options)),
                ("FindScored", () => list.FindScored(pattern, options)),
            };
      foreach (var (how, call) in calls) {
        string name = how + "(\"" + pattern + "\"" + (extended ? ", extended" : "") + ")";
        try {
          call();
          Expect(false, name + ": threw nothing");
        } catch (PatternException e) {
          Expect(e.Fault == fault, name + ": Fault is " + e.Fault + ", expected " + fault);
          Expect(e.Offset == offset, name + ": Offset is " + e.Offset + ", expected " + offset);
          Expect(e.ParamName == "pattern", name + ": ParamName is " + e.ParamName);
          Expect(e.Message.StartsWith("lexfind: " + pattern + ": byte offset " + offset + ": "),
                 name + ": the message is " + e.Message);
          Expect(e is ArgumentException, name + ": not an ArgumentException");
        } catch (Exception e) {
          Expect(false, name + ": threw " + e.GetType().Name + ": " + e.Message);
        }
      }
    }
  }

  static void LoadTable(string folder) {
    var options = new WordListOptions { Scored = true };
    string file = Path.Combine(folder, "load.txt");
    foreach (var (text, line, scores, why) in LoadCases) {
      File.WriteAllBytes(file, Latin1(text));
      var opens = new (string How, string? FileName, Func<WordList> Open)[] {
          ("Open", file, () => WordList.Open(file, options)),
          ("FromBytes(byte[])", null, () => WordList.FromBytes(Latin1(text), options)),
          ("FromBytes(span)", null, () => WordList.FromBytes(Latin1(text).AsSpan(), options)),
      };
      foreach (var (how, fileName, open) in opens) {
        string name = how + " (" + why + ")";
        try {
          using WordList list = open();
          Expect(line == 0, name + ": loaded, expected a failure on line " + line);
          Expect(list.HasScores, name + ": HasScores is false");
          Expect(list.WordCount == scores.Length, name + ": WordCount is " + list.WordCount);
          for (int i = 0; i < scores.Length && i < list.WordCount; ++i) {
            Expect(list.Score(i) == scores[i], name + ": Score(" + i + ") is " + list.Score(i) + ", expected " + scores[i]);
          }
        } catch (MissingScoreException e) {
          Expect(e.Line == line, name + ": Line is " + e.Line + ", expected " + line);
          Expect(e.FileName == fileName, name + ": FileName is " + (e.FileName ?? "null"));
          Expect(e is IOException, name + ": not an IOException");
          Expect(e.Message.Contains("line " + line + ": "), name + ": the message is " + e.Message);
        }
      }
    }
  }

  // Every line of the scored list read back: its word and score as the table at the top gives
  // them, with either default score.
  static void WordsOfLines() {
    string[] words = {"cat", "cot", "Cat", "cut", "rock;n;roll", "cart", "dog", "ca-t", "zebra;2147483648", "emu;", "gnu", ""};
    int?[] scores = {50, 20, 5, -3, 9, null, 7, 1, null, null, int.MinValue, null};
    foreach (int fallback in new[] {0, -1, int.MaxValue}) {
      using WordList list = WordList.FromBytes(Latin1(ScoredText), new WordListOptions { Scored = true, DefaultScore = fallback });
      Expect(list.WordCount == ScoredLines, "WordCount is " + list.WordCount);
      for (int line = 0; line < ScoredLines; ++line) {
        Expect(list.Word(line) == words[line], "Word(" + line + ") is \"" + list.Word(line) + "\"");
        Expect(list.WordBytes(line).SequenceEqual(Latin1(words[line])), "WordBytes(" + line + ") differs");
        int want = scores[line] ?? fallback;
        Expect(list.Score(line) == want, "default " + fallback + ": Score(" + line + ") is " + list.Score(line) + ", expected " + want);
      }
    }
    using WordList made = WordList.FromBytes(Latin1(MadeList));
    string[] madeWords = {"cat", "cot", "ze\0bra", "caf\u00e9", "", "\u00ff\u00fecart", "dog"};
    for (int line = 0; line < madeWords.Length; ++line) {
      Expect(made.WordBytes(line).SequenceEqual(Latin1(madeWords[line])), "made: WordBytes(" + line + ") differs");
      Expect(made.Word(line) == Utf8(madeWords[line]), "made: Word(" + line + ") is \"" + made.Word(line) + "\"");
    }
    Expect(!made.HasScores, "made: HasScores is true");
  }

  // One set, one options object, the searches after each change: the set's own answers and what
  // the searches leave out follow every change.
  static void LineSetChanges() {
    using WordList list = WordList.FromBytes(Latin1(ScoredText), new WordListOptions { Scored = true, DefaultScore = 0 });
    using WordList folded = WordList.FromBytes(Latin1(ScoredText), new WordListOptions { Scored = true, DefaultScore = 0, FoldCase = true });
    using var set = new LineSet();
    var options = new SearchOptions { Exclude = set };
    var steps = new (string What, Func<object> Change, object Answer, long[] Held, string Words, string Folded)[] {
        ("nothing", () => true, true, new long[0], "cat ca-t cot cut", "cat Cat ca-t cot cut"),
        ("Add(7)", () => set.Add(7), true, new long[] {7}, "cat cot cut", "cat Cat cot cut"),
        ("Add(7) again", () => set.Add(7), false, new long[] {7}, "cat cot cut", "cat Cat cot cut"),
        ("Add(2)", () => set.Add(2), true, new long[] {2, 7}, "cat cot cut", "cat cot cut"),
        ("Add(4294967295)", () => set.Add(uint.MaxValue), true, new long[] {2, 7, uint.MaxValue}, "cat cot cut", "cat cot cut"),
        ("Remove(7)", () => set.Remove(7), true, new long[] {2, uint.MaxValue}, "cat ca-t cot cut", "cat ca-t cot cut"),
        ("Remove(7) again", () => set.Remove(7), false, new long[] {2, uint.MaxValue}, "cat ca-t cot cut", "cat ca-t cot cut"),
        ("Remove(-1)", () => set.Remove(-1), false, new long[] {2, uint.MaxValue}, "cat ca-t cot cut", "cat ca-t cot cut"),
        ("Add(0)", () => set.Add(0), true, new long[] {0, 2, uint.MaxValue}, "ca-t cot cut", "ca-t cot cut"),
        ("Clear()", () => { set.Clear(); return true; }, true, new long[0], "cat ca-t cot cut", "cat Cat ca-t cot cut"),
        ("Add(3)", () => set.Add(3), true, new long[] {3}, "cat ca-t cot", "cat Cat ca-t cot"),
    };
    foreach (var (what, change, answer, held, words, foldedWords) in steps) {
      object got = change();
      Expect(got.Equals(answer), what + " gave " + got + ", expected " + answer);
      Expect(set.Count == held.Length, what + ": Count is " + set.Count);
      Expect(set.SequenceEqual(held), what + ": the set holds [" + string.Join(" ", set) + "]");
      var copy = new long[held.Length + 2];
      set.CopyTo(copy, 1);
      Expect(copy.Skip(1).Take(held.Length).SequenceEqual(held) && copy[0] == 0 && copy[copy.Length - 1] == 0,
             what + ": CopyTo gave [" + string.Join(" ", copy) + "]");
      foreach (long line in new long[] {-1, 0, 2, 3, 7, uint.MaxValue, 1L << 32}) {
        Expect(set.Contains(line) == held.Contains(line), what + ": Contains(" + line + ") is " + set.Contains(line));
      }
      string found = string.Join(" ", list.Find("c%t", options));
      Expect(found == words, what + ": Find gave \"" + found + "\", expected \"" + words + "\"");
      Expect(list.Count("c%t", options) == words.Split(' ').Length, what + ": Count differs");
      string foldedFound = string.Join(" ", folded.Find("c%t", options));
      Expect(foldedFound == foldedWords, what + ": on the folded list Find gave \"" + foldedFound + "\"");
    }
    using var built = new LineSet(new long[] {5, 1, 5, 3}) { 2, 1 };
    Expect(built.SequenceEqual(new long[] {1, 2, 3, 5}), "new LineSet([5, 1, 5, 3]) { 2, 1 } holds [" + string.Join(" ", built) + "]");
    ICollection<long> collection = built;
    Expect(!collection.IsReadOnly, "a LineSet is read-only");
    collection.Add(9);
    Expect(built.Contains(9) && built.Count == 5, "ICollection.Add(9) did not add 9");
  }

  static void OptionErrors(string scoredFile) {
    var scoredOptions = new WordListOptions { Scored = true, DefaultScore = 0 };
    using WordList scored = WordList.Open(scoredFile, scoredOptions);
    using WordList plain = WordList.Open(scoredFile, null);
    using LineSet lines = new LineSet();
    var none = new SearchOptions();
    byte[] pattern = Encoding.UTF8.GetBytes("c%t");

    var nulls = new (string What, Action Body)[] {
        ("Open(null, options)", () => WordList.Open(null!, scoredOptions)),
        ("FromBytes((byte[])null, options)", () => WordList.FromBytes((byte[])null!, scoredOptions)),
        ("Find(null, options)", () => scored.Find(null!, none)),
        ("FindBytes((string)null, options)", () => scored.FindBytes((string)null!, none)),
        ("FindBytes((byte[])null, options)", () => scored.FindBytes((byte[])null!, none)),
        ("Count((string)null, options)", () => scored.Count((string)null!, none)),
        ("Count((byte[])null, options)", () => scored.Count((byte[])null!, none)),
        ("FindLines((string)null)", () => scored.FindLines((string)null!)),
        ("FindLines((byte[])null)", () => scored.FindLines((byte[])null!)),
        ("FindScored(null)", () => scored.FindScored(null!)),
        ("Letters((string)null)", () => scored.Letters((string)null!)),
        ("Letters((byte[])null)", () => scored.Letters((byte[])null!)),
        ("new LineSet(null)", () => new LineSet(null!)),
    };
    foreach (var (what, body) in nulls) Throws<ArgumentNullException>(what, body);

    var arguments = new (string What, Action Body)[] {
        ("a separator without Scored", () => WordList.FromBytes(Latin1(ScoredText), new WordListOptions { Separator = (byte)';' })),
        ("a default score without Scored", () => WordList.FromBytes(Latin1(ScoredText), new WordListOptions { DefaultScore = 0 })),
        ("the separator 'a'", () => WordList.FromBytes(Latin1(ScoredText), new WordListOptions { Scored = true, Separator = (byte)'a' })),
        ("the separator 'z'", () => WordList.FromBytes(Latin1(ScoredText), new WordListOptions { Scored = true, Separator = (byte)'z' })),
        ("the separator LF", () => WordList.FromBytes(Latin1(ScoredText), new WordListOptions { Scored = true, Separator = (byte)'\n' })),
        ("the separator CR", () => WordList.Open(scoredFile, new WordListOptions { Scored = true, Separator = (byte)'\r' })),
    };
    foreach (var (what, body) in arguments) Throws<ArgumentException>(what, body);
    // Any other byte is a separator: A (not a letter until case is folded), NUL, a byte past ASCII.
    foreach (byte separator in new byte[] {(byte)'A', 0, 0xa7}) {
      string text = "cot" + (char)separator + "5\n";
      using WordList list = WordList.FromBytes(Latin1(text), new WordListOptions { Scored = true, Separator = separator });
      Expect(list.Word(0) == "cot" && list.Score(0) == 5, "the separator " + separator + ": line 0 is " + list.Word(0));
    }
    Throws<ArgumentOutOfRangeException>("SearchOptions.Limit = -1", () => new SearchOptions { Limit = -1 });

    var noScores = new (string What, Action Body)[] {
        ("Find with MinScore", () => plain.Find("c%t", new SearchOptions { MinScore = 0 })),
        ("Find with ByScore", () => plain.Find("c%t", new SearchOptions { ByScore = true })),
        ("Count with MinScore", () => plain.Count("c%t", new SearchOptions { MinScore = 0 })),
        ("Letters with MinScore", () => plain.Letters("c%t", new SearchOptions { MinScore = 0 })),
        ("FindLines with ByScore", () => plain.FindLines("c%t", new SearchOptions { ByScore = true })),
        ("FindScored", () => plain.FindScored("c%t")),
        ("Score(0)", () => plain.Score(0)),
    };
    foreach (var (what, body) in noScores) Throws<InvalidOperationException>(what + ", a list without scores", body);
    Expect(!plain.HasScores && scored.HasScores, "HasScores: " + plain.HasScores + ", " + scored.HasScores);

    var ranges = new (string What, Action Body)[] {
        ("Score(-1)", () => scored.Score(-1)),
        ("Score(12)", () => scored.Score(ScoredLines)),
        ("Score(2^32)", () => scored.Score(1L << 32)),
        ("Word(-1)", () => scored.Word(-1)),
        ("Word(12)", () => scored.Word(ScoredLines)),
        ("WordBytes(12)", () => scored.WordBytes(ScoredLines)),
        ("LineSet.Add(-1)", () => lines.Add(-1)),
        ("LineSet.Add(2^32)", () => lines.Add(1L << 32)),
        ("LetterCounts[-1, 'a']", () => _ = scored.Letters("c%t")[-1, 'a']),
        ("LetterCounts[3, 'a']", () => _ = scored.Letters("c%t")[3, 'a']),
        ("LetterCounts[0, 'A']", () => _ = scored.Letters("c%t")[0, 'A']),
        ("LetterCounts[0, '{']", () => _ = scored.Letters("c%t")[0, '{']),
        ("LetterCounts.Mask(3)", () => scored.Letters("c%t").Mask(3)),
        ("LetterCounts.LettersAt(-1)", () => scored.Letters("c%t").LettersAt(-1)),
    };
    foreach (var (what, body) in ranges) Throws<ArgumentOutOfRangeException>(what, body);

    // A disposed set: its own calls, and every search given it.
    var gone = new LineSet(new long[] {1});
    gone.Dispose();
    gone.Dispose();  // a second Dispose does nothing
    var goneOptions = new SearchOptions { Exclude = gone };
    var disposedSet = new (string What, Action Body)[] {
        ("Add", () => gone.Add(2)), ("Remove", () => gone.Remove(1)), ("Clear", () => gone.Clear()),
        ("Contains", () => gone.Contains(1)), ("Count", () => _ = gone.Count), ("enumeration", () => gone.ToArray()),
        ("Find", () => scored.Find("c%t", goneOptions)), ("Count(pattern)", () => scored.Count("c%t", goneOptions)),
        ("FindLines", () => scored.FindLines("c%t", goneOptions)), ("FindScored", () => scored.FindScored("c%t", goneOptions)),
        ("Letters", () => scored.Letters("c%t", goneOptions)),
    };
    foreach (var (what, body) in disposedSet) Throws<ObjectDisposedException>(what + " with a disposed set", body);

    // A disposed list: every new call.
    WordList disposed = WordList.FromBytes(Latin1(ScoredText), scoredOptions);
    disposed.Dispose();
    var afterDispose = new (string What, Action Body)[] {
        ("Find(options)", () => disposed.Find("c%t", none)),
        ("FindBytes(string, options)", () => disposed.FindBytes("c%t", none)),
        ("FindBytes(byte[], options)", () => disposed.FindBytes(pattern, none)),
        ("FindBytes(span, options)", () => disposed.FindBytes(pattern.AsSpan(), none)),
        ("Count(string, options)", () => disposed.Count("c%t", none)),
        ("Count(byte[], options)", () => disposed.Count(pattern, none)),
        ("Count(span, options)", () => disposed.Count(pattern.AsSpan(), none)),
        ("FindLines", () => disposed.FindLines("c%t")),
        ("FindScored", () => disposed.FindScored("c%t")),
        ("Letters", () => disposed.Letters("c%t")),
        ("HasScores", () => _ = disposed.HasScores),
        ("Score", () => disposed.Score(0)),
        ("Word", () => disposed.Word(0)),
        ("WordBytes", () => disposed.WordBytes(0)),
    };
    foreach (var (what, body) in afterDispose) Throws<ObjectDisposedException>(what + " after Dispose", body);
  }

  // The letters that fit each pattern of the real list, against its words counted here: each
  // word's letters (a to z, the rest passed over) a position at a time. And every word's line
  // gives the word back.
  static readonly (string Pattern, bool Extended)[] RealLetterPatterns = {
      ("c%t", false), ("%%%%%", false), ("caf%", false), ("qu%%%", false), ("%a%e%", false), ("", false),
      ("[bc]@%%", true), ("#@#@#", true), ("s%%%%[^s]", true), ("?a?", true),
  };

  static void RealLetters(string realList) {
    using WordList list = WordList.Open(realList);
    foreach (var (pattern, extended) in RealLetterPatterns) {
      var options = new SearchOptions { Extended = extended };
      string name = "\"" + pattern + "\"" + (extended ? " extended" : "");
      string[] words = list.Find(pattern, options);
      LetterCounts fit = list.Letters(pattern, options);
      Expect(fit.Total == words.Length, name + ": Total is " + fit.Total + ", Find lists " + words.Length);
      var counts = new int[fit.Positions, 26];
      foreach (string word in words) {
        string key = new string(word.Where(c => c >= 'a' && c <= 'z').ToArray());
        if (key.Length != fit.Positions) {
          Expect(false, name + ": " + word + " has " + key.Length + " letters, the pattern " + fit.Positions + " positions");
          continue;
        }
        for (int p = 0; p < key.Length; ++p) ++counts[p, key[p] - 'a'];
      }
      int[,] got = fit.ToArray();
      Expect(got.Cast<int>().SequenceEqual(counts.Cast<int>()), name + ": the counts differ from the words' letters");
      long[] lines = list.FindLines(pattern, options);
      Expect(lines.Select(l => list.Word(l)).SequenceEqual(words), name + ": the words of FindLines' lines are not Find's");
    }
  }

  // Threads search with one set while another thread adds and removes the line of "cat": each
  // search leaves it out or not, whole, and counts agree; then the set is disposed while they
  // search: each search after that gives the whole answer or ObjectDisposedException, and none
  // begun after the Dispose returned gives an answer.
  static void LinesDuringSearches(string realList) {
    using WordList list = WordList.Open(realList);
    long cat = list.FindLines("cat")[0];
    string[] all = list.Find("c%t");
    string[] without = all.Where(w => w != "cat").ToArray();
    var set = new LineSet();
    var options = new SearchOptions { Exclude = set };
    var errors = new ConcurrentQueue<string>();
    using var stop = new ManualResetEventSlim();
    using var disposed = new ManualResetEventSlim();
    var searchers = Enumerable.Range(0, 4).Select(t => new Thread(() => {
      while (true) {
        bool after = disposed.IsSet;
        try {
          string[] found = list.Find("c%t", options);
          if (!found.SequenceEqual(all) && !found.SequenceEqual(without)) {
            errors.Enqueue("a search saw the set in the middle of a change: " + found.Length + " words");
          }
          int count = list.Count("c%t", options);
          if (count != all.Length && count != without.Length) errors.Enqueue("a count of " + count);
          if (after) {
            errors.Enqueue("a search begun after Dispose returned gave an answer");
            return;
          }
        } catch (ObjectDisposedException) {
          return;
        } catch (Exception e) {
          errors.Enqueue("a search threw " + e.GetType().Name + ": " + e.Message);
          return;
        }
      }
    })).ToArray();
    foreach (Thread searcher in searchers) searcher.Start();
    for (int i = 0; i < 2000; ++i) {
      set.Add(cat);
      set.Remove(cat);
    }
    set.Add(cat);
    set.Dispose();
    disposed.Set();
    foreach (Thread searcher in searchers) searcher.Join();
    foreach (string error in errors.Distinct()) Expect(false, error);
  }
}

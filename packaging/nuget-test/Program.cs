// LexfindPackageHost [--bytes | --static] WORDS PATTERN...: loads the word list WORDS through the
// package Lexfind, runs each PATTERN and prints its results, one per line, as
// `lexfind --words WORDS PATTERN...` does. The words come from WordList.Find, as strings written
// out in UTF-8; with --bytes from WordList.FindBytes, as the list's own bytes; with --static from
// the static LexfindLibrary.
// LexfindPackageHost OPTION... WORDS PATTERN...: the same with the command-line host's options of
// scored lists and queries (docs/command-line.md: --scored, --separator C, --default-score N,
// --fold-case, --extended, --min-score N, --by-score, --limit K, --exclude FILE, --scores,
// --letters, --count, each as `--name value` or `--name=value`), through WordListOptions,
// SearchOptions, LineSet, Find, FindScored, Count and Letters; it prints what `lexfind OPTION...
// WORDS PATTERN...` prints, on standard output and standard error, and exits with its status.
// LexfindPackageHost --rows QUERIES RESULTS: the command lines QUERIES/args.1, args.2... (an
// argument a line) run as the one above would run them, one after the other in this process, each
// one's standard output, standard error and exit status written to RESULTS/out.N, err.N and
// status.N (a process each would take minutes in the emulated i386 machine).
// LexfindPackageHost --checks WORDS: the package's checks (Checks.cs, OptionChecks.cs); WORDS is a
// real word list.
// LexfindPackageHost --bench-letters WORDS [PATTERNS [ROUNDS [SHARE]]]: the letters that fit
// through the package against the words listed and counted here (LettersBench.cs).
using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using Lexfind;

string mode = args.Length > 0 && args[0].StartsWith("--") ? args[0] : "";
string[] rest = mode.Length > 0 ? args[1..] : args;
if (mode == "--checks" && rest.Length == 1) return Checks.Run(rest[0]);
if (mode == "--bench-letters" && rest.Length >= 1 && rest.Length <= 4) return LettersBench.Run(rest);
if (mode == "--rows" && rest.Length == 2) return QueryHost.Rows(rest[0], rest[1]);
if (!(mode is "" or "--bytes" or "--static")) {
  using Stream standardOutput = Console.OpenStandardOutput();
  return QueryHost.Run(args, standardOutput, Console.Error);
}
if (rest.Length < 2) {
  Console.Error.WriteLine("usage: LexfindPackageHost [--bytes | --static] WORDS PATTERN...\n" +
                          "       LexfindPackageHost OPTION... WORDS PATTERN...\n" +
                          "       LexfindPackageHost --checks WORDS\n" +
                          "       LexfindPackageHost --bench-letters WORDS [PATTERNS [ROUNDS [SHARE]]]");
  return 2;
}
string[] patterns = rest[1..];

// UTF-8 without a byte order mark and "\n" line ends, as the command-line host writes.
using Stream stdout = Console.OpenStandardOutput();
using var output = new StreamWriter(stdout, new UTF8Encoding(false)) { NewLine = "\n" };
if (mode == "--static") {
  if (!LexfindLibrary.Load(rest[0])) {
    Console.Error.WriteLine("LexfindPackageHost: cannot read the word list " + rest[0]);
    return 1;
  }
  foreach (string pattern in patterns) {
    foreach (string word in LexfindLibrary.Find(pattern)) output.WriteLine(word);
  }
  return 0;
}

WordList words;
try {
  words = WordList.Open(rest[0]);
} catch (Exception e) when (e is IOException || e is UnauthorizedAccessException) {
  Console.Error.WriteLine("LexfindPackageHost: " + e.Message);
  return 1;
}
using (words) {
  foreach (string pattern in patterns) {
    if (mode == "--bytes") {
      output.Flush();
      foreach (byte[] word in words.FindBytes(pattern)) {
        stdout.Write(word, 0, word.Length);
        stdout.WriteByte((byte)'\n');
      }
    } else {
      foreach (string word in words.Find(pattern)) output.WriteLine(word);
    }
  }
}
return 0;

// The command-line host's options of scored lists and queries, each passed to the package as the
// host passes it to the library. Like the host, it refuses what it does not know with status 2;
// it checks no more than the comparisons need (the host refuses --min-score without --scored, for
// instance: this program hands it to the package, which throws).
static class QueryHost {
  static readonly HashSet<string> Flags = new HashSet<string> {
      "scored", "fold-case", "extended", "by-score", "scores", "letters", "count",
  };
  static readonly HashSet<string> Valued = new HashSet<string> {
      "words", "separator", "default-score", "min-score", "limit", "exclude",
  };

  // The library's text for each fault, as the host prints it after "byte offset N: ".
  static string Reason(PatternFault fault) => fault switch {
    PatternFault.Byte => "a byte that means nothing in the pattern",
    PatternFault.UnclosedSet => "a [ that is never closed",
    PatternFault.BackwardRange => "a range that runs backwards",
    PatternFault.EmptySet => "a set that holds no letter",
    PatternFault.Star => "a * where the letters that fit take none",
    _ => "unknown fault " + fault,
  };

  public static int Rows(string queries, string results) {
    for (int row = 1; File.Exists(Path.Combine(queries, "args." + row)); ++row) {
      string[] args = File.ReadAllLines(Path.Combine(queries, "args." + row), Encoding.UTF8);
      int status;
      using (Stream output = File.Create(Path.Combine(results, "out." + row)))
      using (var errors = new StreamWriter(Path.Combine(results, "err." + row), false, new UTF8Encoding(false)) { NewLine = "\n" }) {
        status = Run(args, output, errors);
      }
      File.WriteAllText(Path.Combine(results, "status." + row), status + "\n");
    }
    return 0;
  }

  public static int Run(string[] args, Stream stdout, TextWriter stderr) {
    var given = new Dictionary<string, string?>();
    var free = new List<string>();
    for (int i = 0; i < args.Length; ++i) {
      string arg = args[i];
      if (arg == "--") {
        free.AddRange(args[(i + 1)..]);
        break;
      }
      if (!arg.StartsWith("--")) {
        free.Add(arg);
        continue;
      }
      int equals = arg.IndexOf('=');
      string name = equals < 0 ? arg[2..] : arg[2..equals];
      if (Flags.Contains(name) && equals < 0) {
        given[name] = null;
      } else if (Valued.Contains(name)) {
        if (equals >= 0) {
          given[name] = arg[(equals + 1)..];
        } else if (i + 1 < args.Length) {
          given[name] = args[++i];
        } else {
          return Refuse(stderr, "--" + name + " needs a value");
        }
      } else {
        return Refuse(stderr, "unknown option " + arg);
      }
    }
    string? path = given.GetValueOrDefault("words");
    if (path is null) {
      if (free.Count == 0) return Refuse(stderr, "needs a word list");
      path = free[0];
      free.RemoveAt(0);
    }

    var open = new WordListOptions {
        Scored = given.ContainsKey("scored"),
        FoldCase = given.ContainsKey("fold-case"),
    };
    if (given.TryGetValue("separator", out string? separator)) {
      byte[] bytes = Encoding.UTF8.GetBytes(separator!);
      if (separator == "tab") bytes = new[] {(byte)'\t'};
      if (separator == "space") bytes = new[] {(byte)' '};
      if (bytes.Length != 1) return Refuse(stderr, "--separator " + separator + ": not one byte");
      open.Separator = bytes[0];
    }
    if (given.TryGetValue("default-score", out string? fallback)) open.DefaultScore = int.Parse(fallback!);
    var search = new SearchOptions {
        Extended = given.ContainsKey("extended"),
        ByScore = given.ContainsKey("by-score"),
    };
    if (given.TryGetValue("min-score", out string? min)) search.MinScore = int.Parse(min!);
    if (given.TryGetValue("limit", out string? limit)) search.Limit = int.Parse(limit!);

    using var output = new StreamWriter(stdout, new UTF8Encoding(false), 1 << 16, leaveOpen: true) { NewLine = "\n" };
    WordList words;
    try {
      words = WordList.Open(path, open);
    } catch (MissingScoreException e) {
      stderr.WriteLine("lexfind: cannot read the word list " + path + ": line " + e.Line +
                       ": a line without a score");
      return 1;
    } catch (Exception e) when (e is IOException || e is UnauthorizedAccessException) {
      stderr.WriteLine("LexfindPackageHost: " + e.Message);
      return 1;
    }
    using (words)
    using (LineSet? excluded = given.TryGetValue("exclude", out string? exclude) ? Excluded(words, exclude!) : null) {
      search.Exclude = excluded;
      int status = 0;
      foreach (string pattern in free) {
        try {
          if (given.ContainsKey("letters")) {
            LetterCounts fit = words.Letters(pattern, search);
            for (int p = 0; p < fit.Positions; ++p) {
              var line = new StringBuilder((p + 1) + ":");
              foreach (char letter in fit.LettersAt(p)) line.Append(' ').Append(letter).Append('=').Append(fit[p, letter]);
              output.WriteLine(line);
            }
            output.WriteLine("total: " + fit.Total);
          } else if (given.ContainsKey("count")) {
            output.WriteLine(pattern + "\t" + words.Count(pattern, search));
          } else if (given.ContainsKey("scores")) {
            foreach (ScoredWord word in words.FindScored(pattern, search)) output.WriteLine(word.ToString());
          } else {
            foreach (string word in words.Find(pattern, search)) output.WriteLine(word);
          }
        } catch (PatternException e) {
          output.Flush();
          stderr.WriteLine("lexfind: " + pattern + ": byte offset " + e.Offset + ": " + Reason(e.Fault));
          status = 1;
        }
      }
      return status;
    }
  }

  // The lines of the list whose word is, byte for byte, a line of the file (read as a plain word
  // list is), as the command-line host's --exclude takes them.
  static LineSet Excluded(WordList words, string file) {
    var leftOut = new HashSet<string>();
    using (WordList exclude = WordList.Open(file)) {
      for (long line = 0; line < exclude.WordCount; ++line) leftOut.Add(Encoding.Latin1.GetString(exclude.WordBytes(line)));
    }
    var set = new LineSet();
    for (long line = 0; line < words.WordCount && leftOut.Count > 0; ++line) {
      if (leftOut.Contains(Encoding.Latin1.GetString(words.WordBytes(line)))) set.Add(line);
    }
    return set;
  }

  static int Refuse(TextWriter stderr, string why) {
    stderr.WriteLine("lexfind: " + why);
    return 2;
  }
}

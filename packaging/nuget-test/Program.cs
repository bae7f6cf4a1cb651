// LexfindPackageHost [--bytes | --static] WORDS PATTERN...: loads the word list WORDS through the
// package Lexfind, runs each PATTERN and prints its results, one per line, as
// `lexfind --words WORDS PATTERN...` does. The words come from WordList.Find, as strings written
// out in UTF-8; with --bytes from WordList.FindBytes, as the list's own bytes; with --static from
// the static LexfindLibrary.
// LexfindPackageHost --checks WORDS: the package's checks (Checks.cs); WORDS is a real word list.
using System;
using System.IO;
using System.Text;
using Lexfind;

string mode = args.Length > 0 && args[0].StartsWith("--") ? args[0] : "";
string[] rest = mode.Length > 0 ? args[1..] : args;
if (mode == "--checks" && rest.Length == 1) return Checks.Run(rest[0]);
if (!(mode is "" or "--bytes" or "--static") || rest.Length < 2) {
  Console.Error.WriteLine("usage: LexfindPackageHost [--bytes | --static] WORDS PATTERN...\n" +
                          "       LexfindPackageHost --checks WORDS");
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

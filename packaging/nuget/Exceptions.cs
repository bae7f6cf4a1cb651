// Exceptions.cs: the two failures that say where they stand. Each is the exception the package
// throws for its kind of fault (IOException for a list that cannot be loaded, ArgumentException
// for an argument that cannot be taken), so that a handler of that takes it too, with the place in
// a property: the line of a scored list that has no score, the byte of a pattern its syntax
// refuses.
using System;
using System.IO;

namespace Lexfind {
  /// <summary>A line of a scored list without a score, in a list opened without
  /// <see cref="WordListOptions.DefaultScore"/>: the load fails, and nothing of the list is kept.
  /// An <see cref="IOException"/>, as the other faults of a list that cannot be loaded are.
  /// </summary>
  /// <example><code>
  /// try {
  ///   using var words = WordList.Open("scored.txt", new WordListOptions { Scored = true });
  /// } catch (MissingScoreException e) {
  ///   Console.Error.WriteLine($"{e.FileName}: line {e.Line} has no score");
  /// }
  /// </code></example>
  public sealed class MissingScoreException : IOException {
    internal MissingScoreException(string message, long line, string? fileName) : base(message) {
      Line = line;
      FileName = fileName;
    }

    /// <summary>The line that has no score, counted from 1, as an editor counts lines.</summary>
    public long Line { get; }

    /// <summary>The path of the list, as <see cref="WordList.Open(string, WordListOptions)"/> was
    /// given it; null for a list loaded from bytes.</summary>
    public string? FileName { get; }
  }

  /// <summary>What is wrong with a pattern that its syntax refuses (see
  /// <see cref="PatternException.Fault"/>).</summary>
  public enum PatternFault {
    /// <summary>A byte that means nothing in the richer syntax (a digit, a space, <c>-</c>
    /// outside a set...).</summary>
    Byte,

    /// <summary>A <c>[</c> with no <c>]</c> after it.</summary>
    UnclosedSet,

    /// <summary>A range in a set that runs backwards, as <c>[e-a]</c>.</summary>
    BackwardRange,

    /// <summary>A set that holds no letter, as <c>[^a-z]</c> or <c>[]</c>.</summary>
    EmptySet,

    /// <summary>A <c>*</c> in a pattern given to
    /// <see cref="WordList.Letters(string, SearchOptions)"/>, which counts the letters of
    /// positions that a <c>*</c> does not have.</summary>
    Star,
  }

  /// <summary>A pattern its syntax refuses: in the richer syntax a byte that means nothing there,
  /// an unclosed <c>[</c>, a range that runs backwards and a set that holds no letter; in either
  /// syntax, a <c>*</c> in a pattern whose letters are asked for. An
  /// <see cref="ArgumentException"/> whose <see cref="ArgumentException.ParamName"/> is
  /// <c>pattern</c>, with the fault and where it stands.</summary>
  /// <example><code>
  /// try {
  ///   words.Find("c[e-a]t", new SearchOptions { Extended = true });
  /// } catch (PatternException e) {
  ///   Console.Error.WriteLine($"byte {e.Offset}: {e.Fault}");   // byte 3: BackwardRange
  /// }
  /// </code></example>
  public sealed class PatternException : ArgumentException {
    internal PatternException(string message, PatternFault fault, int offset)
        : base(message, "pattern") {
      Fault = fault;
      Offset = offset;
    }

    /// <summary>What is wrong.</summary>
    public PatternFault Fault { get; }

    /// <summary>Where the fault stands: the offset of its byte in the pattern, 0 for the first.
    /// A pattern given as a string is searched as its UTF-8 bytes, and the offset counts them
    /// (it is the index of the character in a pattern of ASCII characters).</summary>
    public int Offset { get; }
  }
}

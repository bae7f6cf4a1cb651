// Results.cs: what the searches with scores and the letters that fit give: ScoredWord, a word
// with its score and line, and LetterCounts, the counts of each letter at each position of a
// pattern. Both are copies: they stay valid, and unchanged, whatever becomes of their list.
using System;
using System.Text;

namespace Lexfind {
  /// <summary>A word of a scored list as a search lists it (see
  /// <see cref="WordList.FindScored(string, SearchOptions)"/>): the word, its score and its line.
  /// </summary>
  /// <example><code>
  /// foreach (var (word, score) in words.FindScored("c%t")) Console.WriteLine($"{word} {score}");
  /// </code></example>
  public readonly struct ScoredWord : IEquatable<ScoredWord> {
    /// <summary>A word with its score and line.</summary>
    /// <param name="word">The word.</param>
    /// <param name="score">Its score.</param>
    /// <param name="line">Its line in the list, 0 for the first.</param>
    public ScoredWord(string word, int score, long line) {
      Word = word;
      Score = score;
      Line = line;
    }

    /// <summary>The word, as <see cref="WordList.Find(string, SearchOptions)"/> gives it (its
    /// bytes read as UTF-8), without the separator and the score.</summary>
    public string Word { get; }

    /// <summary>The word's score: the number after the separator on its line, or the list's
    /// default score.</summary>
    public int Score { get; }

    /// <summary>The word's line in the list, 0 for the first, every line counted: what
    /// <see cref="LineSet"/>, <see cref="WordList.Score(long)"/> and
    /// <see cref="WordList.Word(long)"/> take.</summary>
    public long Line { get; }

    /// <summary>The word and its score, for <c>var (word, score) = scored;</c>.</summary>
    /// <param name="word">The word.</param>
    /// <param name="score">Its score.</param>
    public void Deconstruct(out string word, out int score) {
      word = Word;
      score = Score;
    }

    /// <summary>Whether both have the same word, score and line.</summary>
    /// <param name="other">The other one.</param>
    /// <returns>True when they do.</returns>
    public bool Equals(ScoredWord other) =>
        string.Equals(Word, other.Word, StringComparison.Ordinal) && Score == other.Score &&
        Line == other.Line;

    /// <summary>Whether <paramref name="obj"/> is a <see cref="ScoredWord"/> with the same word,
    /// score and line.</summary>
    /// <param name="obj">The other object.</param>
    /// <returns>True when it is.</returns>
    public override bool Equals(object? obj) => obj is ScoredWord other && Equals(other);

    /// <summary>A hash of the word, score and line.</summary>
    /// <returns>The hash.</returns>
    public override int GetHashCode() {
      unchecked {
        int hash = Word is null ? 0 : StringComparer.Ordinal.GetHashCode(Word);
        hash = hash * 31 + Score;
        return hash * 31 + Line.GetHashCode();
      }
    }

    /// <summary>Whether both have the same word, score and line.</summary>
    /// <param name="left">One.</param>
    /// <param name="right">The other.</param>
    /// <returns>True when they do.</returns>
    public static bool operator ==(ScoredWord left, ScoredWord right) => left.Equals(right);

    /// <summary>Whether they differ in word, score or line.</summary>
    /// <param name="left">One.</param>
    /// <param name="right">The other.</param>
    /// <returns>True when they do.</returns>
    public static bool operator !=(ScoredWord left, ScoredWord right) => !left.Equals(right);

    /// <summary>The word, a tab and its score, as the command-line host prints it with
    /// <c>--scores</c>.</summary>
    /// <returns>The text.</returns>
    public override string ToString() => Word + "\t" + Score;
  }

  /// <summary>The letters that fit a pattern (see
  /// <see cref="WordList.Letters(string, SearchOptions)"/>): for each of its positions and each
  /// letter a to z, how many of the words the pattern lists have that letter there, and how many
  /// words that is in all.</summary>
  /// <remarks>A crossword filler asks it of each slot that crosses the one it is about to fill:
  /// a letter no word of the crossing slot has at the crossing cannot go there.
  /// <see cref="Mask(int)"/> gives those letters as bits, so that the letters that fit two slots
  /// at the cell they share are <c>across.Mask(i) &amp; down.Mask(j)</c>.</remarks>
  /// <example><code>
  /// LetterCounts fit = words.Letters("c%t");   // cat, cot, cut
  /// fit.Total          // 3
  /// fit[1, 'a']        // 1: one word has an a in the middle
  /// fit.LettersAt(1)   // "aou"
  /// </code></example>
  public sealed class LetterCounts {
    // Row p, column x: the words with the letter 'a' + x at position p.
    readonly int[] counts;

    internal LetterCounts(int[] counts, int positions, long total) {
      this.counts = counts;
      Positions = positions;
      Total = total;
    }

    /// <summary>The number of positions of the pattern: its letters and <c>%</c>, and in the
    /// richer syntax its sets and classes, each one position.</summary>
    public int Positions { get; }

    /// <summary>How many words the pattern lists (after the minimum score and the lines left
    /// out): each position's 26 counts add up to it.</summary>
    public long Total { get; }

    /// <summary>How many of the words have <paramref name="letter"/> at
    /// <paramref name="position"/>.</summary>
    /// <param name="position">The position, 0 for the first.</param>
    /// <param name="letter">The letter, <c>'a'</c> to <c>'z'</c>.</param>
    /// <returns>The number of words, 0 when none.</returns>
    /// <exception cref="ArgumentOutOfRangeException"><paramref name="position"/> is not one of the
    /// pattern's, or <paramref name="letter"/> is not one of a to z.</exception>
    public int this[int position, char letter] {
      get {
        CheckPosition(position);
        if (letter < 'a' || letter > 'z') {
          throw new ArgumentOutOfRangeException(nameof(letter), letter,
                                                "lexfind: a letter is 'a' to 'z'");
        }
        return counts[position * 26 + (letter - 'a')];
      }
    }

    /// <summary>The letters some word has at <paramref name="position"/>, as bits: bit 0 for a,
    /// bit 1 for b, up to bit 25 for z.</summary>
    /// <param name="position">The position, 0 for the first.</param>
    /// <returns>The bits; 0 when no word fits.</returns>
    /// <exception cref="ArgumentOutOfRangeException"><paramref name="position"/> is not one of the
    /// pattern's.</exception>
    public int Mask(int position) {
      CheckPosition(position);
      int mask = 0;
      for (int letter = 0; letter < 26; ++letter) {
        if (counts[position * 26 + letter] != 0) mask |= 1 << letter;
      }
      return mask;
    }

    /// <summary>The letters some word has at <paramref name="position"/>, in alphabetical order:
    /// <c>"aou"</c> for the middle of <c>c%t</c> on cat, cot and cut.</summary>
    /// <param name="position">The position, 0 for the first.</param>
    /// <returns>The letters; empty when no word fits.</returns>
    /// <exception cref="ArgumentOutOfRangeException"><paramref name="position"/> is not one of the
    /// pattern's.</exception>
    public string LettersAt(int position) {
      CheckPosition(position);
      var letters = new StringBuilder(26);
      for (int letter = 0; letter < 26; ++letter) {
        if (counts[position * 26 + letter] != 0) letters.Append((char)('a' + letter));
      }
      return letters.ToString();
    }

    /// <summary>Every count, as a new array: <c>[position, letter - 'a']</c>.</summary>
    /// <returns>An array of <see cref="Positions"/> rows of 26 counts.</returns>
    public int[,] ToArray() {
      var copy = new int[Positions, 26];
      Buffer.BlockCopy(counts, 0, copy, 0, counts.Length * sizeof(int));
      return copy;
    }

    void CheckPosition(int position) {
      if (position < 0 || position >= Positions) {
        throw new ArgumentOutOfRangeException(
            nameof(position), position, "lexfind: the pattern has " + Positions + " positions");
      }
    }
  }
}

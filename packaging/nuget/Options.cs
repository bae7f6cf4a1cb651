// Options.cs: how a list is read (WordListOptions, for WordList.Open and FromBytes) and how a
// search runs (SearchOptions, for Find, FindBytes, Count, FindLines, FindScored and Letters). Both
// are plain objects the caller fills; a call reads them when it begins and keeps nothing of them,
// so one object may serve any number of calls, on any number of threads, while nobody changes it.
// The library's own terms for them are in the second half of include/lexfind_api.h.
using System;

namespace Lexfind {
  /// <summary>How <see cref="WordList.Open(string, WordListOptions)"/> and
  /// <see cref="WordList.FromBytes(byte[], WordListOptions)"/> read a list: as words with scores,
  /// and with A to Z as letters. The defaults read it as <see cref="WordList.Open(string)"/>
  /// does.</summary>
  /// <example><code>
  /// var options = new WordListOptions { Scored = true, DefaultScore = 0, FoldCase = true };
  /// using var words = WordList.Open("scored.txt", options);   // "cat;50", "Cot;20", ...
  /// </code></example>
  public sealed class WordListOptions {
    /// <summary>Each line is a word, a separator and a score: <c>cat;50</c> is the word
    /// <c>cat</c> with the score 50. A line whose text after its last separator is a signed
    /// 32-bit integer (<c>-</c>, <c>+</c> or neither, then the digits 0 to 9 and nothing else)
    /// is the word before that separator, with that score; any other line (<c>cat</c>,
    /// <c>cat;</c>, <c>cat;x</c>, an empty line) is a word of its own, whole, with
    /// <see cref="DefaultScore"/>, and without one fails the load with
    /// <see cref="MissingScoreException"/>. False by default. A list with scores takes 4 bytes
    /// more a word.</summary>
    public bool Scored { get; set; }

    /// <summary>The separator of a scored list, one byte: any but LF, CR and the letters a to z
    /// (<c>(byte)'\t'</c>, <c>(byte)' '</c>, <c>(byte)','</c>...). Null, the default, is
    /// <c>;</c>. Only with <see cref="Scored"/>.</summary>
    public byte? Separator { get; set; }

    /// <summary>The score of a scored list's line that has none. Null, the default: such a line
    /// fails the load with <see cref="MissingScoreException"/>, which names it. Only with
    /// <see cref="Scored"/>.</summary>
    public int? DefaultScore { get; set; }

    /// <summary>A to Z are indexed as the letters a to z, and in every pattern searched on the
    /// list, in either syntax, A to Z are the letters a to z too: <c>Cat</c> is found by
    /// <c>cat</c> (and by <c>CAT</c>), and listed as <c>Cat</c>. False by default.</summary>
    public bool FoldCase { get; set; }

    // The arguments of lexfind_list_open_with and lexfind_list_from_bytes_with, the options
    // checked first: the library refuses the same with LEXFIND_ERROR_ARGUMENT, which says less.
    internal void ToNative(out uint flags, out int separator, out int defaultScore) {
      bool scored = Scored;
      byte? given = Separator;
      int? score = DefaultScore;
      if (!scored && (given.HasValue || score.HasValue)) {
        throw new ArgumentException("lexfind: Separator and DefaultScore are options of a scored " +
                                    "list: set Scored too", "options");
      }
      byte chosen = given ?? (byte)';';
      if (chosen == (byte)'\n' || chosen == (byte)'\r' ||
          (chosen >= (byte)'a' && chosen <= (byte)'z')) {
        throw new ArgumentException("lexfind: the separator is any byte but LF, CR and the " +
                                    "letters a to z, not " + chosen, "options");
      }
      flags = (scored ? NativeMethods.OpenScored : 0) |
              (score.HasValue ? NativeMethods.OpenDefaultScore : 0) |
              (FoldCase ? NativeMethods.OpenFoldCase : 0);
      separator = chosen;
      defaultScore = score ?? 0;
    }
  }

  /// <summary>How a search runs: the syntax of its pattern, which words it leaves out, their order
  /// and how many it keeps. A search lists the words the pattern lists, leaves out those under
  /// <see cref="MinScore"/> and those on the lines of <see cref="Exclude"/>, orders them (by
  /// <see cref="ByScore"/>) and keeps the first <see cref="Limit"/>. The defaults list what the
  /// search without options lists.</summary>
  /// <example><code>
  /// var best = new SearchOptions { Extended = true, MinScore = 40, ByScore = true, Limit = 10 };
  /// string[] words = list.Find("%%a%%", best);
  /// </code></example>
  public sealed class SearchOptions {
    int? limit;

    /// <summary>The pattern is read in the richer syntax (sets such as <c>[a-e]</c> and
    /// <c>[^abc]</c>, <c>?</c> and <c>.</c> for any letter, <c>@</c> a vowel, <c>#</c> a
    /// consonant, <c>*</c> anywhere), instead of the basic one: see <see cref="WordList"/>.
    /// False by default.</summary>
    public bool Extended { get; set; }

    /// <summary>Leaves out the words whose score is below this one; null, the default, leaves out
    /// none. A list opened without scores throws <see cref="InvalidOperationException"/> for
    /// it.</summary>
    public int? MinScore { get; set; }

    /// <summary>Orders the words by score, highest first, ties in the pattern's own order, instead
    /// of in the pattern's own order. False by default. A list opened without scores throws
    /// <see cref="InvalidOperationException"/> for it. The letters that fit take no order.
    /// </summary>
    public bool ByScore { get; set; }

    /// <summary>Keeps the first words of the order, at most this many (0 keeps none); null, the
    /// default, keeps them all. In the pattern's own order the first ones are found without
    /// listing the rest. <see cref="WordList.Count(string, SearchOptions)"/> counts at most this
    /// many; the letters that fit take no limit.</summary>
    /// <exception cref="ArgumentOutOfRangeException">The value is negative.</exception>
    public int? Limit {
      get => limit;
      set {
        if (value < 0) {
          throw new ArgumentOutOfRangeException(nameof(value), value,
                                                "lexfind: a limit is 0 or more");
        }
        limit = value;
      }
    }

    /// <summary>Leaves out the words on these lines of the list: a set the caller keeps, and may
    /// change between searches. Null, the default, leaves out none.</summary>
    public LineSet? Exclude { get; set; }
  }
}

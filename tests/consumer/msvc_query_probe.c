/* msvc_probe.c for lexfind_query.lib: the image must import every function of lexfind_query.def
 * from lexfind_query.dll. It is never run. */
#include <lexfind_query.h>

/* The Microsoft compiler asks for this symbol of any program that uses floating point, and the C
 * runtime defines it; the probe is linked without one. */
int _fltused = 0;

int probe(void) {
  double list = lxq_open("words.txt", "scored;default-score=0");
  double other = lxq_open_text("cat\n", "fold-case");
  double total = lxq_find(list, "c%t", "extended;by-score") + lxq_count(list, "c%t", "") +
                 lxq_result_count() + lxq_result_score(0) + lxq_result_line(0) +
                 lxq_letters(list, "c%t", "") + lxq_letter_positions() +
                 lxq_letter_count(0, "c") + lxq_size(list) + lxq_has_scores(list) +
                 lxq_score(list, 0) + lxq_exclude_add("used", 0) + lxq_exclude_remove("used", 0) +
                 lxq_exclude_count("used") + lxq_exclude_clear("used");
  int ok = total > 0 && *lxq_result(0) != '\0' && *lxq_error() == '\0';
  lxq_close(other);
  lxq_close(list);
  return ok;
}

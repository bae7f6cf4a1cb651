/* msvc_probe.c for lexfind_api.lib: the image must import every function of lexfind_api.def
 * from lexfind_api.dll. It is never run. */
#include <lexfind_api.h>

int probe(void) {
  lexfind_list* list = 0;
  lexfind_results* results = 0;
  size_t count = 0;
  const char* const* words = 0;
  const uint32_t* lines = 0;
  int ok = lexfind_list_open("words.txt", &list) == LEXFIND_OK &&
           lexfind_results_create(&results) == LEXFIND_OK &&
           lexfind_find(list, "c%t", LEXFIND_NUL_TERMINATED, results) == LEXFIND_OK &&
           lexfind_count(list, "c%t", 3, &count) == LEXFIND_OK &&
           lexfind_results_text(results, 0, 0, 0) == LEXFIND_OK &&
           lexfind_results_words(results, &words, 0) == LEXFIND_OK &&
           lexfind_results_lines(results, &lines, 0) == LEXFIND_OK &&
           lexfind_results_word(results, 0, 0) != 0 && lexfind_results_count(results) == count &&
           lexfind_list_size(list) > 0 && lexfind_list_word(list, 0, 0) != 0 &&
           *lexfind_version() != '\0' &&
           lexfind_list_from_bytes("a\n", 2, &list) == LEXFIND_OK && *lexfind_status_text(0) != '\0';
  lexfind_results_free(results);
  lexfind_list_close(list);
  return ok;
}

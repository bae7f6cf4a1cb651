/* A program linked against lexfind_api: prints what a pattern lists from a word list, one word a
 * line, read in one piece.   api_consumer WORDS PATTERN */
#include <lexfind_api.h>
#include <stdio.h>

int main(int argc, char** argv) {
  lexfind_list* list = NULL;
  lexfind_results* results = NULL;
  const char* text = NULL;
  const size_t* offsets = NULL;
  size_t count = 0;
  size_t i;
  int status;
  if (argc != 3) return 2;
  status = lexfind_list_open(argv[1], &list);
  if (status != LEXFIND_OK) {
    fprintf(stderr, "%s: %s\n", argv[1], lexfind_status_text(status));
    return 1;
  }
  if (lexfind_results_create(&results) != LEXFIND_OK ||
      lexfind_find(list, argv[2], LEXFIND_NUL_TERMINATED, results) != LEXFIND_OK ||
      lexfind_results_text(results, &text, &offsets, &count) != LEXFIND_OK) {
    return 1;
  }
  for (i = 0; i < count; ++i) puts(text + offsets[i]);
  lexfind_results_free(results);
  lexfind_list_close(list);
  return 0;
}

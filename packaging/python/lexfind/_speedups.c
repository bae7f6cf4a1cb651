/* lexfind._speedups: the compiled backend of lexfind.WordList, for CPython 3.10 and later (the
 * stable ABI, abi3: one build serves every such CPython of a platform). lexfind/_native.py uses it
 * when it can be imported and LEXFIND_CTYPES is not set; otherwise its ctypes backend does the
 * same, with the same results.
 *
 * What is here and what is not. WordList's find, count and len are written once, in
 * lexfind/__init__.py: they check the pattern, encode it and pick str or bytes, and ask the list's
 * handle. A backend gives the handles: Api.open and Api.from_bytes make them (Api.open_with and
 * Api.from_bytes_with with options), Api.lines the handles of excluded lines, and a Handle has
 * find(pattern), count(pattern) (a pattern exactly str or bytes, which the backend encodes as it
 * crosses; TypeError for any other) and size; search, search_count and letters for a search with
 * options (lexfind._native's QUERY tuple: the syntax, the minimum score, the order, the limit and
 * the excluded lines); score(line) and scored; and make_strings. This module is that backend for
 * the one thing that costs in Python: making each word's object from the C results, which it does
 * once per line of a list (below), where ctypes would make them anew for each search.
 *
 * Loading. The module does not link the library: lexfind/_native.py loads it through ctypes as it
 * always does (the file LEXFIND_API_LIBRARY names, else the one beside the package) and hands this
 * module the addresses of the functions it calls (Api, in the order of FUNCTIONS), with the
 * function that turns a failed status into an exception (the package's one mapping of statuses).
 * So both backends load the same file, and the module needs of the system's C library only memory
 * and qsort, of glibc 2.2.5.
 *
 * Words. A list never changes once open, so each of its lines needs one Python object at most: a
 * Handle keeps two arrays of lexfind_list_size pointers, one for str words and one for bytes words,
 * each allocated on the first search that needs it, and fills an entry the first time a result
 * lists that line (lexfind_results_lines gives each result's line). A search's list is then made
 * of references to those objects, a few nanoseconds a word; the objects stay until the list is
 * freed. The arrays are read and filled only while the GIL is held. A search makes the objects it
 * lacks by length, then in the order of their lines, so that they lie in memory in the order in
 * which the results of most patterns come (crossword patterns, "ca*", "*": by length, then
 * alphabetically) and are read one after the other.
 *
 * make_strings makes the str of every line at once, in the same order (by length, then by line),
 * for a list opened with eager_strings.
 *
 * Threads and closing. A WordList holds its Handle in _handle; close() drops that reference. A
 * search holds a reference of its own for as long as it runs, and releases the GIL around
 * lexfind_find and lexfind_search (but for the short patterns that take a few microseconds at
 * most, see takes_long), whose list does not change and whose result object is the search's own.
 * So a list closed during a search in another thread is freed when that search returns.
 * lexfind_count runs with the GIL held: it takes microseconds at most. Each Handle keeps a few
 * result objects and query objects for its searches to reuse (taken and given back under the
 * GIL), which keeps the memory of a long result list ready for the next one.
 *
 * Excluded lines. A Lines handle (a lexfind_lines) is changed by add, remove and clear under the
 * GIL, and a search that leaves its lines out keeps the GIL for as long as it runs: so no change
 * of a set runs while a search reads it.
 */
#define PY_SSIZE_T_CLEAN
#define Py_LIMITED_API 0x030A0000
#include <Python.h>
#include <structmember.h>

#include <limits.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "lexfind_api.h"

/* The functions the module calls, in the order of FUNCTIONS. */
typedef struct {
  __typeof__(&lexfind_list_open) list_open;
  __typeof__(&lexfind_list_from_bytes) list_from_bytes;
  __typeof__(&lexfind_list_size) list_size;
  __typeof__(&lexfind_list_close) list_close;
  __typeof__(&lexfind_results_create) results_create;
  __typeof__(&lexfind_results_free) results_free;
  __typeof__(&lexfind_find) find;
  __typeof__(&lexfind_count) count;
  __typeof__(&lexfind_results_lines) results_lines;
  __typeof__(&lexfind_results_word) results_word;
  __typeof__(&lexfind_list_word) list_word;
  __typeof__(&lexfind_list_open_with) list_open_with;
  __typeof__(&lexfind_list_from_bytes_with) list_from_bytes_with;
  __typeof__(&lexfind_list_has_scores) list_has_scores;
  __typeof__(&lexfind_list_score) list_score;
  __typeof__(&lexfind_query_create) query_create;
  __typeof__(&lexfind_query_free) query_free;
  __typeof__(&lexfind_query_set_syntax) query_set_syntax;
  __typeof__(&lexfind_query_set_order) query_set_order;
  __typeof__(&lexfind_query_set_min_score) query_set_min_score;
  __typeof__(&lexfind_query_set_limit) query_set_limit;
  __typeof__(&lexfind_query_set_excluded) query_set_excluded;
  __typeof__(&lexfind_lines_create) lines_create;
  __typeof__(&lexfind_lines_free) lines_free;
  __typeof__(&lexfind_lines_add) lines_add;
  __typeof__(&lexfind_lines_remove) lines_remove;
  __typeof__(&lexfind_lines_clear) lines_clear;
  __typeof__(&lexfind_search) search;
  __typeof__(&lexfind_search_count) search_count;
  __typeof__(&lexfind_letters) letters;
  __typeof__(&lexfind_results_letters) results_letters;
  __typeof__(&lexfind_results_scores) results_scores;
} Functions;

static const char* const function_names[] = {
    "lexfind_list_open",      "lexfind_list_from_bytes", "lexfind_list_size",
    "lexfind_list_close",     "lexfind_results_create",  "lexfind_results_free",
    "lexfind_find",           "lexfind_count",           "lexfind_results_lines",
    "lexfind_results_word",   "lexfind_list_word",       "lexfind_list_open_with",
    "lexfind_list_from_bytes_with", "lexfind_list_has_scores", "lexfind_list_score",
    "lexfind_query_create",   "lexfind_query_free",      "lexfind_query_set_syntax",
    "lexfind_query_set_order", "lexfind_query_set_min_score", "lexfind_query_set_limit",
    "lexfind_query_set_excluded", "lexfind_lines_create", "lexfind_lines_free",
    "lexfind_lines_add",      "lexfind_lines_remove",    "lexfind_lines_clear",
    "lexfind_search",         "lexfind_search_count",    "lexfind_letters",
    "lexfind_results_letters", "lexfind_results_scores",
};
#define FUNCTION_COUNT (sizeof function_names / sizeof function_names[0])

/* Result objects a Handle keeps for reuse: as many searches of one list as run at once, most
 * of the time. */
#define POOL_SIZE 8

/* How many words ahead result_list asks for an object (and twice that for its entry): far
 * enough for the misses of a few dozen words to overlap. */
#ifndef AHEAD
#define AHEAD 32
#endif

static PyTypeObject* ApiType;
static PyTypeObject* HandleType;
static PyTypeObject* LinesType;

/* ---- Api: one loaded library ---------------------------------------------------------------- */

typedef struct {
  PyObject_HEAD
  Functions call;
  PyObject* error; /* error(status) or error(status, filename): the exception for a status */
} Api;

static void set_error(PyObject* error) {
  if (error != NULL) {
    PyErr_SetObject((PyObject*)Py_TYPE(error), error);
    Py_DECREF(error);
  }
}

/* Raises the exception api->error gives for `status`; NULL. */
static PyObject* raise_status(Api* api, int status, PyObject* filename) {
  set_error(filename != NULL ? PyObject_CallFunction(api->error, "iO", status, filename)
                             : PyObject_CallFunction(api->error, "i", status));
  return NULL;
}

/* raise_status with what the failed call named beside the status: `detail`, the line of a scored
 * list without a score or the offset of a pattern's fault, and the pattern (or NULL). */
static PyObject* raise_detailed(Api* api, int status, PyObject* filename, size_t detail,
                                PyObject* pattern) {
  set_error(PyObject_CallFunction(api->error, "iOnO", status,
                                  filename != NULL ? filename : Py_None, (Py_ssize_t)detail,
                                  pattern != NULL ? pattern : Py_None));
  return NULL;
}

static PyObject* api_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  PyObject* addresses;
  PyObject* error;
  static char* keywords[] = {"addresses", "error", NULL};
  if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O!O:Api", keywords, &PyTuple_Type, &addresses,
                                   &error)) {
    return NULL;
  }
  if (PyTuple_Size(addresses) != (Py_ssize_t)FUNCTION_COUNT) {
    PyErr_Format(PyExc_ValueError, "Api takes the addresses of %d functions",
                 (int)FUNCTION_COUNT);
    return NULL;
  }
  void* pointers[FUNCTION_COUNT];
  for (size_t i = 0; i < FUNCTION_COUNT; ++i) {
    pointers[i] = PyLong_AsVoidPtr(PyTuple_GetItem(addresses, (Py_ssize_t)i));
    if (pointers[i] == NULL) {
      if (!PyErr_Occurred()) {
        PyErr_Format(PyExc_ValueError, "no address for %s", function_names[i]);
      }
      return NULL;
    }
  }
  allocfunc alloc = (allocfunc)PyType_GetSlot(type, Py_tp_alloc);
  Api* self = (Api*)alloc(type, 0);
  if (self == NULL) return NULL;
  /* Functions is a row of function pointers in the order of the names. */
  memcpy(&self->call, pointers, sizeof self->call);
  Py_INCREF(error);
  self->error = error;
  return (PyObject*)self;
}

static void api_dealloc(PyObject* object) {
  PyTypeObject* type = Py_TYPE(object);
  Py_XDECREF(((Api*)object)->error);
  ((freefunc)PyType_GetSlot(type, Py_tp_free))(object);
  Py_DECREF(type);
}

/* ---- Handle: one open list, its word objects and its result objects ------------------------- */

typedef struct {
  PyObject_HEAD
  Api* api;
  lexfind_list* list;
  size_t size;          /* lexfind_list_size */
  char scored;          /* lexfind_list_has_scores */
  PyObject** words[2];  /* [0] bytes, [1] str: an object per line, NULL until made */
  lexfind_results* pool[POOL_SIZE];
  int pooled;
  lexfind_query* queries[POOL_SIZE];
  int queries_pooled;
  PyObject* weakrefs;
} Handle;

/* A Handle for `list`, which it closes when it goes; NULL (the list closed) when none can be
 * made. */
static PyObject* new_handle(Api* api, lexfind_list* list) {
  allocfunc alloc = (allocfunc)PyType_GetSlot(HandleType, Py_tp_alloc);
  Handle* self = (Handle*)alloc(HandleType, 0);
  if (self == NULL) {
    api->call.list_close(list);
    return NULL;
  }
  Py_INCREF(api);
  self->api = api;
  self->list = list;
  self->size = api->call.list_size(list);
  self->scored = (char)(api->call.list_has_scores(list) != 0);
  return (PyObject*)self;
}

static void handle_dealloc(PyObject* object) {
  Handle* self = (Handle*)object;
  PyTypeObject* type = Py_TYPE(object);
  if (self->weakrefs != NULL) PyObject_ClearWeakRefs(object);
  for (int kind = 0; kind < 2; ++kind) {
    PyObject** words = self->words[kind];
    if (words == NULL) continue;
    self->words[kind] = NULL;
    for (size_t i = 0; i < self->size; ++i) Py_XDECREF(words[i]);
    free(words);
  }
  if (self->api != NULL) {
    while (self->pooled > 0) self->api->call.results_free(self->pool[--self->pooled]);
    while (self->queries_pooled > 0) {
      self->api->call.query_free(self->queries[--self->queries_pooled]);
    }
    if (self->list != NULL) self->api->call.list_close(self->list);
    self->list = NULL;
    Py_CLEAR(self->api);
  }
  ((freefunc)PyType_GetSlot(type, Py_tp_free))(object);
  Py_DECREF(type);
}

/* A result object for one search: one the handle kept, or a new one. NULL with an exception. */
static lexfind_results* take_results(Handle* self) {
  if (self->pooled > 0) return self->pool[--self->pooled];
  lexfind_results* results = NULL;
  int status = self->api->call.results_create(&results);
  if (status != LEXFIND_OK) {
    raise_status(self->api, status, NULL);
    return NULL;
  }
  return results;
}

static void give_back(Handle* self, lexfind_results* results) {
  if (self->pooled < POOL_SIZE) {
    self->pool[self->pooled++] = results;
  } else {
    self->api->call.results_free(results);
  }
}

/* Word `index` of `results` as a new object: str (UTF-8, bytes that are not UTF-8 as lone
 * surrogates, as the package has always decoded them) or bytes. */
static PyObject* word_object(Handle* self, lexfind_results* results, size_t index, int as_text) {
  size_t length = 0;
  const char* word = self->api->call.results_word(results, index, &length);
  if (word == NULL) word = "";
  return as_text ? PyUnicode_DecodeUTF8(word, (Py_ssize_t)length, "surrogateescape")
                 : PyBytes_FromStringAndSize(word, (Py_ssize_t)length);
}

/* A word a search listed that its line has no object for yet: its line, its length in bytes, and
 * its place in the result list. */
typedef struct {
  uint32_t line;
  uint32_t length;
  size_t index;
} Missing;

static int by_line(const void* a, const void* b) {
  const Missing* x = (const Missing*)a;
  const Missing* y = (const Missing*)b;
  if (x->length != y->length) return x->length < y->length ? -1 : 1;
  if (x->line != y->line) return x->line < y->line ? -1 : 1;
  return (x->index > y->index) - (x->index < y->index);
}

/* Makes the objects of the `count` missing words by length, then in the order of their lines, and
 * puts them into `list`: so the objects of the words of one length lie side by side in memory in
 * the order of the list, the order in which most searches list them (results come by the number
 * of letters of what matched, then alphabetically), and are read one after the other. 0, or -1
 * with an exception. */
static int make_missing(Handle* self, lexfind_results* results, int as_text, PyObject** words,
                        Missing* missing, size_t count, PyObject* list) {
  qsort(missing, count, sizeof *missing, by_line);
  for (size_t k = 0; k < count; ++k) {
    const uint32_t line = missing[k].line;
    PyObject* word = line < self->size ? words[line] : NULL;
    if (word != NULL) {
      Py_INCREF(word);  /* the same line listed twice */
    } else {
      word = word_object(self, results, missing[k].index, as_text);
      if (word == NULL) return -1;
      if (line < self->size) {
        /* Making an object runs no Python code, so no other thread can have filled the entry
         * meanwhile. */
        Py_INCREF(word);
        words[line] = word;
      }
    }
    PyList_SetItem(list, (Py_ssize_t)missing[k].index, word);
  }
  return 0;
}

/* The handle's array of objects for its lines (str when as_text, else bytes), made empty on
 * first use; NULL with MemoryError. */
static PyObject** word_array(Handle* self, int as_text) {
  if (self->words[as_text] == NULL) {
    self->words[as_text] = (PyObject**)calloc(self->size > 0 ? self->size : 1, sizeof(PyObject*));
    if (self->words[as_text] == NULL) PyErr_NoMemory();
  }
  return self->words[as_text];
}

/* The words of `results` as a list of the handle's objects for their lines, made where missing. */
static PyObject* result_list(Handle* self, lexfind_results* results, int as_text) {
  const uint32_t* lines = NULL;
  size_t count = 0;
  int status = self->api->call.results_lines(results, &lines, &count);
  if (status != LEXFIND_OK) return raise_status(self->api, status, NULL);
  PyObject* list = PyList_New((Py_ssize_t)count);
  if (list == NULL || count == 0) return list;
  PyObject** words = word_array(self, as_text);
  if (words == NULL) {
    Py_DECREF(list);
    return NULL;
  }
  const size_t size = self->size;
  Missing* missing = NULL;
  size_t missed = 0, room = 0;
  for (size_t i = 0; i < count; ++i) {
    /* A long list's words lie all over the arrays and the heap: each one costs a cache miss for
     * its entry and one for its object's reference count, unless asked for ahead. */
    if (i + 2 * AHEAD < count && lines[i + 2 * AHEAD] < size) {
      __builtin_prefetch(&words[lines[i + 2 * AHEAD]], 0);
    }
    if (i + AHEAD < count && lines[i + AHEAD] < size) {
      PyObject* ahead = words[lines[i + AHEAD]];
      if (ahead != NULL) __builtin_prefetch(ahead, 1);
    }
    const uint32_t line = lines[i];
    PyObject* word = line < size ? words[line] : NULL;
    if (word != NULL) {
      Py_INCREF(word);
      PyList_SetItem(list, (Py_ssize_t)i, word);
      continue;
    }
    /* Left empty until make_missing fills it. */
    if (missed == room) {
      room = room > 0 ? 2 * room : 64;
      Missing* more = (Missing*)realloc(missing, room * sizeof *missing);
      if (more == NULL) {
        free(missing);
        Py_DECREF(list);
        return PyErr_NoMemory();
      }
      missing = more;
    }
    missing[missed].line = line;
    size_t length = 0;
    self->api->call.results_word(results, i, &length);
    missing[missed].length = length > UINT32_MAX ? UINT32_MAX : (uint32_t)length;
    missing[missed].index = i;
    ++missed;
  }
  if (missed > 0) {
    int made = make_missing(self, results, as_text, words, missing, missed, list);
    free(missing);
    if (made < 0) {
      Py_DECREF(list);
      return NULL;
    }
  }
  return list;
}

/* Whether a search for the `size` bytes at `pattern` may take long enough to let other threads
 * run meanwhile. Releasing the GIL and taking it back costs about as much as a search that lists a
 * few words. A pattern with no "*" lists words of its own length only, at most the 72,000 of nine
 * letters of Debian's largest list, in a few hundred microseconds at worst (Python gives a thread
 * 5 ms before it lets another run), and most list a few; a pattern with a "*" can list every word
 * of the list, and a long one costs its length. */
static int takes_long(const char* pattern, Py_ssize_t size) {
  return size > 256 || memchr(pattern, '*', (size_t)size) != NULL;
}

/* The bytes of a pattern that is exactly str or exactly bytes (the package makes it so): a str
 * encoded as UTF-8, lone surrogates from surrogateescape back to their bytes, as lexfind._native's
 * ENCODING and ERRORS say. The UTF-8 of a str is kept by the str itself, so a pattern searched
 * again costs no encoding. `*owner`, when not NULL, is a new reference that holds the bytes. 0, or
 * -1 with an exception (UnicodeEncodeError for a surrogate that stands for no byte). */
static int pattern_bytes(PyObject* pattern, const char** data, Py_ssize_t* size,
                         PyObject** owner) {
  *owner = NULL;
  if (PyBytes_CheckExact(pattern)) {
    char* bytes;
    if (PyBytes_AsStringAndSize(pattern, &bytes, size) < 0) return -1;
    *data = bytes;
    return 0;
  }
  if (!PyUnicode_CheckExact(pattern)) {
    PyErr_SetString(PyExc_TypeError, "a Handle takes the pattern as str or bytes, exactly");
    return -1;
  }
  *data = PyUnicode_AsUTF8AndSize(pattern, size);
  if (*data != NULL) return 0;
  if (!PyErr_ExceptionMatches(PyExc_UnicodeEncodeError)) return -1;
  PyErr_Clear();
  *owner = PyUnicode_AsEncodedString(pattern, "utf-8", "surrogateescape");
  if (*owner == NULL) return -1;
  char* bytes;
  if (PyBytes_AsStringAndSize(*owner, &bytes, size) < 0) {
    Py_CLEAR(*owner);
    return -1;
  }
  *data = bytes;
  return 0;
}

/* Handle.find(pattern): lexfind_find on the list, and its words as a list of the handle's
 * objects: str for a str pattern, bytes for bytes. The package has checked the pattern and the
 * list's state: this is only the crossing. */
static PyObject* handle_find(PyObject* object, PyObject* pattern) {
  Handle* self = (Handle*)object;
  const char* data;
  Py_ssize_t size;
  PyObject* owner;
  if (pattern_bytes(pattern, &data, &size, &owner) < 0) return NULL;
  PyObject* found = NULL;
  lexfind_results* results = take_results(self);
  if (results != NULL) {
    /* The caller's reference keeps this handle, and so the list, alive while the GIL is let go:
     * a close() meanwhile only drops the WordList's own. */
    PyThreadState* released = takes_long(data, size) ? PyEval_SaveThread() : NULL;
    int status = self->api->call.find(self->list, data, (size_t)size, results);
    if (released != NULL) PyEval_RestoreThread(released);
    found = status == LEXFIND_OK ? result_list(self, results, PyUnicode_CheckExact(pattern))
                                 : raise_status(self->api, status, NULL);
    give_back(self, results);
  }
  Py_XDECREF(owner);
  return found;
}

/* Handle.count(pattern): lexfind_count on the list, for a pattern as find takes it. */
static PyObject* handle_count(PyObject* object, PyObject* pattern) {
  Handle* self = (Handle*)object;
  const char* data;
  Py_ssize_t size;
  PyObject* owner;
  if (pattern_bytes(pattern, &data, &size, &owner) < 0) return NULL;
  size_t count = 0;
  int status = self->api->call.count(self->list, data, (size_t)size, &count);
  Py_XDECREF(owner);
  return status == LEXFIND_OK ? PyLong_FromSize_t(count) : raise_status(self->api, status, NULL);
}

/* Handle.line(index, as_text): the word on line `index` (from 0) as the line's own object, str
 * when as_text is true, else bytes: the object every search that lists the word gives, made here
 * when none has been yet. IndexError past the end. */
static PyObject* handle_line(PyObject* object, PyObject* const* args, Py_ssize_t nargs) {
  Handle* self = (Handle*)object;
  if (nargs != 2) {
    PyErr_SetString(PyExc_TypeError, "Handle.line takes an index and as_text");
    return NULL;
  }
  const Py_ssize_t index = PyLong_AsSsize_t(args[0]);
  if (index == -1 && PyErr_Occurred()) return NULL;
  const int as_text = PyObject_IsTrue(args[1]);
  if (as_text < 0) return NULL;
  if (index < 0 || (size_t)index >= self->size) {
    PyErr_SetString(PyExc_IndexError, "no such line in the word list");
    return NULL;
  }
  PyObject** words = word_array(self, as_text);
  if (words == NULL) return NULL;
  if (words[index] == NULL) {
    size_t length = 0;
    const char* word = self->api->call.list_word(self->list, (size_t)index, &length);
    if (word == NULL) word = "";
    words[index] = as_text ? PyUnicode_DecodeUTF8(word, (Py_ssize_t)length, "surrogateescape")
                           : PyBytes_FromStringAndSize(word, (Py_ssize_t)length);
    if (words[index] == NULL) return NULL;
  }
  Py_INCREF(words[index]);
  return words[index];
}

/* ---- searches with options ------------------------------------------------------------------ */

/* A Lines handle: one lexfind_lines, and the Api whose library made it. */
typedef struct {
  PyObject_HEAD
  Api* api;
  lexfind_lines* lines;
} Lines;

/* A query tuple (lexfind._native's QUERY), read. */
typedef struct {
  int syntax;
  int has_minimum;
  int32_t minimum;
  int order;
  size_t limit;
  lexfind_lines* lines; /* NULL: none */
} QueryValues;

/* Item `index` of `tuple` as a C long; -1 with an exception. */
static int tuple_long(PyObject* tuple, Py_ssize_t index, long* value) {
  *value = PyLong_AsLong(PyTuple_GetItem(tuple, index));
  return *value == -1 && PyErr_Occurred() ? -1 : 0;
}

/* Reads a query tuple for a search of `self`'s list; 0, or -1 with an exception. */
static int read_query(Handle* self, PyObject* query, QueryValues* values) {
  if (!PyTuple_Check(query) || PyTuple_Size(query) != 6) {
    PyErr_SetString(PyExc_TypeError, "a query is a tuple of 6");
    return -1;
  }
  long syntax, has_minimum, minimum, order;
  if (tuple_long(query, 0, &syntax) < 0 || tuple_long(query, 1, &has_minimum) < 0 ||
      tuple_long(query, 2, &minimum) < 0 || tuple_long(query, 3, &order) < 0) {
    return -1;
  }
  if (minimum < INT32_MIN || minimum > INT32_MAX) {
    PyErr_SetString(PyExc_OverflowError, "a minimum score is a 32-bit int");
    return -1;
  }
  const Py_ssize_t limit = PyLong_AsSsize_t(PyTuple_GetItem(query, 4));
  if (limit == -1 && PyErr_Occurred()) return -1;
  PyObject* lines = PyTuple_GetItem(query, 5);
  values->lines = NULL;
  if (lines != Py_None) {
    if (Py_TYPE(lines) != LinesType || ((Lines*)lines)->api != self->api) {
      PyErr_SetString(PyExc_TypeError, "excluded lines of another backend or library");
      return -1;
    }
    values->lines = ((Lines*)lines)->lines;
  }
  values->syntax = (int)syntax;
  values->has_minimum = (int)has_minimum;
  values->minimum = (int32_t)minimum;
  values->order = (int)order;
  values->limit = limit < 0 ? LEXFIND_NO_LIMIT : (size_t)limit;
  return 0;
}

/* A query object set to `values`, one the handle kept or a new one; NULL with an exception. */
static lexfind_query* take_query(Handle* self, const QueryValues* values) {
  const Functions* call = &self->api->call;
  lexfind_query* query = NULL;
  if (self->queries_pooled > 0) {
    query = self->queries[--self->queries_pooled];
  } else {
    int status = call->query_create(&query);
    if (status != LEXFIND_OK) {
      raise_status(self->api, status, NULL);
      return NULL;
    }
  }
  int status = call->query_set_syntax(query, values->syntax);
  if (status == LEXFIND_OK) status = call->query_set_order(query, values->order);
  if (status == LEXFIND_OK) {
    status = call->query_set_min_score(query, values->has_minimum, values->minimum);
  }
  if (status == LEXFIND_OK) status = call->query_set_limit(query, values->limit);
  if (status == LEXFIND_OK) status = call->query_set_excluded(query, values->lines);
  if (status != LEXFIND_OK) {
    call->query_free(query);
    raise_status(self->api, status, NULL);
    return NULL;
  }
  return query;
}

/* Keeps `query` for another search, naming no lines: the set may be freed before then. */
static void give_back_query(Handle* self, lexfind_query* query) {
  self->api->call.query_set_excluded(query, NULL);
  if (self->queries_pooled < POOL_SIZE) {
    self->queries[self->queries_pooled++] = query;
  } else {
    self->api->call.query_free(query);
  }
}

/* What a search with options lists (lexfind._native's WORDS, LINES, SCORED_WORDS). */
enum { LIST_WORDS = 0, LIST_LINES = 1, LIST_SCORED_WORDS = 2 };

/* The lines of the words of `results`, as a list of ints. */
static PyObject* line_list(Handle* self, lexfind_results* results) {
  const uint32_t* lines = NULL;
  size_t count = 0;
  int status = self->api->call.results_lines(results, &lines, &count);
  if (status != LEXFIND_OK) return raise_status(self->api, status, NULL);
  PyObject* list = PyList_New((Py_ssize_t)count);
  if (list == NULL) return NULL;
  for (size_t i = 0; i < count; ++i) {
    PyObject* line = PyLong_FromUnsignedLong(lines[i]);
    if (line == NULL) {
      Py_DECREF(list);
      return NULL;
    }
    PyList_SetItem(list, (Py_ssize_t)i, line);
  }
  return list;
}

/* The words of `results` with their scores, as a list of (word, score) tuples. */
static PyObject* scored_list(Handle* self, lexfind_results* results, int as_text) {
  const int32_t* scores = NULL;
  size_t count = 0;
  int status = self->api->call.results_scores(results, &scores, &count);
  if (status != LEXFIND_OK) return raise_status(self->api, status, NULL);
  PyObject* words = result_list(self, results, as_text);
  if (words == NULL) return NULL;
  if ((size_t)PyList_Size(words) != count) {
    Py_DECREF(words);
    PyErr_SetString(PyExc_RuntimeError, "lexfind: a score for each word was not given");
    return NULL;
  }
  for (size_t i = 0; i < count; ++i) {
    PyObject* word = PyList_GetItem(words, (Py_ssize_t)i);
    PyObject* score = PyLong_FromLong(scores[i]);
    PyObject* pair = score != NULL ? PyTuple_Pack(2, word, score) : NULL;
    Py_XDECREF(score);
    if (pair == NULL) {
      Py_DECREF(words);
      return NULL;
    }
    PyList_SetItem(words, (Py_ssize_t)i, pair); /* takes the pair, lets the word go */
  }
  return words;
}

/* Runs one of the searches with a query (lexfind_search, _search_count, _letters) for
 * handle_search, handle_search_count and handle_letters: the pattern and the query read, a query
 * object set, the GIL let go for a long pattern unless the search reads excluded lines. */
typedef enum { RUN_SEARCH, RUN_COUNT, RUN_LETTERS } Run;

static int run_query(Handle* self, Run run, PyObject* pattern, PyObject* query_tuple,
                     lexfind_results* results, size_t* count) {
  const char* data;
  Py_ssize_t size;
  PyObject* owner;
  QueryValues values;
  if (read_query(self, query_tuple, &values) < 0) return -1;
  if (pattern_bytes(pattern, &data, &size, &owner) < 0) return -1;
  lexfind_query* query = take_query(self, &values);
  if (query == NULL) {
    Py_XDECREF(owner);
    return -1;
  }
  const Functions* call = &self->api->call;
  size_t offset = 0;
  int status;
  PyThreadState* released =
      run != RUN_LETTERS && values.lines == NULL && takes_long(data, size) ? PyEval_SaveThread()
                                                                           : NULL;
  switch (run) {
    case RUN_SEARCH:
      status = call->search(self->list, data, (size_t)size, query, results, &offset);
      break;
    case RUN_COUNT:
      status = call->search_count(self->list, data, (size_t)size, query, count, &offset);
      break;
    default:
      status = call->letters(self->list, data, (size_t)size, query, results, &offset);
      break;
  }
  if (released != NULL) PyEval_RestoreThread(released);
  give_back_query(self, query);
  Py_XDECREF(owner);
  if (status != LEXFIND_OK) {
    raise_detailed(self->api, status, NULL, offset, pattern);
    return -1;
  }
  return 0;
}

/* Handle.search(pattern, query, what): lexfind_search with the query's options; its words (of
 * the pattern's type, the handle's objects as find gives them), their lines, or (word, score)
 * pairs. */
static PyObject* handle_search(PyObject* object, PyObject* const* args, Py_ssize_t nargs) {
  Handle* self = (Handle*)object;
  if (nargs != 3) {
    PyErr_SetString(PyExc_TypeError, "Handle.search takes a pattern, a query and what to list");
    return NULL;
  }
  const long what = PyLong_AsLong(args[2]);
  if (what == -1 && PyErr_Occurred()) return NULL;
  lexfind_results* results = take_results(self);
  if (results == NULL) return NULL;
  PyObject* found = NULL;
  if (run_query(self, RUN_SEARCH, args[0], args[1], results, NULL) == 0) {
    const int as_text = PyUnicode_CheckExact(args[0]);
    found = what == LIST_LINES          ? line_list(self, results)
            : what == LIST_SCORED_WORDS ? scored_list(self, results, as_text)
                                        : result_list(self, results, as_text);
  }
  give_back(self, results);
  return found;
}

/* Handle.search_count(pattern, query): lexfind_search_count. */
static PyObject* handle_search_count(PyObject* object, PyObject* const* args, Py_ssize_t nargs) {
  Handle* self = (Handle*)object;
  if (nargs != 2) {
    PyErr_SetString(PyExc_TypeError, "Handle.search_count takes a pattern and a query");
    return NULL;
  }
  size_t count = 0;
  if (run_query(self, RUN_COUNT, args[0], args[1], NULL, &count) < 0) return NULL;
  return PyLong_FromSize_t(count);
}

/* Handle.letters(pattern, query): lexfind_letters, as (counts, total), counts a list of a list of
 * 26 ints per position. */
static PyObject* handle_letters(PyObject* object, PyObject* const* args, Py_ssize_t nargs) {
  Handle* self = (Handle*)object;
  if (nargs != 2) {
    PyErr_SetString(PyExc_TypeError, "Handle.letters takes a pattern and a query");
    return NULL;
  }
  lexfind_results* results = take_results(self);
  if (results == NULL) return NULL;
  PyObject* answer = NULL;
  if (run_query(self, RUN_LETTERS, args[0], args[1], results, NULL) == 0) {
    const uint32_t* counts = NULL;
    size_t positions = 0, total = 0;
    int status = self->api->call.results_letters(results, &counts, &positions, &total);
    PyObject* rows = status == LEXFIND_OK ? PyList_New((Py_ssize_t)positions)
                                          : raise_status(self->api, status, NULL);
    for (size_t p = 0; rows != NULL && p < positions; ++p) {
      PyObject* row = PyList_New(26);
      for (Py_ssize_t x = 0; row != NULL && x < 26; ++x) {
        PyObject* number = PyLong_FromUnsignedLong(counts[p * 26 + (size_t)x]);
        if (number == NULL) Py_CLEAR(row);
        else PyList_SetItem(row, x, number);
      }
      if (row == NULL) Py_CLEAR(rows);
      else PyList_SetItem(rows, (Py_ssize_t)p, row);
    }
    if (rows != NULL) {
      PyObject* all = PyLong_FromSize_t(total);
      if (all != NULL) answer = PyTuple_Pack(2, rows, all);
      Py_XDECREF(all);
      Py_DECREF(rows);
    }
  }
  give_back(self, results);
  return answer;
}

/* Handle.score(line): lexfind_list_score of a line below size. */
static PyObject* handle_score(PyObject* object, PyObject* line_object) {
  Handle* self = (Handle*)object;
  const size_t line = PyLong_AsSize_t(line_object);
  if (line == (size_t)-1 && PyErr_Occurred()) return NULL;
  int32_t score = 0;
  int status = self->api->call.list_score(self->list, line, &score);
  return status == LEXFIND_OK ? PyLong_FromLong(score) : raise_status(self->api, status, NULL);
}

/* Handle.make_strings(): the str of every line the handle has none for, made now, by length and
 * then by line, as make_missing makes a search's. */
static PyObject* handle_make_strings(PyObject* object, PyObject* unused) {
  (void)unused;
  Handle* self = (Handle*)object;
  PyObject** words = word_array(self, 1);
  if (words == NULL) return NULL;
  Missing* missing = (Missing*)malloc((self->size > 0 ? self->size : 1) * sizeof *missing);
  if (missing == NULL) return PyErr_NoMemory();
  size_t missed = 0;
  for (size_t line = 0; line < self->size; ++line) {
    if (words[line] != NULL) continue;
    size_t length = 0;
    self->api->call.list_word(self->list, line, &length);
    missing[missed].line = (uint32_t)line;
    missing[missed].length = length > UINT32_MAX ? UINT32_MAX : (uint32_t)length;
    missing[missed].index = line;
    ++missed;
  }
  qsort(missing, missed, sizeof *missing, by_line);
  for (size_t k = 0; k < missed; ++k) {
    const size_t line = missing[k].line;
    size_t length = 0;
    const char* word = self->api->call.list_word(self->list, line, &length);
    if (word == NULL) word = "";
    words[line] = PyUnicode_DecodeUTF8(word, (Py_ssize_t)length, "surrogateescape");
    if (words[line] == NULL) {
      free(missing);
      return NULL;
    }
  }
  free(missing);
  Py_RETURN_NONE;
}

static PyMethodDef handle_methods[] = {
    {"find", handle_find, METH_O,
     "find(pattern): the words of the pattern (str or bytes), of the pattern's type."},
    {"count", handle_count, METH_O, "count(pattern): how many words find(pattern) would list."},
    {"line", (PyCFunction)(void (*)(void))handle_line, METH_FASTCALL,
     "line(index, as_text): the word on line index, str when as_text, else bytes."},
    {"search", (PyCFunction)(void (*)(void))handle_search, METH_FASTCALL,
     "search(pattern, query, what): lexfind_search; its words, lines or (word, score) pairs."},
    {"search_count", (PyCFunction)(void (*)(void))handle_search_count, METH_FASTCALL,
     "search_count(pattern, query): how many words search would list."},
    {"letters", (PyCFunction)(void (*)(void))handle_letters, METH_FASTCALL,
     "letters(pattern, query): (counts, total), the letters that fit the pattern."},
    {"score", handle_score, METH_O, "score(line): the score of the word on that line."},
    {"make_strings", handle_make_strings, METH_NOARGS,
     "make_strings(): the str of every line, made now."},
    {NULL, NULL, 0, NULL},
};

static PyMemberDef handle_members[] = {
    {"size", T_PYSSIZET, offsetof(Handle, size), READONLY, "lexfind_list_size of the list."},
    {"scored", T_BOOL, offsetof(Handle, scored), READONLY,
     "lexfind_list_has_scores of the list."},
    {"__weaklistoffset__", T_PYSSIZET, offsetof(Handle, weakrefs), READONLY, NULL},
    {NULL, 0, 0, 0, NULL},
};

static PyType_Slot handle_slots[] = {
    {Py_tp_doc, "An open word list of the library, closed when the last reference to it goes."},
    {Py_tp_dealloc, (void*)handle_dealloc},
    {Py_tp_methods, handle_methods},
    {Py_tp_members, handle_members},
    {0, NULL},
};

static PyType_Spec handle_type_def = {
    "lexfind._speedups.Handle", sizeof(Handle), 0,
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION, handle_slots};

/* Api.open(path, filename): a Handle for the file at `path` (bytes without a NUL); a failure
 * raises error(status, filename). */
static PyObject* api_open(PyObject* object, PyObject* const* args, Py_ssize_t nargs) {
  Api* api = (Api*)object;
  if (nargs != 2 || !PyBytes_Check(args[0])) {
    PyErr_SetString(PyExc_TypeError, "Api.open takes the path as bytes and the filename");
    return NULL;
  }
  const char* path = PyBytes_AsString(args[0]);
  if (path == NULL) return NULL;
  lexfind_list* list = NULL;
  int status;
  Py_BEGIN_ALLOW_THREADS
  status = api->call.list_open(path, &list);
  Py_END_ALLOW_THREADS
  if (status != LEXFIND_OK) return raise_status(api, status, args[1]);
  return new_handle(api, list);
}

/* Api.from_bytes(data): a Handle for the list whose bytes are `data` (bytes). */
static PyObject* api_from_bytes(PyObject* object, PyObject* data) {
  Api* api = (Api*)object;
  char* bytes;
  Py_ssize_t size;
  if (!PyBytes_Check(data)) {
    PyErr_SetString(PyExc_TypeError, "Api.from_bytes takes bytes");
    return NULL;
  }
  if (PyBytes_AsStringAndSize(data, &bytes, &size) < 0) return NULL;
  lexfind_list* list = NULL;
  int status;
  Py_BEGIN_ALLOW_THREADS
  status = api->call.list_from_bytes(bytes, (size_t)size, &list);
  Py_END_ALLOW_THREADS
  if (status != LEXFIND_OK) return raise_status(api, status, NULL);
  return new_handle(api, list);
}

/* The options, separator and default score of open_with and from_bytes_with, from `args`. */
static int open_options(PyObject* const* args, unsigned* options, int* separator,
                        int32_t* default_score) {
  const unsigned long flags = PyLong_AsUnsignedLong(args[0]);
  if (flags == (unsigned long)-1 && PyErr_Occurred()) return -1;
  const long byte = PyLong_AsLong(args[1]);
  if (byte == -1 && PyErr_Occurred()) return -1;
  const long score = PyLong_AsLong(args[2]);
  if (score == -1 && PyErr_Occurred()) return -1;
  if (flags > UINT_MAX || byte < INT_MIN || byte > INT_MAX || score < INT32_MIN ||
      score > INT32_MAX) {
    PyErr_SetString(PyExc_OverflowError, "an open option out of range");
    return -1;
  }
  *options = (unsigned)flags;
  *separator = (int)byte;
  *default_score = (int32_t)score;
  return 0;
}

/* Api.open_with(path, filename, options, separator, default_score): open with
 * lexfind_list_open_with; a failure raises error(status, filename, line). */
static PyObject* api_open_with(PyObject* object, PyObject* const* args, Py_ssize_t nargs) {
  Api* api = (Api*)object;
  if (nargs != 5 || !PyBytes_Check(args[0])) {
    PyErr_SetString(PyExc_TypeError,
                    "Api.open_with takes the path as bytes, the filename and three options");
    return NULL;
  }
  unsigned options;
  int separator;
  int32_t default_score;
  if (open_options(args + 2, &options, &separator, &default_score) < 0) return NULL;
  const char* path = PyBytes_AsString(args[0]);
  if (path == NULL) return NULL;
  lexfind_list* list = NULL;
  size_t line = 0;
  int status;
  Py_BEGIN_ALLOW_THREADS
  status = api->call.list_open_with(path, options, separator, default_score, &list, &line);
  Py_END_ALLOW_THREADS
  if (status != LEXFIND_OK) return raise_detailed(api, status, args[1], line, NULL);
  return new_handle(api, list);
}

/* Api.from_bytes_with(data, options, separator, default_score). */
static PyObject* api_from_bytes_with(PyObject* object, PyObject* const* args, Py_ssize_t nargs) {
  Api* api = (Api*)object;
  if (nargs != 4 || !PyBytes_Check(args[0])) {
    PyErr_SetString(PyExc_TypeError, "Api.from_bytes_with takes bytes and three options");
    return NULL;
  }
  unsigned options;
  int separator;
  int32_t default_score;
  if (open_options(args + 1, &options, &separator, &default_score) < 0) return NULL;
  char* bytes;
  Py_ssize_t size;
  if (PyBytes_AsStringAndSize(args[0], &bytes, &size) < 0) return NULL;
  lexfind_list* list = NULL;
  size_t line = 0;
  int status;
  Py_BEGIN_ALLOW_THREADS
  status = api->call.list_from_bytes_with(bytes, (size_t)size, options, separator, default_score,
                                          &list, &line);
  Py_END_ALLOW_THREADS
  if (status != LEXFIND_OK) return raise_detailed(api, status, NULL, line, NULL);
  return new_handle(api, list);
}

/* Api.lines(): a new, empty Lines handle. */
static PyObject* api_lines(PyObject* object, PyObject* unused) {
  (void)unused;
  Api* api = (Api*)object;
  lexfind_lines* lines = NULL;
  int status = api->call.lines_create(&lines);
  if (status != LEXFIND_OK) return raise_status(api, status, NULL);
  allocfunc alloc = (allocfunc)PyType_GetSlot(LinesType, Py_tp_alloc);
  Lines* self = (Lines*)alloc(LinesType, 0);
  if (self == NULL) {
    api->call.lines_free(lines);
    return NULL;
  }
  Py_INCREF(api);
  self->api = api;
  self->lines = lines;
  return (PyObject*)self;
}

static void lines_dealloc(PyObject* object) {
  Lines* self = (Lines*)object;
  PyTypeObject* type = Py_TYPE(object);
  if (self->api != NULL) {
    self->api->call.lines_free(self->lines);
    Py_CLEAR(self->api);
  }
  ((freefunc)PyType_GetSlot(type, Py_tp_free))(object);
  Py_DECREF(type);
}

/* Lines.add(line) and Lines.remove(line): lexfind_lines_add and _remove, under the GIL. */
static PyObject* lines_change(Lines* self, PyObject* line_object,
                              int (*change)(lexfind_lines*, size_t)) {
  const size_t line = PyLong_AsSize_t(line_object);
  if (line == (size_t)-1 && PyErr_Occurred()) return NULL;
  int status = change(self->lines, line);
  if (status != LEXFIND_OK) return raise_status(self->api, status, NULL);
  Py_RETURN_NONE;
}

static PyObject* lines_add(PyObject* object, PyObject* line) {
  return lines_change((Lines*)object, line, ((Lines*)object)->api->call.lines_add);
}

static PyObject* lines_remove(PyObject* object, PyObject* line) {
  return lines_change((Lines*)object, line, ((Lines*)object)->api->call.lines_remove);
}

static PyObject* lines_clear(PyObject* object, PyObject* unused) {
  (void)unused;
  Lines* self = (Lines*)object;
  int status = self->api->call.lines_clear(self->lines);
  if (status != LEXFIND_OK) return raise_status(self->api, status, NULL);
  Py_RETURN_NONE;
}

static PyMethodDef lines_methods[] = {
    {"add", lines_add, METH_O, "add(line): lexfind_lines_add."},
    {"remove", lines_remove, METH_O, "remove(line): lexfind_lines_remove."},
    {"clear", lines_clear, METH_NOARGS, "clear(): lexfind_lines_clear."},
    {NULL, NULL, 0, NULL},
};

static PyType_Slot lines_slots[] = {
    {Py_tp_doc, "A set of lines for searches to leave out, freed when the last reference goes."},
    {Py_tp_dealloc, (void*)lines_dealloc},
    {Py_tp_methods, lines_methods},
    {0, NULL},
};

static PyType_Spec lines_type_def = {
    "lexfind._speedups.Lines", sizeof(Lines), 0,
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION, lines_slots};

static PyMethodDef api_methods[] = {
    {"open", (PyCFunction)(void (*)(void))api_open, METH_FASTCALL,
     "open(path, filename): a Handle for the file at path (bytes)."},
    {"from_bytes", api_from_bytes, METH_O,
     "from_bytes(data): a Handle for the list whose bytes are data (bytes)."},
    {"open_with", (PyCFunction)(void (*)(void))api_open_with, METH_FASTCALL,
     "open_with(path, filename, options, separator, default_score): open with options."},
    {"from_bytes_with", (PyCFunction)(void (*)(void))api_from_bytes_with, METH_FASTCALL,
     "from_bytes_with(data, options, separator, default_score): from_bytes with options."},
    {"lines", api_lines, METH_NOARGS, "lines(): a new, empty set of lines to leave out."},
    {NULL, NULL, 0, NULL},
};

static PyType_Slot api_slots[] = {
    {Py_tp_doc, "Api(addresses, error): the library's functions, at the addresses of the "
                "functions FUNCTIONS names, in that order; error(status[, filename]) gives "
                "the exception for a status."},
    {Py_tp_new, (void*)api_new},
    {Py_tp_dealloc, (void*)api_dealloc},
    {Py_tp_methods, api_methods},
    {0, NULL},
};

static PyType_Spec api_type_def = {"lexfind._speedups.Api", sizeof(Api), 0, Py_TPFLAGS_DEFAULT,
                               api_slots};

/* ---- the module ----------------------------------------------------------------------------- */

static struct PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT, "lexfind._speedups",
    "The compiled backend of lexfind.WordList: the crossing into the library and the words'\n"
    "objects, on the library that lexfind._native loads.", -1, NULL,
    NULL, NULL, NULL, NULL};

static int add_type(PyObject* module, PyType_Spec* def, PyTypeObject** type) {
  *type = (PyTypeObject*)PyType_FromSpec(def);
  if (*type == NULL) return -1;
  const char* name = strrchr(def->name, '.') + 1;
  Py_INCREF(*type);
  if (PyModule_AddObject(module, name, (PyObject*)*type) < 0) {
    Py_DECREF(*type);
    return -1;
  }
  return 0;
}

PyMODINIT_FUNC PyInit__speedups(void) {
  PyObject* module = PyModule_Create(&module_def);
  if (module == NULL) return NULL;
  PyObject* names = PyTuple_New((Py_ssize_t)FUNCTION_COUNT);
  if (names == NULL) goto fail;
  for (size_t i = 0; i < FUNCTION_COUNT; ++i) {
    PyObject* name = PyUnicode_FromString(function_names[i]);
    if (name == NULL || PyTuple_SetItem(names, (Py_ssize_t)i, name) < 0) {
      Py_DECREF(names);
      goto fail;
    }
  }
  if (PyModule_AddObject(module, "FUNCTIONS", names) < 0) {
    Py_DECREF(names);
    goto fail;
  }
  if (add_type(module, &api_type_def, &ApiType) < 0 ||
      add_type(module, &handle_type_def, &HandleType) < 0 ||
      add_type(module, &lines_type_def, &LinesType) < 0) {
    goto fail;
  }
  return module;
fail:
  Py_DECREF(module);
  return NULL;
}

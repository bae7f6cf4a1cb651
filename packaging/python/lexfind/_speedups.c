/* lexfind._speedups: the compiled backend of lexfind.WordList, for CPython 3.10 and later (the
 * stable ABI, abi3: one build serves every such CPython of a platform). lexfind/_native.py uses it
 * when it can be imported and LEXFIND_CTYPES is not set; otherwise its ctypes backend does the
 * same, with the same results.
 *
 * What is here and what is not. WordList's find, count and len are written once, in
 * lexfind/__init__.py: they check the pattern, encode it and pick str or bytes, and ask the list's
 * handle. A backend gives the handles: Api.open and Api.from_bytes make them, and a Handle has
 * find(pattern), count(pattern) (a pattern exactly str or bytes, which the backend encodes as it
 * crosses) and size. This module is that backend for the one thing that costs in Python: making
 * each word's object from the C results, which it does once per line of a list (below), where
 * ctypes would make them anew for each search.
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
 * Threads and closing. A WordList holds its Handle in _handle; close() drops that reference. A
 * search holds a reference of its own for as long as it runs, and releases the GIL around
 * lexfind_find (but for the short patterns that take a few microseconds at most, see
 * takes_long), whose list does not change and whose result object is the search's own. So a list
 * closed during a search in another thread is freed when that search returns. lexfind_count runs
 * with the GIL held: it takes microseconds at most. Each Handle keeps a few result objects for its
 * searches to reuse (taken and given back under the GIL), which keeps the memory of a long result
 * list ready for the next one.
 */
#define PY_SSIZE_T_CLEAN
#define Py_LIMITED_API 0x030A0000
#include <Python.h>
#include <structmember.h>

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
} Functions;

static const char* const function_names[] = {
    "lexfind_list_open",      "lexfind_list_from_bytes", "lexfind_list_size",
    "lexfind_list_close",     "lexfind_results_create",  "lexfind_results_free",
    "lexfind_find",           "lexfind_count",           "lexfind_results_lines",
    "lexfind_results_word",   "lexfind_list_word",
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

/* ---- Api: one loaded library ---------------------------------------------------------------- */

typedef struct {
  PyObject_HEAD
  Functions call;
  PyObject* error; /* error(status) or error(status, filename): the exception for a status */
} Api;

/* Raises the exception api->error gives for `status`; NULL. */
static PyObject* raise_status(Api* api, int status, PyObject* filename) {
  PyObject* error = filename != NULL
                        ? PyObject_CallFunction(api->error, "iO", status, filename)
                        : PyObject_CallFunction(api->error, "i", status);
  if (error != NULL) {
    PyErr_SetObject((PyObject*)Py_TYPE(error), error);
    Py_DECREF(error);
  }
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
  PyObject** words[2];  /* [0] bytes, [1] str: an object per line, NULL until made */
  lexfind_results* pool[POOL_SIZE];
  int pooled;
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

static PyMethodDef handle_methods[] = {
    {"find", handle_find, METH_O,
     "find(pattern): the words of the pattern (str or bytes), of the pattern's type."},
    {"count", handle_count, METH_O, "count(pattern): how many words find(pattern) would list."},
    {"line", (PyCFunction)(void (*)(void))handle_line, METH_FASTCALL,
     "line(index, as_text): the word on line index, str when as_text, else bytes."},
    {NULL, NULL, 0, NULL},
};

static PyMemberDef handle_members[] = {
    {"size", T_PYSSIZET, offsetof(Handle, size), READONLY, "lexfind_list_size of the list."},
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

static PyMethodDef api_methods[] = {
    {"open", (PyCFunction)(void (*)(void))api_open, METH_FASTCALL,
     "open(path, filename): a Handle for the file at path (bytes)."},
    {"from_bytes", api_from_bytes, METH_O,
     "from_bytes(data): a Handle for the list whose bytes are data (bytes)."},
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
      add_type(module, &handle_type_def, &HandleType) < 0) {
    goto fail;
  }
  return module;
fail:
  Py_DECREF(module);
  return NULL;
}

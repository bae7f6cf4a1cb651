/* lexfind_lua.c: the Lua module lexfind (require("lexfind")), on the handle-based interface of
 * include/lexfind_api.h. One source for Lua 5.1 to 5.4 and LuaJIT.
 *
 *   local lexfind = require("lexfind")
 *   local list = assert(lexfind.open("/usr/share/dict/words"))
 *   for _, word in ipairs(list:find("c%t")) do print(word) end
 *   print(list:count("*ing"), #list)
 *   list:close()
 *
 * A word list is a full userdata holding one lexfind_list*; its __gc (and __close on 5.4) closes
 * it, and close() may be called any number of times. Every other method of a closed list raises.
 *
 * Each search fills a result object of its own, copies its words into Lua strings inside a
 * protected call, and frees it: a memory error of Lua's in the middle of the copy cannot leak the
 * object, and a finalizer that searches the same list while the copy allocates cannot refill it
 * under the copy's pointers. No Lua error crosses a C++ frame: the library raises nothing, and
 * every error is raised here, in C.
 */
#include <limits.h>
#include <string.h>

#include "lua.h"
#include "lauxlib.h"

#include "lexfind_api.h"

#define LIST_TYPE "lexfind.list"

/* The two functions of 5.2's that 5.1 lacks. LuaJIT 2.1 has them and 2.0 does not, while both
 * say 501: the shims go by the version number and take names of their own. */
#if LUA_VERSION_NUM < 502
static void compat_setfuncs(lua_State* L, const luaL_Reg* functions) {
  luaL_register(L, NULL, functions);
}
static void compat_setmetatable(lua_State* L, const char* name) {
  luaL_getmetatable(L, name);
  lua_setmetatable(L, -2);
}
#else
static void compat_setfuncs(lua_State* L, const luaL_Reg* functions) {
  luaL_setfuncs(L, functions, 0);
}
static void compat_setmetatable(lua_State* L, const char* name) {
  luaL_setmetatable(L, name);
}
#endif

typedef struct {
  lexfind_list* list;      /* NULL once closed */
  lexfind_results* spare;  /* a result object kept for the next search, or NULL */
} word_list;

/* Raises for a status that only running out of memory gives (every handle passed is checked
 * here first, so LEXFIND_ERROR_ARGUMENT would be a fault of this module's). */
static int raise_status(lua_State* L, int status) {
  return luaL_error(L, "lexfind: %s", lexfind_status_text(status));
}

static word_list* check_any(lua_State* L) {
  return (word_list*)luaL_checkudata(L, 1, LIST_TYPE);
}

static word_list* check_open(lua_State* L) {
  word_list* self = check_any(L);
  if (self->list == NULL) luaL_error(L, "lexfind: the word list is closed");
  return self;
}

/* Pushes a new word list for the outcome of an open: the list, or nil and the reason (with
 * `path` in front when there is one). The userdata is made before the list is opened (by the
 * caller, at index `slot`), so that nothing can fail between the open and the list having an
 * owner whose __gc closes it. */
static int push_opened(lua_State* L, int slot, int status, lexfind_list* list, const char* path) {
  if (status == LEXFIND_OK) {
    ((word_list*)lua_touserdata(L, slot))->list = list;
    lua_pushvalue(L, slot);
    return 1;
  }
  if (status == LEXFIND_ERROR_MEMORY) return raise_status(L, status);
  lua_pushnil(L);
  if (path != NULL) {
    lua_pushfstring(L, "%s: %s", path, lexfind_status_text(status));
  } else {
    lua_pushstring(L, lexfind_status_text(status));
  }
  return 2;
}

static word_list* new_word_list(lua_State* L) {
  word_list* self = (word_list*)lua_newuserdata(L, sizeof(word_list));
  self->list = NULL;
  self->spare = NULL;
  compat_setmetatable(L, LIST_TYPE);
  return self;
}

/* lexfind.open(path): a word list, or nil and "path: reason". */
static int l_open(lua_State* L) {
  size_t length;
  const char* path = luaL_checklstring(L, 1, &length);
  lexfind_list* list = NULL;
  int status;
  /* The library takes a NUL-terminated path: one cut short by a NUL byte would open another
   * file. */
  if (strlen(path) != length) return luaL_argerror(L, 1, "path contains a NUL byte");
  new_word_list(L);
  status = lexfind_list_open(path, &list);
  return push_opened(L, lua_gettop(L), status, list, path);
}

/* lexfind.from_string(bytes): the word list those bytes are, or nil and the reason. */
static int l_from_string(lua_State* L) {
  size_t size;
  const char* bytes = luaL_checklstring(L, 1, &size);
  lexfind_list* list = NULL;
  int status;
  new_word_list(L);
  status = lexfind_list_from_bytes(bytes, size, &list);
  return push_opened(L, lua_gettop(L), status, list, NULL);
}

/* What the protected copy of one search is handed, through a light userdata. */
typedef struct {
  lexfind_results* results;
  int status; /* of lexfind_results_text, when it fails */
} copy_job;

/* Copies the words of job->results into a new sequence of strings, run under lua_pcall. */
static int copy_results(lua_State* L) {
  copy_job* job = (copy_job*)lua_touserdata(L, 1);
  const char* text = NULL;
  const size_t* offsets = NULL;
  size_t count = 0;
  size_t i;
  job->status = lexfind_results_text(job->results, &text, &offsets, &count);
  if (job->status != LEXFIND_OK) return 0;
  /* lua_rawseti takes an int index before 5.3. */
  if (count > (size_t)INT_MAX) return luaL_error(L, "lexfind: too many results for a table");
  lua_createtable(L, (int)count, 0);
  for (i = 0; i < count; ++i) {
    /* The offsets give each word's length, a NUL byte of its own included. */
    lua_pushlstring(L, text + offsets[i], offsets[i + 1] - offsets[i] - 1);
    lua_rawseti(L, -2, (int)(i + 1));
  }
  return 1;
}

/* list:find(pattern): the words the pattern lists, in order, as a sequence of strings. */
static int l_find(lua_State* L) {
  word_list* self = check_open(L);
  size_t length;
  const char* pattern = luaL_checklstring(L, 2, &length);
  copy_job job;
  int status, failed = 0;
  /* Everything that may raise comes before the result object is taken or inside the protected
   * call, which keeps the pattern (argument 2) anchored on the stack throughout. */
  lua_pushcfunction(L, copy_results);
  lua_pushlightuserdata(L, &job);
  /* The list's spare result object, taken while this search has it: a search that a finalizer
   * runs meanwhile makes one of its own. */
  job.results = self->spare;
  self->spare = NULL;
  if (job.results == NULL) {
    status = lexfind_results_create(&job.results);
    if (status != LEXFIND_OK) return raise_status(L, status);
  }
  status = lexfind_find(self->list, pattern, length, job.results);
  if (status == LEXFIND_OK) {
    job.status = LEXFIND_OK;
    failed = lua_pcall(L, 1, 1, 0);
  }
  /* Kept for the next search if the list is still open and keeps none, else freed. */
  if (self->list != NULL && self->spare == NULL) {
    self->spare = job.results;
  } else {
    lexfind_results_free(job.results);
  }
  if (status != LEXFIND_OK) return raise_status(L, status);
  if (failed) return lua_error(L); /* the error object is on top */
  if (job.status != LEXFIND_OK) return raise_status(L, job.status);
  return 1;
}

/* list:count(pattern): how many words find would list. */
static int l_count(lua_State* L) {
  lexfind_list* list = check_open(L)->list;
  size_t length;
  const char* pattern = luaL_checklstring(L, 2, &length);
  size_t count = 0;
  int status = lexfind_count(list, pattern, length, &count);
  if (status != LEXFIND_OK) return raise_status(L, status);
  lua_pushinteger(L, (lua_Integer)count);
  return 1;
}

/* list:size() and #list: the number of words (lines). */
static int l_size(lua_State* L) {
  lua_pushinteger(L, (lua_Integer)lexfind_list_size(check_open(L)->list));
  return 1;
}

/* list:close(), __gc and __close: frees the list once; later calls do nothing. */
static int l_close(lua_State* L) {
  word_list* self = check_any(L);
  lexfind_list* list = self->list;
  lexfind_results* spare = self->spare;
  self->list = NULL;
  self->spare = NULL;
  lexfind_results_free(spare);
  lexfind_list_close(list);
  return 0;
}

static int l_tostring(lua_State* L) {
  word_list* self = check_any(L);
  if (self->list == NULL) {
    lua_pushliteral(L, "lexfind.list (closed)");
  } else {
    lua_pushfstring(L, "lexfind.list (%p)", (void*)self);
  }
  return 1;
}

static const luaL_Reg list_methods[] = {
  {"find", l_find},
  {"count", l_count},
  {"size", l_size},
  {"close", l_close},
  {NULL, NULL}
};

static const luaL_Reg list_metamethods[] = {
  {"__len", l_size},
  {"__gc", l_close},
  {"__close", l_close}, /* 5.4's to-be-closed variables; a plain field before */
  {"__tostring", l_tostring},
  {NULL, NULL}
};

static const luaL_Reg module_functions[] = {
  {"open", l_open},
  {"from_string", l_from_string},
  {NULL, NULL}
};

/* The module's one export (packaging/lua/lexfind_lua.map hides the library built into it). */
#if defined(__GNUC__)
__attribute__((visibility("default")))
#endif
int luaopen_lexfind(lua_State* L) {
  luaL_newmetatable(L, LIST_TYPE);
  compat_setfuncs(L, list_metamethods);
  lua_newtable(L);
  compat_setfuncs(L, list_methods);
  lua_setfield(L, -2, "__index");
  /* getmetatable(list) gives the type's name instead of the table: Lua code cannot change the
   * methods (or __gc) of every list through one of them. */
  lua_pushliteral(L, LIST_TYPE);
  lua_setfield(L, -2, "__metatable");
  lua_pop(L, 1);

  lua_newtable(L);
  compat_setfuncs(L, module_functions);
  lua_pushstring(L, lexfind_version());
  lua_setfield(L, -2, "version");
  return 1;
}

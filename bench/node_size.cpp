// The sizes of TrieNode and WordRef on the target this is compiled for. scripts/bench compiles
// it for x86-64 and with -m32, and reads the sizes of the two arrays below from the object file
// (nm -S), so a 32-bit target need not be able to run here.
#include "index/suffix_trie.h"

extern "C" {
char lexfind_node_size_probe[sizeof(lexfind::TrieNode)];
char lexfind_ref_size_probe[sizeof(lexfind::WordRef)];
}

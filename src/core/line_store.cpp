// Storage of line records: each line and its text in one piece, carved in
// order out of large blocks. Reading a file of 100,000 lines costs a few dozen
// allocations instead of 200,000, and no allocator overhead per line; a block
// goes back to the system once the last line in it is freed.
#include "core/core.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

namespace qv {

namespace {

constexpr size_t BLOCK_SIZE = 256 * 1024;  // a shared block
#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every line has a block of its own, so that a write
// past the end of a line's text is caught.
constexpr size_t OWN_BLOCK_OVER = 0;
#else
constexpr size_t OWN_BLOCK_OVER = BLOCK_SIZE / 8;  // larger lines get a block of their own
#endif
constexpr size_t ALIGN = 16;

struct block {
  char* base;
  size_t size;
  size_t used;  // bytes carved so far
  size_t live;  // lines in it not yet freed
};

std::vector<block> blocks;  // ordered by base address
char* current = nullptr;    // base of the block new lines are carved from

std::vector<block>::iterator find_block(const char* p) {
  auto it = std::upper_bound(blocks.begin(), blocks.end(), p,
                             [](const char* q, const block& b) { return q < b.base; });
  if (it == blocks.begin()) return blocks.end();
  --it;
  return p < it->base + it->size ? it : blocks.end();
}

// A new block of size bytes in the list; null when memory is out.
block* add_block(size_t size) {
  char* base = static_cast<char*>(std::malloc(size));
  if (base == nullptr) return nullptr;
  try {
    auto it = std::upper_bound(blocks.begin(), blocks.end(), base,
                               [](const char* q, const block& b) { return q < b.base; });
    it = blocks.insert(it, block{base, size, 0, 0});
    return &*it;
  } catch (const std::bad_alloc&) {
    std::free(base);
    return nullptr;
  }
}

}  // namespace

line* line_store_alloc(int size) {
  size_t bytes = sizeof(line) + static_cast<size_t>(size);
  if (OWN_BLOCK_OVER != 0) bytes = (bytes + ALIGN - 1) / ALIGN * ALIGN;
  block* b = nullptr;
  if (bytes > OWN_BLOCK_OVER) {
    b = add_block(bytes);
  } else {
    auto it = current == nullptr ? blocks.end() : find_block(current);
    if (it != blocks.end() && it->size - it->used >= bytes) {
      b = &*it;
    } else {
      b = add_block(BLOCK_SIZE);
      if (b != nullptr) current = b->base;
    }
  }
  if (b == nullptr) return nullptr;
  char* p = b->base + b->used;
  b->used += bytes;
  ++b->live;
  line* lp = new (p) line{};
  lp->size = size;
  lp->text = p + sizeof(line);
  return lp;
}

bool line_store_free(line* lp) {
  auto it = find_block(reinterpret_cast<const char*>(lp));
  if (it == blocks.end()) return false;
  if (--it->live != 0) return true;
  if (it->base == current) {
    it->used = 0;  // the block lines are carved from starts again
    return true;
  }
  std::free(it->base);
  blocks.erase(it);
  return true;
}

}  // namespace qv

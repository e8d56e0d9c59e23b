// Storage of line records: each line and its text in one piece, carved in
// order out of large blocks. Reading a file of 100,000 lines costs a few dozen
// allocations instead of 200,000, and no allocator overhead per line; a block
// goes back to the system once the last line in it is freed.
#include "core/core.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

namespace qv {

namespace {

constexpr size_t BLOCK_SIZE = 64 * 1024;  // a shared block
#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every line has a block of its own, so that a write
// past the end of a line's text is caught.
constexpr size_t OWN_BLOCK_OVER = 0;
#else
constexpr size_t OWN_BLOCK_OVER = BLOCK_SIZE / 8;  // larger lines get a block of their own
#endif
constexpr size_t ALIGN = alignof(line);  // records follow each other without a gap
// Once this much is stored, shared blocks are huge pages (where the system
// offers them): a large file is read with one fault per 2 MiB instead of one per
// 4 KiB page; a small buffer keeps small blocks and little memory.
constexpr size_t HUGE_BLOCK = 2 * 1024 * 1024;
constexpr size_t HUGE_AFTER = 2 * 1024 * 1024;
size_t shared_bytes = 0;  // in shared blocks now

// Opens every block; the lines follow it.
struct alignas(ALIGN) block {
  size_t size;  // of the whole block
  size_t used;  // bytes carved so far, this record included
  size_t live;  // lines in it not yet freed
  bool mapped;  // a shared block (mapped), or one line's own (from malloc)
};

std::vector<block*> blocks;  // ordered by address, for finding a line's block
block* current = nullptr;    // the shared block new lines are carved from

bool by_address(const char* p, const block* b) { return p < reinterpret_cast<const char*>(b); }

std::vector<block*>::iterator find_block(const line* lp) {
  const char* p = reinterpret_cast<const char*>(lp);
  auto it = std::upper_bound(blocks.begin(), blocks.end(), p, by_address);
  if (it == blocks.begin()) return blocks.end();
  --it;
  return p < reinterpret_cast<const char*>(*it) + (*it)->size ? it : blocks.end();
}

void unmap(block* b) {
  if (b->mapped) {
    shared_bytes -= b->size;
    munmap(b, b->size);
  } else {
    std::free(b);
  }
}

// A block of HUGE_BLOCK bytes on a huge-page boundary, present; null when the
// system has no memory for it (the caller then maps an ordinary block).
void* map_huge() {
  const size_t span = 2 * HUGE_BLOCK;
  void* m = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) return nullptr;
  char* start = static_cast<char*>(m);
  char* aligned = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(start) + HUGE_BLOCK - 1) & ~(HUGE_BLOCK - 1));
  if (aligned > start) munmap(start, static_cast<size_t>(aligned - start));
  char* end = aligned + HUGE_BLOCK;
  if (start + span > end) munmap(end, static_cast<size_t>(start + span - end));
  madvise(aligned, HUGE_BLOCK, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
  madvise(aligned, HUGE_BLOCK, MADV_POPULATE_WRITE);
#endif
  return aligned;
}

// A new block of at least size bytes in the list; null when memory is out.
// Shared blocks are mapped with their pages present: they are filled in order
// at once when a file is read, and one request is cheaper than a fault per page.
block* add_block(size_t size, bool shared) {
  void* m = nullptr;
  if (shared && shared_bytes >= HUGE_AFTER) {
    m = map_huge();
    if (m != nullptr) size = HUGE_BLOCK;
  }
  if (m != nullptr) {
  } else if (shared) {
    m = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (m == MAP_FAILED) return nullptr;
  } else {
    m = std::malloc(size);
    if (m == nullptr) return nullptr;
  }
  block* b = new (m) block{size, sizeof(block), 0, shared};
  if (shared) shared_bytes += size;
  try {
    const char* p = static_cast<const char*>(m);
    blocks.insert(std::upper_bound(blocks.begin(), blocks.end(), p, by_address), b);
  } catch (const std::bad_alloc&) {
    unmap(b);
    return nullptr;
  }
  return b;
}

}  // namespace

line* line_store_alloc(int size) {
  const size_t bytes = (sizeof(line) + static_cast<size_t>(size) + ALIGN - 1) / ALIGN * ALIGN;
  block* b = nullptr;
  if (bytes + sizeof(block) > OWN_BLOCK_OVER) {
    b = add_block(bytes + sizeof(block), false);
  } else if (current != nullptr && current->size - current->used >= bytes) {
    b = current;
  } else {
    b = add_block(BLOCK_SIZE, true);
    if (b != nullptr) {
      if (current != nullptr && current->live == 0) {
        blocks.erase(find_block(reinterpret_cast<line*>(current + 1)));
        unmap(current);
      }
      current = b;
    }
  }
  if (b == nullptr) return nullptr;
  char* p = reinterpret_cast<char*>(b) + b->used;
  b->used += bytes;
  ++b->live;
  line* lp = new (p) line{};
  lp->size = size;
  return lp;
}

bool line_store_free(line* lp) {
  auto it = find_block(lp);
  if (it == blocks.end()) return false;
  block* b = *it;
  if (--b->live != 0) return true;
  if (b == current) {
    b->used = sizeof(block);  // the block lines are carved from starts again
    return true;
  }
  blocks.erase(it);
  unmap(b);
  return true;
}

}  // namespace qv

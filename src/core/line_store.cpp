// Storage of line records: each line and its text in one piece, carved in
// order out of large blocks. Reading a file of 100,000 lines costs a few dozen
// allocations instead of 200,000, and no allocator overhead per line; a block
// goes back to the system once the last line in it is freed.
#include "core/core.h"

#include <sys/mman.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
// Once this much is stored, shared blocks are large: a big file is read with a
// few dozen mappings; a small buffer keeps small blocks and little memory.
constexpr size_t LARGE_BLOCK = 2 * 1024 * 1024;
constexpr size_t LARGE_AFTER = 2 * 1024 * 1024;
// The pages of a large block are made present this much at a time, just ahead
// of the records carved from it: one request instead of a fault per page,
// and no more memory resident than the records need.
constexpr size_t PRESENT_STEP = 256 * 1024;
// Huge pages only once this much is stored: a huge page is resident whole, and
// in a buffer of a few megabytes the last one's unused part would be a large
// share of its memory.
constexpr size_t HUGE_AFTER = 16 * 1024 * 1024;
size_t shared_bytes = 0;  // in shared blocks now

// Opens every block; the lines follow it.
struct block {
  size_t size;     // of the whole block
  size_t used;     // bytes carved so far, this record included
  size_t live;     // lines in it not yet freed
  size_t present;  // bytes from the start made present so far
  bool mapped;     // a shared block (mapped), or one line's own (from malloc)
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

// Whether a large block may ask for huge pages without a fault stalling for
// them: where the kernel's defrag setting (the word in brackets) is "defer" or
// "never", a fault in a region marked MADV_HUGEPAGE takes a huge page only when
// one is free (the kernel compacts later, in the background). With "always",
// "madvise" and "defer+madvise" the fault itself compacts (and reclaims)
// memory when no huge page is free, which takes up to hundreds of milliseconds
// as the machine's memory is fragmented: the blocks then have ordinary pages,
// made present a step at a time, whose cost does not depend on the state of
// the machine's memory.
bool huge_pages_without_stall() {
  static int known = -1;
  if (known < 0) {
    known = 0;
    if (std::FILE* f = std::fopen("/sys/kernel/mm/transparent_hugepage/defrag", "r")) {
      char text[128] = {};
      const size_t n = std::fread(text, 1, sizeof text - 1, f);
      std::fclose(f);
      text[n] = '\0';
      if (std::strstr(text, "[defer]") != nullptr || std::strstr(text, "[never]") != nullptr) known = 1;
    }
  }
  return known == 1;
}

// Makes the pages of b present up to at least upto bytes (in PRESENT_STEP
// steps); where the system cannot, the pages come with their first use.
void make_present(block* b, size_t upto) {
#ifdef MADV_POPULATE_WRITE
  while (b->present < upto && b->present < b->size) {
    const size_t n = std::min(PRESENT_STEP, b->size - b->present);
    if (madvise(reinterpret_cast<char*>(b) + b->present, n, MADV_POPULATE_WRITE) != 0) {
      b->present = b->size;  // not offered: faults do it
      return;
    }
    b->present += n;
  }
#else
  (void)upto;
  b->present = b->size;
#endif
}

// A new block of at least size bytes in the list; null when memory is out.
// Shared blocks are mapped; a small one with its pages present at once (it is
// filled at once when a file is read), a large one step by step.
block* add_block(size_t size, bool shared) {
  void* m = nullptr;
  bool large = false;
  if (shared && shared_bytes >= LARGE_AFTER) {
    size = LARGE_BLOCK;
    large = true;
    m = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return nullptr;
    if (shared_bytes >= HUGE_AFTER && huge_pages_without_stall()) madvise(m, size, MADV_HUGEPAGE);
  } else if (shared) {
    m = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (m == MAP_FAILED) return nullptr;
  } else {
    m = std::malloc(size);
    if (m == nullptr) return nullptr;
  }
  block* b = new (m) block{size, sizeof(block), 0, large ? 0 : size, shared};
  if (large) make_present(b, sizeof(block));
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
  if (b->used > b->present) make_present(b, b->used);
  ++b->live;
  line* lp = new (p) line{};
  // The bytes up to the next record are this line's room too.
  const size_t room = bytes - sizeof(line);
  lp->size = room > static_cast<size_t>(INT_MAX) ? size : static_cast<int>(room);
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

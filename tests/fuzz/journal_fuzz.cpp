// Random and damaged journals offered back when their file is read: the head
// is a real one (made by the editor for the file), what follows comes from the
// input: with the first byte even, the rest cut into blocks with good
// checksums (random records reach the replay); odd, the raw bytes (random
// block framing). Nothing may crash, the buffer's lines stay sound, and
// nothing outside the buffer being recovered changes: the file on disk and
// the other buffer stay as they were.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>

#include "core/core.h"
#include "core/journal.h"
#include "files/files.h"
#include "files/journal_files.h"
#include "fuzz/fuzz_support.h"
#include "support/editor.h"

namespace {

void put(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string get(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

uint32_t crc32(const std::string& s) {
  return qv::journal_block_sum(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

std::string block(const std::string& payload) {
  std::string b;
  uint64_t n = payload.size();
  while (n >= 0x80) {
    b.push_back(static_cast<char>(n | 0x80));
    n >>= 7;
  }
  b.push_back(static_cast<char>(n));
  b += payload;
  const uint32_t c = crc32(payload);
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(c >> (8 * i)));
  return b;
}

// The one journal file in dir; "" when none.
std::string only_journal(const std::string& dir) {
  std::string found;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return found;
  while (struct dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n.size() > 4 && n.substr(n.size() - 4) == ".qvj") found = dir + "/" + n;
  }
  closedir(d);
  return found;
}

// The magic and head block of a journal file.
std::string head_of(const std::string& bytes) {
  size_t at = 4;
  uint64_t n = 0;
  for (int shift = 0; at < bytes.size(); shift += 7) {
    const uint8_t b = static_cast<uint8_t>(bytes[at++]);
    n |= static_cast<uint64_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) break;
  }
  return bytes.substr(0, at + n + 4);
}

const char* const BASE = "first line\nsecond line\n\nlast\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 65536) return 0;
  qvfuzz::setup_process();
  const std::string state = qvfuzz::work_dir() + "/state";
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  const std::string jdir = state + "/quarvel";
  const std::string in = qvfuzz::work_dir() + "/in";
  qvfuzz::allow_writes(true);
  put(in, BASE);
  static std::string head;
  if (head.empty()) {
    // A real journal of the file, for its head.
    qvfuzz::fresh_editor(24, 80);
    qv::journal_install();
    const int r = qv::readin(in.c_str(), qv::TRUE);
    qv::linsert(1, 'x');
    const bool had = qv::curbp->journal != nullptr;
    qv::journal_write_all();
    const std::string j = only_journal(jdir);
    if (j.empty()) {
      std::fprintf(stderr, "no journal made: read %d, journal %d, base %d, message %s\n", r, had,
                   qv::curbp->jbase, qvtest::message().c_str());
      std::abort();
    }
    head = head_of(get(j));
    qv::journal_end_all();
    qv::lockrel();
  }
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string file = head;
  if ((data[0] & 1) == 0) {
    // Blocks of up to 64 bytes, their length from the input.
    size_t at = 0;
    while (at < rest.size()) {
      const size_t len = 1 + static_cast<uint8_t>(rest[at]) % 64;
      file += block(rest.substr(at + 1, len));
      at += 1 + len;
    }
  } else {
    file += rest;
  }
  // The journal in the place the editor looks for it.
  std::string name = only_journal(jdir);
  if (name.empty()) name = jdir + "/planted.qvj";
  put(name, file);

  qvfuzz::fresh_editor(24, 80, "y");
  qv::journal_install();
  qv::buffer* other = qv::bfind("other", qv::TRUE, 0);
  qvtest::set_text("other text\n", other);
  qvfuzz::run_guarded([&] { qv::readin(in.c_str(), qv::TRUE); });
  qvfuzz::check_invariants("recovery");
  if (get(in) != BASE) {
    std::fprintf(stderr, "the file on disk changed\n");
    std::abort();
  }
  if (qvtest::buffer_text(other) != "other text\n") {
    std::fprintf(stderr, "another buffer changed\n");
    std::abort();
  }
  // The journal is left for the next input (recovered or not).
  qv::journal_keep_all();
  qv::lockrel();
  qvfuzz::allow_writes(false);
  return 0;
}

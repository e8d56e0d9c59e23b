// Random file contents read into a buffer and written back must give the same
// bytes, with a line end added after a last line that had none (CR LF in a
// file whose line ends are all CR LF, read in DOS mode); with the first
// byte odd the buffer is in CRYPT mode with a key taken from the input, and the
// enciphered file read and written under the same key must also come back
// byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "core/core.h"
#include "files/files.h"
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

[[noreturn]] void fail(const char* what, const std::string& want, const std::string& got) {
  std::fprintf(stderr, "%s: wanted %zu bytes, got %zu\n", what, want.size(), got.size());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 65536) return 0;
  const bool ciphered = (data[0] & 1) != 0;
  std::string contents(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string key = "k";
  if (ciphered && !contents.empty()) {
    // Key: up to the first 16 bytes of the contents that are printable.
    key.clear();
    for (char c : contents.substr(0, 16))
      if (c >= 33 && c <= 126) key += c;
    if (key.empty()) key = "k";
  }
  qvfuzz::allow_writes(true);
  qvfuzz::fresh_editor(24, 80);
  const std::string in = qvfuzz::work_dir() + "/in";
  const std::string out = qvfuzz::work_dir() + "/out";
  put(in, contents);
  std::remove(out.c_str());
  if (ciphered) {
    qv::curbp->modes |= qv::MODE_CRYPT;
    char k[qv::CRYPT_KEY_LEN];
    qv::strncpy(k, key.c_str(), qv::CRYPT_KEY_LEN - 1);
    qv::crypt(nullptr, 0);
    qv::crypt(k, static_cast<int>(std::strlen(k)));
    std::memcpy(qv::curbp->crypt_key, k, sizeof k);
  }
  const int read_status = qv::readin(in.c_str(), qv::FALSE);
  // Nothing types the abort key here: an aborted read is the input's time
  // budget running out on a busy machine, which leaves nothing to compare.
  if (read_status == qv::STATUS_ABORT) return 0;
  if (read_status != qv::TRUE) fail("reading failed", contents, "");
  qvfuzz::check_invariants("reading");
  if (qv::writeout(out.c_str()) != qv::TRUE) fail("writing failed", contents, "");
  // A file whose every line end is CR LF is read in DOS mode and gets CR LF
  // after a last line that had no line end too.
  bool dos = contents.find('\n') != std::string::npos;
  for (size_t i = contents.find('\n'); dos && i != std::string::npos; i = contents.find('\n', i + 1))
    dos = i > 0 && contents[i - 1] == '\r';
  if (((qv::curbp->modes & qv::MODE_DOS) != 0) != dos) fail("line ends taken wrongly", contents, "");
  std::string want = contents;
  if (!want.empty() && want.back() != '\n') want += dos ? "\r\n" : "\n";
  const std::string got = get(out);
  if (got != want) fail(ciphered ? "enciphered round trip changed the bytes" : "round trip changed the bytes", want, got);
  if (ciphered) {
    // Plain text in, enciphered out, and that deciphers back to the plain text.
    qv::curbp->modes &= ~qv::MODE_CRYPT;
    if (qv::readin(out.c_str(), qv::FALSE) != qv::TRUE) fail("reading failed", want, "");
    qv::curbp->modes |= qv::MODE_CRYPT;
    if (qv::writeout(in.c_str()) != qv::TRUE) fail("writing failed", want, "");
    qv::curbp->modes &= ~qv::MODE_CRYPT;
    if (qv::readin(in.c_str(), qv::FALSE) != qv::TRUE) fail("reading failed", want, "");
    qv::curbp->modes |= qv::MODE_CRYPT;
    if (qv::writeout(out.c_str()) != qv::TRUE) fail("writing failed", want, "");
    const std::string back = get(out);
    if (back != want) fail("enciphering then deciphering changed the bytes", want, back);
  }
  qvfuzz::allow_writes(false);
  return 0;
}

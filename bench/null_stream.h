#pragma once

#include <ostream>
#include <streambuf>

namespace bench {

// Swallows what it is given: the runner's trace, built in full but not kept.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace bench

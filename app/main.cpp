#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/runner.h"

int main(int argc, char** argv) {
  // Past a file-size limit a write then fails with EFBIG, and the store or
  // the trace reports it, instead of the process dying without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  const int code = runner::runMain(args, std::cout, std::cerr);
  std::cout.flush();
  return code;
}

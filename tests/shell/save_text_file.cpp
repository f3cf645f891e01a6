// Saves a file as the game saves its settings: save_text_file NAME LINE [READY GO]. With READY
// and GO, the save stops before its rename, its new file made, written and synced: it creates
// the file READY and goes on once the file GO exists. Exit status 0 when the save succeeded.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "os/files.h"
#include "os/files_posix.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: save_text_file NAME LINE [READY GO]\n");
    return 2;
  }
  if (argc == 5) {
    os::SaveCalls& calls = os::SaveSystemCalls();
    calls.rename = [real = calls.rename, ready = std::string(argv[3]), go = std::string(argv[4])](
                       const char* from, const char* to) {
      std::ofstream(ready).put('\n');
      struct stat st {};
      for (int waited = 0; ::stat(go.c_str(), &st) != 0 && waited < 60000; waited += 10) {
        ::usleep(10000);
      }
      return real(from, to);
    };
  }
  try {
    os::SaveTextFile(argv[1], {argv[2]});
  } catch (const os::FileError& e) {
    std::fprintf(stderr, "save_text_file: %s\n", e.what());
    return 1;
  }
  return 0;
}

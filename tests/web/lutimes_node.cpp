// lutimes for the file tests under node: emscripten's C library declares it but has none, and
// its utimes under NODERAWFS follows links and hands node milliseconds where node takes
// seconds. This one sets the entry's own times through node's fs.lutimesSync.
#include <emscripten.h>
#include <sys/time.h>

#include <cerrno>
#include <ctime>

// 0 when done, 1 when there is no such entry, 2 for any other failure.
EM_JS(int, NodeLutimes, (const char* path, double atime, double mtime), {
  try {
    require('fs').lutimesSync(UTF8ToString(path), atime, mtime);
    return 0;
  } catch (e) {
    return e.code == 'ENOENT' ? 1 : 2;
  }
});

namespace {

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

}  // namespace

extern "C" int lutimes(const char* path, const timeval times[2]) {
  const double now = static_cast<double>(std::time(nullptr));
  const int failure = times == nullptr ? NodeLutimes(path, now, now)
                                       : NodeLutimes(path, Seconds(times[0]), Seconds(times[1]));
  if (failure != 0) {
    errno = failure == 1 ? ENOENT : EINVAL;
    return -1;
  }
  return 0;
}

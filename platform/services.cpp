/*
 * Keeps one process-wide pointer to the services in use, without owning them; asking before any
 * are installed aborts the program.
 */
#include "platform/services.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
Services* current = nullptr;
}

Services& Sys() {
  if (current == nullptr) {
    std::fputs("kvaril: no platform services installed\n", stderr);
    std::abort();
  }
  return *current;
}

Services* SetServices(Services* services) {
  Services* previous = current;
  current = services;
  return previous;
}

}  // namespace platform

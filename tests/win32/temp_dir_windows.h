// The POSIX call that the tests' temporary directory uses, for the Windows build of the test
// support.
#pragma once

// Makes a new directory from a name ending in XXXXXX, replacing those characters; the name, or
// nullptr on failure.
char* mkdtemp(char* name);

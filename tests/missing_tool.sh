#!/bin/sh
# Stands in for a tool a test needs and the configure did not find: the test fails naming it.
# Usage: missing_tool.sh TOOL PACKAGE [the tool's arguments...]
echo "FAIL: $1 is not installed; scripts/deps.sh test installs it (the Debian package $2)" >&2
exit 1

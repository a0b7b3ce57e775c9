// These tests create processors, which make their user folders at construction; keep those out of
// the real home.
#include "tests/processor/IsolatedUserFolders.h"

// Run-unique command identifiers: 1 for the first command of a run, then one more each time.
#pragma once

namespace tessery {

class IdGenerator {
public:
    static int GetNextInteger();
    // Back to the start of a run (tests).
    static void Reset() { lastInt = 0; }

private:
    static inline int lastInt = 0;
};

}  // namespace tessery

// Counts the heap allocations this thread makes while armed. The program's
// global operator new is replaced (in AllocationCounter.cpp) to do it.
#pragma once

class AllocationCounter {
public:
    AllocationCounter();  // arms and starts from zero
    ~AllocationCounter(); // disarms
    long count() const;
};
